// The list file and the command line of the list-file remover: plain text handling, free of
// Win32, so that it is tested natively and fuzzed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace purgewait {

// The longest path the remover accepts, in characters of the command line or bytes of a list
// line. Anything longer is refused whole: cutting it could name another file.
inline constexpr std::size_t kMaxPathLength = 259;

// The list file's path from the program's command line (the command line without the
// program's name). A leading double quote and a trailing one are dropped, each when present.
// Empty, or longer than kMaxPathLength: no path.
std::optional<std::wstring> ListPathFromCommandLine(std::wstring_view commandLine);

struct ListedPaths {
  std::vector<std::string> paths;  // the non-empty lines, in order, as 8-bit text
  std::size_t skipped = 0;         // lines refused whole: too long, or holding a NUL byte
};

// Splits the list file's bytes into lines. A line ends at CR, at LF or at the end of the
// bytes, so LF, CR and CR LF files all read the same; empty lines are skipped. A line that
// the file system would read as another name (too long to keep whole, or cut short by a NUL
// byte) is skipped.
ListedPaths SplitListFile(std::string_view bytes);

}  // namespace purgewait
