// The list file is outside input: whatever its bytes, splitting it must neither crash nor
// hand out a line the remover would read as another name.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "purge_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto listed = purgewait::SplitListFile(bytes);
  for (const auto& path : listed.paths) {
    if (path.empty() || path.size() > purgewait::kMaxPathLength ||
        path.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      std::abort();
    }
  }
  std::wstring commandLine(bytes.begin(), bytes.end());
  if (auto path = purgewait::ListPathFromCommandLine(commandLine)) {
    if (path->empty() || path->size() > purgewait::kMaxPathLength) std::abort();
  }
  return 0;
}
