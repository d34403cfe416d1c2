// Streams: lines as files hold them, and an error state that never hides a failure.
#include <tools/stream.hxx>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks line reading, open modes and error states of the streams, on files in a folder made for
// each test and on memory buffers. The file tests put bytes on disk, run a FileStream over them,
// and compare the lines it gives or the bytes a standard stream reads back. Lines are collected
// until ReadLine returns false, which happens on an error as well as at the end, so the error
// state is checked separately.
String PathText(const fs::path& path) {
  std::u16string text = path.u16string();
  return String(rtl::OUString(text.data(), sal_Int32(text.size())));
}

class StreamFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("stream-" + std::to_string(random()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload reports a failed deletion instead of throwing, so cleaning up does
    // not fail a test.
    fs::remove_all(folder_, ignored);
  }
  fs::path Write(const char* name, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed and
    // the file is closed before the path is returned.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return folder_ / name;
  }
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path folder_;
};

std::vector<std::string> Lines(Stream& stream) {
  std::vector<std::string> lines;
  ByteString line;
  while (stream.ReadLine(line)) lines.push_back(line.str());
  return lines;
}

}  // namespace

TEST_F(StreamFiles, LinesEndAtLfCrOrCrLfInMemoryAndInFiles) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\n\n", {"", ""}},
      {"", {}},
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
  };
  // Both kinds of stream go through the same table. "a\r\r\nb" has an empty second line because
  // the first CR closes "a" and the CR LF after it closes a line of its own.
  for (const Case& c : cases) {
    std::vector<char> buffer(c.bytes.begin(), c.bytes.end());
    MemoryStream memory(buffer.data(), buffer.size(), STREAM_READ);
    EXPECT_EQ(Lines(memory), c.lines) << testing::PrintToString(c.bytes);
    EXPECT_EQ(memory.GetError(), STREAM_OK);

    FileStream file(PathText(Write("lines", c.bytes)), STREAM_READ);
    EXPECT_EQ(Lines(file), c.lines) << testing::PrintToString(c.bytes);
    EXPECT_EQ(file.GetError(), STREAM_OK);
  }
}

TEST_F(StreamFiles, FirstByteReadThenRewoundGivesTheWholeFirstLine) {
  FileStream file(PathText(Write("script", "[old\r\nformat")), STREAM_READ);
  char first = 0;
  file >> first;
  EXPECT_EQ(first, '[');
  file.Seek(0);
  EXPECT_EQ(Lines(file), (std::vector<std::string>{"[old", "format"}));
}

TEST_F(StreamFiles, OpenModesCreateTruncateOrRefuse) {
  fs::path path = Write("data", "0123456789");
  {
    // The inner block closes the stream before the file is read back. Without STREAM_TRUNCATE only
    // the first 2 of the 10 bytes change.
    FileStream keep(PathText(path), STREAM_WRITE);
    keep << "ab";
  }
  EXPECT_EQ(Read(path), "ab23456789");
  {
    FileStream truncate(PathText(path), STREAM_WRITE | STREAM_TRUNCATE);
    truncate << "new";
  }
  EXPECT_EQ(Read(path), "new");

  FileStream missing(PathText(folder_ / "missing"), STREAM_WRITE | STREAM_MUST_EXIST);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.GetError(), STREAM_FILE_NOT_FOUND);
  EXPECT_FALSE(fs::exists(folder_ / "missing"));

  FileStream both(PathText(path), STREAM_READWRITE);
  both.Seek(STREAM_END);
  both.WriteLine("+");
  both.Seek(0);
  ByteString line;
  EXPECT_TRUE(both.ReadLine(line));
  EXPECT_EQ(line.str(), "new+");
}

TEST_F(StreamFiles, AnErrorStaysUntilResetAndStopsFurtherWork) {
  FileStream missing(PathText(folder_ / "none.txt"), STREAM_READ);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.GetError(), STREAM_FILE_NOT_FOUND);
  ByteString line;
  EXPECT_FALSE(missing.ReadLine(line));

  FileStream folder(PathText(folder_), STREAM_READ);
  EXPECT_EQ(folder.GetError(), STREAM_ACCESS_DENIED);

  // Reopening on a real file clears the old error.
  EXPECT_TRUE(missing.Open(PathText(Write("present", "x\n")), STREAM_READ));
  EXPECT_EQ(missing.GetError(), STREAM_OK);
  missing << "y";  // not opened for writing
  EXPECT_EQ(missing.GetError(), STREAM_INVALID_ACCESS);
  // The refused write left an error that blocks reading too, though the file is open for that. The
  // position has not moved, so after the reset the first line is still there.
  EXPECT_FALSE(missing.ReadLine(line));
  missing.ResetError();
  EXPECT_TRUE(missing.ReadLine(line));
  EXPECT_EQ(line.str(), "x");
}

TEST(MemoryStream, AFixedBufferTakesWhatFitsAndReportsTheRest) {
  char buffer[4] = {};
  MemoryStream memory(buffer, sizeof buffer, STREAM_WRITE);
  // Four of the six bytes fit: the count returned is what was stored, and the error tells of the
  // other two.
  EXPECT_EQ(memory.Write("abcdef", 6), 4u);
  EXPECT_EQ(memory.GetError(), STREAM_OUT_OF_MEMORY);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  memory.Seek(0);
  EXPECT_EQ(memory.Write("zz", 2), 0u);  // still failed
  EXPECT_EQ(std::string(buffer, 4), "abcd");

  MemoryStream growing;
  growing.SetLineBreak(LINEBREAK_CRLF);
  growing.WriteLine("one");
  growing.WriteByteStringLine(String(rtl::OUString::fromUtf8("二")), RTL_TEXTENCODING_UTF8);
  EXPECT_EQ(std::string(static_cast<const char*>(growing.GetData()), growing.GetSize()), "one\r\n\xE4\xBA\x8C\r\n");
  growing.Seek(0);
  ByteString first;
  String second;
  EXPECT_TRUE(growing.ReadLine(first));
  EXPECT_TRUE(growing.ReadByteStringLine(second, RTL_TEXTENCODING_UTF8));
  EXPECT_EQ(second, String(rtl::OUString::fromUtf8("二")));
}

TEST(FileStream, LinesEndAsTheSystemWritesThem) {
  // No line break is set here, so the size shows the default: 1 byte of text plus CR LF makes 3,
  // plus LF alone makes 2.
  MemoryStream memory;
  memory.WriteLine("x");
#ifdef _WIN32
  EXPECT_EQ(memory.GetSize(), 3u);
#else
  EXPECT_EQ(memory.GetSize(), 2u);
#endif
}

#ifndef _WIN32
TEST(FileStream, AFullDiskIsReportedAtFlushAndClose) {
  // /dev/full can be opened but fails each write for lack of space, so the error appears only when
  // the buffer is written out.
  FileStream full(String(rtl::OUString::createFromAscii("/dev/full")), STREAM_WRITE);
  ASSERT_TRUE(full.IsOpen());
  full.WriteLine("buffered, so this looks fine at first");
  EXPECT_FALSE(full.Flush());
  EXPECT_EQ(full.GetError(), STREAM_DISK_FULL);
  EXPECT_FALSE(full.Close());
}
#endif
