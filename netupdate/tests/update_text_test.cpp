/*
 * Checks the client's text handling without a network or files: reading version numbers, comparing
 * them, turning file URLs into paths, quoting the updater's command line, collecting the reply
 * line and reading pins. Most tests run a table of inputs and exact results. The command line is
 * also read back by a small argument parser, so that quoting is judged by what the updater would
 * receive.
 */
#include "update_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace netupdate;

// Reading stops at the first character that is no digit, and a sign counts only directly before a
// digit, so "- 5" is 0. Large values keep their low 32 bits: 2147483648 is 2^31, which as a signed
// number is INT32_MIN.
TEST(LeadingNumber, Table) {
  struct Case {
    std::string text;
    std::int32_t value;
  } cases[] = {
      {"313", 313}, {"313\r", 313}, {"  \t42abc", 42}, {"+7", 7}, {"-1", -1}, {"abc", 0}, {"", 0}, {"-", 0},
      {"- 5", 0}, {"2147483647", 2147483647}, {"2147483648", INT32_MIN}, {"4294967296", 0},
      {"99999999999999999999", 1661992959},  // wraps modulo 2^32
      {"-2147483648", INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
}

// As unsigned numbers -1 is 4294967295, hence newer than 5, and INT32_MIN is 2147483648, one more
// than INT32_MAX.
TEST(IsNewerVersion, ComparesUnsigned) {
  EXPECT_TRUE(IsNewerVersion(313, 312));
  EXPECT_FALSE(IsNewerVersion(312, 312));
  EXPECT_FALSE(IsNewerVersion(311, 312));
  EXPECT_FALSE(IsNewerVersion(0, 312));
  EXPECT_TRUE(IsNewerVersion(-1, 5));
  EXPECT_FALSE(IsNewerVersion(5, -1));
  EXPECT_TRUE(IsNewerVersion(INT32_MIN, INT32_MAX));
}

TEST(FileUrlToPath, Table) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"file:///C:/cfg", "C:\\cfg"},
      {"file:///C:/cfg/olupgrade.uxc", "C:\\cfg\\olupgrade.uxc"},
      {"file:///C:/cfg\\olupgrade.uxc", "C:\\cfg\\olupgrade.uxc"},
      {"C:\\plain\\path", "C:\\plain\\path"},
      {"C:/forward/stays", "C:/forward/stays"},
      // Only from the first "file:///" on; no percent decoding.
      {"a/b file:///c/d", "a/b c\\d"},
      {"file:///C:/a%20b", "C:\\a%20b"},
      {"file:///C:/x/file:///y", "C:\\x\\file:\\\\\\y"},
      {"file://server/share", "file://server/share"},
      {"", ""},
  };
  for (Case c : cases) {
    // The function rewrites its argument in place, so it gets a copy and c.in stays whole for the
    // message.
    std::string path = c.in;
    FileUrlToPath(path);
    EXPECT_EQ(path, c.out) << c.in;
  }
}

