// An archive's table comes from the medium: parsing must stay inside the bytes and accept
// only names that stay inside the target folder.
#include <setup/archive.hxx>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ArchDirectory::Member> members;
  std::string error;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!ArchDirectory::ParseTable(bytes, &members, &error)) return 0;
  for (const auto& member : members) {
    if (!ArchDirectory::IsSafeName(member.name)) std::abort();
    if (member.offset + member.size > bytes.size()) std::abort();
  }
  return 0;
}
