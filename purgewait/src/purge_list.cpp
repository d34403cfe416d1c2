#include "purge_list.h"

namespace purgewait {

std::optional<std::wstring> ListPathFromCommandLine(std::wstring_view commandLine) {
  if (commandLine.empty() || commandLine.size() > kMaxPathLength) return std::nullopt;
  std::wstring_view path = commandLine;
  if (path.front() == L'"') {
    path.remove_prefix(1);
    if (!path.empty() && path.back() == L'"') path.remove_suffix(1);
  }
  if (path.empty()) return std::nullopt;
  return std::wstring(path);
}

ListedPaths SplitListFile(std::string_view bytes) {
  ListedPaths result;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (line.size() > kMaxPathLength || line.find('\0') != std::string_view::npos) {
      ++result.skipped;
    } else if (!line.empty()) {
      result.paths.emplace_back(line);
    }
    start = end + 1;
  }
  return result;
}

}  // namespace purgewait
