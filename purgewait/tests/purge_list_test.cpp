#include "purge_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using purgewait::kMaxPathLength;
using purgewait::ListPathFromCommandLine;
using purgewait::SplitListFile;

TEST(ListPathFromCommandLine, Cases) {
  const std::wstring longest(kMaxPathLength, L'a');
  struct Case {
    std::wstring commandLine;
    std::optional<std::wstring> path;
  } cases[] = {
      {L"C:\\t\\list.txt", L"C:\\t\\list.txt"},
      {L"\"C:\\Program Files\\list.txt\"", L"C:\\Program Files\\list.txt"},
      // Only the quotes that are there are dropped.
      {L"\"C:\\t\\list.txt", L"C:\\t\\list.txt"},
      {L"C:\\t\\list.txt\"", L"C:\\t\\list.txt\""},
      {L"", std::nullopt},
      {L"\"\"", std::nullopt},
      {L"\"", std::nullopt},
      {longest, longest},
      // Cut to the limit, a longer line could name another file: refused whole.
      {longest + L"b", std::nullopt},
      {L"\"" + longest + L"\"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListPathFromCommandLine(c.commandLine), c.path) << std::string(c.commandLine.begin(), c.commandLine.end());
  }
}

TEST(SplitListFile, LineEndsAndBlankLines) {
  const std::vector<std::string> ab = {"C:\\a.txt", "C:\\b.txt"};
  struct Case {
    std::string bytes;
    std::vector<std::string> paths;
  } cases[] = {
      {"C:\\a.txt\nC:\\b.txt\n", ab},
      {"C:\\a.txt\r\nC:\\b.txt\r\n", ab},
      {"C:\\a.txt\rC:\\b.txt\r", ab},
      {"C:\\a.txt\r\nC:\\b.txt", ab},  // no line end after the last line
      {"\r\n\r\nC:\\a.txt\n\n\r\rC:\\b.txt\r\n\n", ab},
      {"C:\\a.txt\n\rC:\\b.txt", ab},  // LF CR is two line ends, the line between them empty
      {"", {}},
      {"\r\n\n\r", {}},
      {" \n", {" "}},  // a blank of spaces is a name for the file system to judge
      {"C:\\\xc1\xd9\xca\xb1.txt\n", {"C:\\\xc1\xd9\xca\xb1.txt"}},  // GBK bytes pass unchanged
  };
  for (const Case& c : cases) {
    auto listed = SplitListFile(c.bytes);
    EXPECT_EQ(listed.paths, c.paths) << c.bytes;
    EXPECT_EQ(listed.skipped, 0u) << c.bytes;
  }
}

TEST(SplitListFile, LinesThatWouldNameAnotherFileAreSkippedWhole) {
  const std::string longest(kMaxPathLength, 'a');
  const std::string tooLong = std::string(kMaxPathLength, 'x') + "victim.txt";
  std::string withNul = "C:\\victim.txt";
  withNul += '\0';
  withNul += ".bak";

  auto listed = SplitListFile(longest + "\n" + tooLong + "\r\n" + withNul + "\nC:\\b.txt");
  EXPECT_EQ(listed.paths, (std::vector<std::string>{longest, "C:\\b.txt"}));
  EXPECT_EQ(listed.skipped, 2u);
}
