// Ini files come from users' folders and setup media: whatever their bytes, reading keeps
// them exactly, and a key written is read back.
#include <tools/initext.hxx>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tools::IniText ini(bytes);
  if (ini.Bytes() != bytes) std::abort();
  for (const auto& group : ini.Groups()) ini.Keys(group);
  ini.Write("Fuzz", "Key", "value");
  if (tools::IniText(ini.Bytes()).Read("Fuzz", "Key") != std::optional<std::string>("value")) std::abort();
  return 0;
}
