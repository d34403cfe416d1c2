/*
 * Checks Read and Write against each other and against fixed strings: a rich sample goes out and
 * back, one output is compared byte for byte, and small inputs cover plain text, comments and
 * damaged lines. The tests share no state.
 */
#include "document_file.h"

#include <gtest/gtest.h>

namespace fakedoc {
namespace {

// Chosen to touch the escaping rules: braces and a backslash in text, quotes in a value, leading
// blanks, a line end inside a run, a name with a blank and one ending in a carriage return. No two
// text runs stand next to each other, since reading would join them into one and the comparison
// would fail.
Document Sample() {
  Document d;
  d.pages = 3;
  d.cursorX = 1200;
  d.cursorY = -40;
  d.properties = {{"RecordChanges", Value::Number(-1)}, {"Title", Value::Text("季度 \"报告\"")}};
  d.settings = {{"PrintPageBackground", Value::Flag(false)}};
  d.paragraphs = {
      {{false, "甲方：", {}},
       {true, {}, {{"Content", Value::Text("Applicant__@*Start@")}, {"Author", Value()}}},
       {false, "李四 {括号} a\\b", {}},
       {true, {}, {{"Content", Value::Text("Applicant__@*End@")}}}},
      {},
      {{false, "  two blanks\nand a line end", {}}},
  };
  d.tables = {{"Table1", {{"A1", Value::Text("名称")}, {"B1", Value::Text("")}}}};
  d.graphics = {{"Picture 1", {{"Width", Value::Number(4000)}, {"Print", Value::Flag(true)}}}};
  d.buttons = {{"Submit", {}}, {"Reset\r", {}}};
  return d;
}

TEST(DocumentFile, WrittenDocumentsReadBackUnchanged) {
  const Document d = Sample();
  const std::string written = Write(d);
  Document back;
  std::string error;
  ASSERT_TRUE(Read(written, back, error)) << error << "\n" << written;
  EXPECT_EQ(back, d) << written;
  EXPECT_EQ(Write(back), written);
}

TEST(DocumentFile, TheFormatAsWritten) {
  Document d;
  d.paragraphs = {{{false, "a{b}", {}}, {true, {}, {{"Hint", Value::Number(7)}}}}};
  d.graphics = {{"Picture1", {{"Print", Value::Flag(false)}}}};
  // No cursor line is expected, for the cursor stands at 0 0. The braces of the text are escaped
  // while those around the field are not.
  EXPECT_EQ(Write(d),
            "fakeoffice document\n"
            "pages 1\n"
            "text a\\{b\\}{Hint=7}\n"
            "graphic Picture1 Print=false\n");
}

TEST(DocumentFile, PlainTextIsAParagraphALine) {
  Document d;
  std::string error;
  // The literal is split because \xBF followed directly by the f of "first" would be read as one
  // longer hex escape.
  ASSERT_TRUE(Read("\xEF\xBB\xBF" "first {line}\r\n\r\nthird\n", d, error));
  ASSERT_EQ(d.paragraphs.size(), 3u);
  EXPECT_EQ(d.paragraphs[0], (std::vector<fakedoc::Run>{{false, "first {line}", {}}}));
  EXPECT_TRUE(d.paragraphs[1].empty());
  EXPECT_EQ(d.paragraphs[2][0].text, "third");
  EXPECT_EQ(d.pages, 1);
  ASSERT_TRUE(Read("", d, error));
  EXPECT_TRUE(d.paragraphs.empty());
}

TEST(DocumentFile, CommentsAndBlankLinesAreSkipped) {
  Document d;
  std::string error;
  ASSERT_TRUE(Read("fakeoffice document\n# a note\n\ntext x\n", d, error)) << error;
  ASSERT_EQ(d.paragraphs.size(), 1u);
}

TEST(DocumentFile, DamagedDocumentsAreRefusedWithTheLine) {
  const struct {
    const char* body;
    const char* error;
  } rows[] = {
      {"nonsense here", "line 2: unknown line \"nonsense\""},
      {"text {Content=\"x\"", "line 2: \"}\" is missing"},
      {"text a } b", "line 2: \"}\" without \"{\""},
      {"text {Content=\"x}", "line 2: a quoted text has no end"},
      {"text {Content=x}", "line 2: \"x\" is no value"},
      {"text {Content}", "line 2: \"=\" is missing after Content"},
      {"text {=1}", "line 2: a name is missing"},
      {"text a\\", "line 2: a line ends in \\"},
      {"text a\\q", "line 2: \\q is no escape"},
      {"text {A=1B=2}", "line 2: \"1B\" is no value"},
      {"text {A=\"1\"B=2}", "line 2: a blank is missing after A"},
      {"pages -1", "line 2: pages takes a count"},
      {"pages 99999999999", "line 2: pages takes a count"},
      {"cursor 5", "line 2: cursor takes X and Y"},
      {"graphic", "line 2: a name is missing"},
      {"table T A1=2147483648", "line 2: \"2147483648\" is no value"},
  };
  for (const auto& row : rows) {
    Document d;
    std::string error;
    EXPECT_FALSE(Read(std::string("fakeoffice document\n") + row.body + "\n", d, error)) << row.body;
    // The error is matched as a prefix, so a row may leave out the end of the message, such as the
    // hint that text is quoted.
    EXPECT_EQ(error.rfind(row.error, 0), 0u) << row.body << " gave: " << error;
    EXPECT_TRUE(d.paragraphs.empty());
  }
}

}  // namespace
}  // namespace fakedoc
