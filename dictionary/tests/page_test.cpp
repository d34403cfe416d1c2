/*
 * Checks the result page built from two dictionaries, both as a string from BuildResultPage and as
 * the word.htm that WriteResultPage leaves on disk. Each test looks words up first, because the
 * page shows whatever entry each dictionary currently holds. Tests that write also need a Base,
 * whose folder tree must exist before the call.
 */
#include "result_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixtures.h"
#include "scratch.h"

using lexitest::Fixture;

namespace {

// Binary mode keeps line ends as stored, so the comparison with the expected page is byte for
// byte.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Pair {
  CDictionary ec, ce;
  Pair() {
    ec.SetIndexPath(Fixture("hand/free.idx").c_str());
    ce.SetIndexPath(Fixture("hand/freece.idx").c_str());
    ec.SetLogo("pic\\standardlibary.jpg");
    ce.SetLogo("pic\\standardlibary.jpg");
    ec.LoadIndex();
    ce.LoadIndex();
  }
  // Both dictionaries get the same word, so one may hit while the other misses, as "bravik" does.
  void Lookup(const char* word) {
    for (CDictionary* d : {&ec, &ce}) {
      d->FindWord(word);
      d->ReadEntry(-1);
    }
  }
};

// A base folder with the Page folder in it.
struct Base {
  mfctest::Scratch scratch;
  std::filesystem::path page;
  // Creates the whole tree up front, since WriteResultPage returns 0 when the Page folder is
  // absent.
  explicit Base(const std::string& name = "base") {
    page = scratch.dir() / name / "TbThes" / "Page";
    std::filesystem::create_directories(page);
  }
  // Pass the name given to the constructor; the default fits only a Base built with its own
  // default.
  std::string Folder(const std::string& name = "base") const {
    return lexitest::EnginePath((scratch.dir() / name).string());
  }
};

}  // namespace

TEST(ResultPage, ByteExactAgainstTheHandWrittenPage) {
  Pair dicts;
  dicts.Lookup("bravik");
  ASSERT_TRUE(dicts.ec.IsFound());
  ASSERT_FALSE(dicts.ce.IsFound());
  Base base;
  ASSERT_EQ(WriteResultPage(base.Folder().c_str(), dicts.ec, dicts.ce), 1);
  const std::string expected = ReadFile(std::filesystem::path(LEXIDICT_TEST_DATA) / "expected-bravik.htm");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ReadFile(base.page / "word.htm"), expected);
}

TEST(ResultPage, NothingFoundLeavesTheTitleBarOnly) {
  Pair dicts;
  dicts.Lookup("nothing-here");
  const std::string page = BuildResultPage(dicts.ec, dicts.ce).str();
  std::string expected = ResultPageTemplate;
  // 11 is the length of "<TB_DICTS/>", so the placeholder vanishes and the rest of the template
  // stays untouched.
  expected.replace(expected.find("<TB_DICTS/>"), 11, "");
  EXPECT_EQ(page, expected);
  EXPECT_EQ(page.find('\r'), std::string::npos);
  EXPECT_NE(page.back(), '\n');
}

TEST(ResultPage, EnglishChineseComesFirstAndTextIsNotEscaped) {
  Pair dicts;
  dicts.ec.FindWord("jolter");
  dicts.ec.ReadEntry(-1);
  dicts.ce.FindWord("\xD0\xA1\xB4\xAC");  // 小船
  dicts.ce.ReadEntry(-1);
  const std::string page = BuildResultPage(dicts.ec, dicts.ce).str();
  const size_t ec = page.find("<b>jolter</b>");
  const size_t ce = page.find("<b>\xD0\xA1\xB4\xAC</b>");
  ASSERT_NE(ec, std::string::npos);
  ASSERT_NE(ce, std::string::npos);
  EXPECT_LT(ec, ce);
  // The meaning's own "<b>" and "&" must reach the page unchanged.
  EXPECT_NE(page.find("n.&nbsp;a <b> & c <br>"), std::string::npos);
  EXPECT_EQ(page.find("<TB_"), std::string::npos);
}

TEST(ResultPage, FileAddressBaseIsWrittenAsAPlainPath) {
  Base base("my dir");
  Pair dicts;
  dicts.Lookup("bravik");
  // Gives "file:" plus three backslashes before the path, with the space in "my dir" as %20; both
  // must be undone to reach the folder.
  CString address = "file:\\\\\\" + CString(base.Folder("my dir").c_str());
  address.Replace(" ", "%20");
  ASSERT_EQ(WriteResultPage(address, dicts.ec, dicts.ce), 1);
  EXPECT_TRUE(std::filesystem::exists(base.page / "word.htm"));
  EXPECT_EQ(NormalizePath("file:///C:/a%20b/x"), "C:\\a b\\x");
}

TEST(ResultPage, NoPageFolderGivesZero) {
  mfctest::Scratch scratch;
  Pair dicts;
  EXPECT_EQ(WriteResultPage(lexitest::EnginePath(scratch.dir().string()).c_str(), dicts.ec, dicts.ce), 0);
}
