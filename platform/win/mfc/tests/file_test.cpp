#include "mfc/file.h"

#include <gtest/gtest.h>

#include "scratch.h"

TEST(CFile, ExclusiveOpenKeepsOthersOut) {
  mfctest::Scratch scratch;
  const std::string path = scratch.Write("held.bin", "data");
  CFile first, second;
  ASSERT_TRUE(first.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive));
  CFileException error;
  EXPECT_FALSE(second.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive, &error));
  EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
  first.Close();
  EXPECT_TRUE(second.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive));
}

TEST(CFile, MissingFileGivesItsCause) {
  mfctest::Scratch scratch;
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(scratch.Path("none.bin").c_str(), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_FALSE(file.IsOpen());
}

TEST(CFile, SeekAndShortReads) {
  mfctest::Scratch scratch;
  const std::string path = scratch.Write("ten.bin", "0123456789");
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive));
  EXPECT_EQ(file.GetLength(), 10u);
  char buffer[16] = {};
  EXPECT_EQ(file.Seek(7, CFile::begin), 7u);
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 3u);
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(file.Seek(100, CFile::begin), 100u);  // past the end is allowed, reads give nothing
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
  try {
    file.Seek(-1, CFile::begin);
    ADD_FAILURE() << "a seek before the start must throw";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::badSeek);
    e->Delete();
  }
}

#ifndef _WIN32
TEST(CFile, BackslashesBecomeSlashesButNotTrailBytes) {
  EXPECT_EQ(CFile::SystemPath("a\\b\\c.idx"), "a/b/c.idx");
  EXPECT_EQ(CFile::SystemPath("\x81\x5C\\x"), "\x81\x5C/x");

  mfctest::Scratch scratch;
  const std::string name = "\x81\x5C.txt";
  scratch.Write(name, "x");
  CFile file;
  const std::string windowsStyle = scratch.dir().string() + "\\" + name;
  EXPECT_TRUE(file.Open(windowsStyle.c_str(), CFile::modeRead));
}
#endif

TEST(CFile, CreateTruncatesAndWrites) {
  mfctest::Scratch scratch;
  const std::string path = scratch.Write("out.txt", "old contents");
  {
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    file.Write("new", 3);
  }
  EXPECT_EQ(scratch.Read("out.txt"), "new");
}

TEST(CFile, PositionFollowsReadsWritesAndRelativeSeeks) {
  mfctest::Scratch scratch;
  const std::string path = scratch.Path("pos.bin");
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
  file.Write("abcdef", 6);
  EXPECT_EQ(file.GetPosition(), 6u);
  EXPECT_EQ(file.Seek(-4, CFile::current), 2u);
  file.Write("XY", 2);  // overwrites in place
  EXPECT_EQ(file.Seek(-1, CFile::end), 5u);
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, 1), 1u);
  EXPECT_EQ(buffer[0], 'f');
  EXPECT_EQ(file.GetPosition(), 6u);
  file.SeekToBegin();
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 6u);
  EXPECT_EQ(std::string(buffer, 6), "abXYef");
  try {
    file.Seek(-7, CFile::end);
    ADD_FAILURE() << "a seek before the start must throw";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::badSeek);
    e->Delete();
  }
  EXPECT_EQ(file.GetPosition(), 6u);  // a failed seek leaves the position
  // A write after a seek from the start goes there, and the next one follows it.
  EXPECT_EQ(file.Seek(2, CFile::begin), 2u);
  EXPECT_EQ(file.Seek(1, CFile::current), 3u);
  file.Write("Z", 1);
  EXPECT_EQ(file.GetPosition(), 4u);
  file.Write("W", 1);
  file.SeekToBegin();
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 6u);
  EXPECT_EQ(std::string(buffer, 6), "abXZWf");
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(file.GetPosition(), 6u);
}

TEST(CFile, ReplaceContentsSwapsTheWholeFileOrNothing) {
  mfctest::Scratch scratch;
  const std::string page = scratch.Write("word.htm", "the old page, longer than the new one");
  const std::string gbk = "\xD6\xD0\xCE\xC4 page";
  for (bool durable : {true, false}) {
    ASSERT_TRUE(CFile::ReplaceContents(page.c_str(), gbk.data(), static_cast<UINT>(gbk.size()), durable));
    EXPECT_EQ(scratch.Read("word.htm"), gbk);
  }
  // A Chinese name in the ANSI code page (GBK), with the suite's backslashes.
  const std::string chinese = scratch.dir().string() + "\\\xD6\xD0\xCE\xC4.htm";
  ASSERT_TRUE(CFile::ReplaceContents(chinese.c_str(), "x", 1));
  CFile check;
  ASSERT_TRUE(check.Open(chinese.c_str(), CFile::modeRead));
  EXPECT_EQ(check.GetLength(), 1u);
  check.Close();
  // A missing folder fails and leaves nothing behind.
  EXPECT_FALSE(CFile::ReplaceContents((scratch.dir().string() + "\\missing\\word.htm").c_str(), "x", 1));
  EXPECT_FALSE(CFile::ReplaceContents(nullptr, "x", 1));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.dir()), {}), 2);
  EXPECT_EQ(scratch.Read("word.htm"), gbk);
}