namespace {

// The C runtime's reading of one quoted argument, as the updater's start-up code does it.
std::vector<std::string> ParseArguments(const std::string& line, LeadBytePredicate isLeadByte) {
  std::vector<std::string> args;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    // Spaces at the end of the line do not make another, empty argument.
    if (i == line.size()) break;
    std::string arg;
    bool quoted = false;
    while (i < line.size() && (quoted || line[i] != ' ')) {
      // A two-byte character is copied whole before backslashes are counted, so a second byte of
      // 0x5c cannot escape a quote.
      if (isLeadByte(static_cast<unsigned char>(line[i])) && i + 1 < line.size()) {
        arg += line[i++];
        arg += line[i++];
        continue;
      }
      std::size_t backslashes = 0;
      while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
      // Before a quote, each pair of backslashes stands for one. An odd one left over makes the
      // quote literal: three backslashes and a quote give one backslash and a quote, while two
      // give one backslash and open or close the quoting.
      if (i < line.size() && line[i] == '"') {
        arg.append(backslashes / 2, '\\');
        if (backslashes % 2) {
          arg += '"';
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        arg.append(backslashes, '\\');
        // Only a round without backslashes takes a character here. After a run of them the next
        // character waits for the next round, where it is first tested as a lead byte.
        if (backslashes == 0) arg += line[i++];
      }
    }
    // Added even when empty, since a pair of quotes with nothing between is an argument of its
    // own.
    args.push_back(arg);
  }
  return args;
}

bool GbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

TEST(UpdaterCommandLine, Table) {
  struct Case {
    std::string arg, configDir, line;
  } cases[] = {
      {"C:\\a b", "C:\\c", "Stepvane.exe \"C:\\a b\" \"C:\\c\""},
      {"", "", "Stepvane.exe \"\" \"\""},
      // A trailing backslash would escape the closing quote.
      {"C:\\a b\\", "C:\\", "Stepvane.exe \"C:\\a b\\\\\" \"C:\\\\\""},
      {"say \"hi\"", "x\\\"y", "Stepvane.exe \"say \\\"hi\\\"\" \"x\\\\\\\"y\""},
      // Backslashes not before a quote stay single.
      {"\\\\server\\share", "a\\\\b", "Stepvane.exe \"\\\\server\\share\" \"a\\\\b\""},
  };
  for (const Case& c : cases) {
    std::string line = UpdaterCommandLine(c.arg, c.configDir);
    EXPECT_EQ(line, c.line);
    // Reading the line back must give exactly the program name and the two folders, whatever
    // quotes or backslashes they hold.
    EXPECT_EQ(ParseArguments(line, NoLeadBytes), (std::vector<std::string>{"Stepvane.exe", c.arg, c.configDir}))
        << line;
  }
}

TEST(UpdaterCommandLine, LongPathsAreNotCut) {
  // 300 characters is more than MAX_PATH, which is 260.
  std::string arg(300, 'a');
  std::string line = UpdaterCommandLine(arg, "C:\\c");
  EXPECT_EQ(line, "Stepvane.exe \"" + arg + "\" \"C:\\c\"");
}

TEST(UpdaterCommandLine, TwoByteCharacterEndingIn5CIsNoBackslash) {
  // "\xd5\x5c" (誠) is one GBK character whose trail byte is the code of "\".
  std::string arg = "C:\\\xd5\x5c";
  // The predicate is passed in, so the result does not hang on the machine's code page. Taken as a
  // backslash, the 0x5c before the closing quote would be doubled and the character spoiled.
  std::string line = UpdaterCommandLine(arg, "C:\\c", GbkLeadByte);
  EXPECT_EQ(line, "Stepvane.exe \"C:\\\xd5\x5c\" \"C:\\c\"");
  EXPECT_EQ(ParseArguments(line, GbkLeadByte)[1], arg);
  // A real backslash after it is still doubled before the quote.
  EXPECT_EQ(QuoteArgument("\xd5\x5c\\", GbkLeadByte), "\"\xd5\x5c\\\\\"");
}

// The limit of 4096 leaves out the delimiter: 4096 digits and a line end are complete, one digit
// more is too long and leaves no text. An open line already shows what has come so far.
TEST(ReplyLine, Table) {
  using State = ReplyLine::State;
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    State state;
    std::string text;
  } cases[] = {
      {"one chunk", {"313\n"}, State::kComplete, "313"},
      {"split over chunks", {"3", "1", "3\nrest"}, State::kComplete, "313"},
      {"rest of the chunk dropped", {"313\n314\n"}, State::kComplete, "313"},
      {"chunks after the line ignored", {"1\n", "2\n"}, State::kComplete, "1"},
      {"no delimiter yet", {"31", "3"}, State::kOpen, "313"},
      {"exactly the limit", {std::string(4096, '7') + "\n"}, State::kComplete, std::string(4096, '7')},
      {"past the limit", {std::string(4096, '7'), "7"}, State::kTooLong, ""},
      {"past the limit in one chunk", {std::string(5000, '7') + "\n"}, State::kTooLong, ""},
  };
  for (const Case& c : cases) {
    ReplyLine line;
    for (const auto& chunk : c.chunks) line.Add(chunk);
    EXPECT_EQ(line.state(), c.state) << c.name;
    EXPECT_EQ(line.text(), c.text) << c.name;
  }
}

TEST(ParsePinList, Table) {
  const std::string a(64, 'a');
  const std::string mixed = "00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff";
  KeyPin aa;
  // Two hex digits make one byte, so 64 times "a" is 32 bytes of 0xaa.
  aa.fill(0xaa);
  KeyPin m = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff,
              0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<KeyPin> pins;
  } cases[] = {
      {"empty", "", {}},
      {"one pin", a + "\n", {aa}},
      {"no line end, CR LF, blanks", "  " + mixed + " \r\n" + a, {m, aa}},
      {"comments and empty lines", "# publisher\n\n" + a + "\n", {aa}},
      {"too short or too long", a.substr(1) + "\n" + a + "a\n", {}},
      {"not hex", std::string(63, 'a') + "g\n", {}},
      {"a bad line does not hide the next", "junk\n" + a, {aa}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePinList(c.bytes), c.pins) << c.name;
}
