// Ini files as Config keeps them: every other byte survives a change, and a rewrite is
// atomic even when the writer is killed in the middle of it.
#include <tools/config.hxx>
#include <tools/initext.hxx>

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// How many fsync calls this program made: the definition stands in for the C library's and
// passes each call on.
static int fsyncCalls = 0;
// Calls the kernel directly, because calling fsync here would come back to this definition without
// end. The counter runs for the whole program, so a test that reads it has to set it to zero
// first.
extern "C" int fsync(int fd) {
  ++fsyncCalls;
  return int(syscall(SYS_fsync, fd));
}
#endif

using tools::IniText;

namespace {

// Holds what the tests below lean on: spaces around a key and its value, comments inside a group,
// a line without "=", and a blank line that ends each group.
const char kSample[] =
    "; written by hand\n"
    "[Bootstrap]\n"
    "  ProductKey = Suite 1.1  \n"
    "; the user's folder\n"
    "UserInstallation=$SYSUSERCONFIG/.suite\n"
    "\n"
    "[Lockdata]\n"
    "User=alice\n"
    "no key here\n"
    "\n";

// Binary mode keeps "\r\n" as it is on Windows, where text mode would hide a changed line end. A
// file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Expects text with bare "\n" only; a "\r\n" in it would become "\r\r\n".
std::string WithCrLf(std::string text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

}  // namespace

// Covers a last line without an end, mixed line ends, an empty file, text before the first group,
// a group named twice and a "\r" that ends no line.
TEST(IniText, KeepsEveryByteItReads) {
  for (std::string bytes : {std::string(kSample), WithCrLf(kSample), std::string("[A]\nx=1"),
                            std::string("[A]\r\nx=1\ny=2\r\n"), std::string(""), std::string("\n\n"),
                            std::string("junk before\n[A]\n[A]\nx=\n"), std::string("lone\rcr=1\n")}) {
    EXPECT_EQ(IniText(bytes).Bytes(), bytes);
  }
}

TEST(IniText, ReadsTheSameWithLfAndCrLf) {
  for (std::string bytes : {std::string(kSample), WithCrLf(kSample)}) {
    IniText ini(bytes);
    EXPECT_EQ(ini.Groups(), (std::vector<std::string>{"Bootstrap", "Lockdata"}));
    EXPECT_EQ(ini.Read("Bootstrap", "ProductKey"), "Suite 1.1");
    // Group and key are found whatever their case, and the value above comes back without the
    // spaces around it.
    EXPECT_EQ(ini.Read("bootstrap", "userinstallation"), "$SYSUSERCONFIG/.suite");
    EXPECT_EQ(ini.Read("Lockdata", "User"), "alice");
    // A line without "=" is no key, and a miss gives nullopt rather than an empty string. Comment
    // lines are not keys either, so Bootstrap counts two.
    EXPECT_EQ(ini.Read("Lockdata", "no key here"), std::nullopt);
    EXPECT_EQ(ini.Read("Lockdata", "ProductKey"), std::nullopt) << "keys belong to their group";
    EXPECT_EQ(ini.Read("Missing", "User"), std::nullopt);
    EXPECT_EQ(ini.Keys("Bootstrap").size(), 2u);
  }
}

// A write to an existing key changes the value and keeps the file's spelling, "User" and not
// "user". A new key goes straight after the last key of its group, here before "no key here", not
// at the end of the group.
TEST(IniText, ChangingOneGroupLeavesTheOthersAndItsCommentsAlone) {
  IniText ini(kSample);
  ini.Write("lockdata", "user", "bob");
  ini.Write("Lockdata", "Host", "box");
  EXPECT_EQ(ini.Bytes(),
            "; written by hand\n"
            "[Bootstrap]\n"
            "  ProductKey = Suite 1.1  \n"
            "; the user's folder\n"
            "UserInstallation=$SYSUSERCONFIG/.suite\n"
            "\n"
            "[Lockdata]\n"
            "User=bob\n"
            "Host=box\n"
            "no key here\n"
            "\n");
}

// The last line of "[A]\r\nx=1" has no end, so it must be given one before "y=2" can follow. The
// "\r\n" is taken from the first line. An empty text has no line end to copy, so that half checks
// only what is read back.
TEST(IniText, NewGroupsAndKeysTakeTheFilesLineEnds) {
  IniText crlf("[A]\r\nx=1");
  crlf.Write("A", "y", "2");
  crlf.Write("JAVA", "JavaSupport", "preinstalled_or_none");
  EXPECT_EQ(crlf.Bytes(), "[A]\r\nx=1\r\ny=2\r\n[JAVA]\r\nJavaSupport=preinstalled_or_none\r\n");

  IniText empty;
  empty.Write("Lockdata", "User", "alice");
  IniText reread(empty.Bytes());
  EXPECT_EQ(reread.Read("Lockdata", "User"), "alice");
}

// A deleted key takes its whole line along. A deleted group takes everything from its header up to
// the next one, keys or not; the blank line before "[Lockdata]" belongs to Bootstrap and stays.
TEST(IniText, DeletesAKeyOrAGroupAndNothingElse) {
  IniText ini(kSample);
  ini.Delete("Bootstrap", "ProductKey");
  ini.DeleteGroup("Lockdata");
  EXPECT_EQ(ini.Bytes(),
            "; written by hand\n"
            "[Bootstrap]\n"
            "; the user's folder\n"
            "UserInstallation=$SYSUSERCONFIG/.suite\n"
            "\n");
}

class AtomicReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("suite-ini-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(AtomicReplace, WritesTheNewBytesAndLeavesNoTemporaryFile) {
  auto file = folder_ / "settings.ini";
  ASSERT_TRUE(tools::ReplaceFileAtomically(file, "[A]\nx=1\n"));
  ASSERT_TRUE(tools::ReplaceFileAtomically(file, "[A]\nx=2\n"));
  EXPECT_EQ(ReadAll(file), "[A]\nx=2\n");
  // The folder is new for each test, so a count of one means settings.ini alone; a temporary file
  // left beside it would make two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(AtomicReplace, FailureSaysWhyAndLeavesTheOldFile) {
  std::string why;
  EXPECT_FALSE(tools::ReplaceFileAtomically(folder_ / "no such folder" / "x.ini", "x", &why));
  EXPECT_NE(why.find("no such folder"), std::string::npos) << why;
}

#ifndef _WIN32
// A replacement that puts a new file in the old one's place has to carry the permissions over, or
// the second write would open the file to others. The mask 0777 drops the file type from st_mode.
TEST_F(AtomicReplace, KeepsAPrivateFilePrivate) {
  auto file = folder_ / "private.ini";
  ASSERT_TRUE(tools::ReplaceFileAtomically(file, "a"));
  chmod(file.c_str(), 0600);
  ASSERT_TRUE(tools::ReplaceFileAtomically(file, "b"));
  struct stat status {};
  stat(file.c_str(), &status);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(AtomicReplace, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFileNeverATornOne) {
  auto file = folder_ / "big.ini";
  // The contents differ in letter and in length, so a cut or mixed file equals neither of them.
  const std::string first(2 << 20, 'a'), second(3 << 20, 'b');
  ASSERT_TRUE(tools::ReplaceFileAtomically(file, first));
  // The fixed seed gives the same list of delays in each run.
  std::mt19937 random(42);
  for (int round = 0; round < 20; ++round) {
    pid_t writer = fork();
    if (writer == 0) {
      // The child never leaves this loop, so it runs none of the test code below and ends only by
      // SIGKILL. It starts with the second text, as the file already holds the first.
      for (int i = 0;; ++i) tools::ReplaceFileAtomically(file, i % 2 ? first : second);
    }
    usleep(std::uniform_int_distribution<int>(1000, 30000)(random));
    kill(writer, SIGKILL);
    // After the wait the writer is gone and the file can no longer change while it is read.
    waitpid(writer, nullptr, 0);
    std::string now = ReadAll(file);
    ASSERT_TRUE(now == first || now == second) << "torn file of " << now.size() << " bytes in round " << round;
  }
}
#else
// The same with the Windows calls: the writer is office_argv_echo beside this test, ended
// by TerminateProcess once its first replacement is in place.
TEST_F(AtomicReplace, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFileNeverATornOne) {
  auto file = folder_ / "big.ini";
  const std::string first(2 << 20, 'a'), second(3 << 20, 'b');
  wchar_t self[MAX_PATH];
  std::filesystem::path writer =
      std::filesystem::path(std::wstring(self, GetModuleFileNameW(nullptr, self, MAX_PATH))).parent_path() /
      "office_argv_echo.exe";
  std::u8string target = file.u8string();
  SetEnvironmentVariableW(L"SUITE_ECHO_REPLACE", std::filesystem::u8path(target).wstring().c_str());
  std::mt19937 random(42);
  for (int round = 0; round < 4; ++round) {
    // Each round starts from the first text again, so that a file of the second one's size shows
    // that the writer has replaced it.
    ASSERT_TRUE(tools::ReplaceFileAtomically(file, first));
    // CreateProcessW may write into its command line, so it gets a buffer of its own and not a
    // constant. The child inherits the environment variable set above, which tells it the file to
    // replace.
    std::wstring commandLine = L"\"" + writer.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(writer.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process))
        << GetLastError();
    // Waits up to 1000 times 10 ms, about ten seconds, for the first replacement; the random pause
    // after it moves the kill to a different point of the writer's work.
    for (int wait = 0; wait < 1000 && std::filesystem::file_size(file) != second.size(); ++wait) Sleep(10);
    Sleep(std::uniform_int_distribution<DWORD>(1, 30)(random));
    TerminateProcess(process.hProcess, 9);
    // TerminateProcess returns before the process has ended, so the file is read only after this
    // wait.
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::string now = ReadAll(file);
    ASSERT_TRUE(now == first || now == second) << "torn file of " << now.size() << " bytes in round " << round;
  }
  SetEnvironmentVariableW(L"SUITE_ECHO_REPLACE", nullptr);
}
#endif

TEST_F(AtomicReplace, ConfigRewritesOnlyWhatChangedAndRefusesLineEndsInValues) {
  auto file = folder_ / "setup.ini";
  ASSERT_TRUE(tools::ReplaceFileAtomically(file, "[Source]\r\nPath=/media/cd\r\n; keep me\r\n[Other]\r\nx=1\r\n"));
  {
    // The block ends the Config before the file is read: there is no Flush here, so the destructor
    // has to write the changes.
    Config config(String(file.u16string().c_str()));
    config.SetGroup("JAVA");
    config.WriteKey("JavaSupport", "preinstalled_or_none");
    config.SetGroup("Source");
    EXPECT_EQ(config.ReadKey("path").str(), "/media/cd");
    EXPECT_EQ(config.ReadKey("big", "0").str(), "0");
    // The line ends are dropped and the rest is kept, so the value becomes
    // "a[Source]Path=/elsewhere" on a single line and cannot start a group or a key of its own.
    config.WriteKey("Injected", "a\n[Source]\r\nPath=/elsewhere");
  }
  EXPECT_EQ(ReadAll(file),
            "[Source]\r\nPath=/media/cd\r\nInjected=a[Source]Path=/elsewhere\r\n; keep me\r\n[Other]\r\nx=1\r\n"
            "[JAVA]\r\nJavaSupport=preinstalled_or_none\r\n");
}

namespace {

// What Config makes of a file it is handed, and whether a change then reaches it.
struct ConfigRow {
  // Names the file, and has to appear in the error when the file is refused.
  const char* name;
  std::size_t size;  // of a file of "[A]" and one key, padded with comment lines
  // Also whether Flush succeeds and the file changes; a file that was not read must not be
  // written.
  bool read;
  const char* error;
};

// Each round adds at most 100 bytes including the line end, and the last adds just what is left:
// for size 100, nine bytes of text and then 90 semicolons with "\n". Sizes under nine cut the text
// itself.
std::string IniOfSize(std::size_t size) {
  std::string text = "[A]\nk=v\n";
  while (text.size() < size) text += std::string(std::min<std::size_t>(size - text.size(), 100) - 1, ';') + "\n";
  return text.substr(0, size);
}

}  // namespace

TEST_F(AtomicReplace, ConfigRefusesFilesOverOneMebibyteAndNeverWritesThem) {
  const ConfigRow rows[] = {
      {"small.ini", 100, true, ""},
      {"limit.ini", Config::kMaxFileBytes, true, ""},
      {"big.ini", Config::kMaxFileBytes + 1, false, "is larger than 1048576 bytes"},
  };
  for (const auto& r : rows) {
    auto file = folder_ / r.name;
    const std::string original = IniOfSize(r.size);
    ASSERT_TRUE(tools::ReplaceFileAtomically(file, original));
    {
      Config config(String(file.u16string().c_str()));
      config.SetGroup("A");
      EXPECT_EQ(config.ReadKey("k").str(), r.read ? "v" : "") << r.name;
      // An accepted file has the empty text here, which find meets at position 0 in any string, so
      // this line checks only refused files.
      EXPECT_NE(config.GetError().find(r.error), std::string::npos) << config.GetError();
      if (!r.read) EXPECT_NE(config.GetError().find(r.name), std::string::npos) << config.GetError();
      config.WriteKey("k", "changed");
      // The limit holds for what is read, not for what is written: "changed" is six bytes longer
      // than "v", so limit.ini grows past it and Flush still has to succeed.
      EXPECT_EQ(config.Flush(), r.read) << r.name;
    }
    std::string now = ReadAll(file);
    EXPECT_EQ(now == original, !r.read) << r.name << ": a refused file keeps every byte";
  }
  Config missing(String((folder_ / "missing.ini").u16string().c_str()));
  // A file that is not there yet is no error, unlike one that is refused.
  EXPECT_EQ(missing.GetError(), "");
}

#ifndef _WIN32
TEST_F(AtomicReplace, ConfigRefusesAFifoWithoutWaitingForAWriter) {
  auto fifo = folder_ / "response.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Run in a child, so a Config that waits for a writer shows as a timeout, not a hang.
  pid_t child = fork();
  if (child == 0) {
    Config config(String(fifo.u16string().c_str()));
    // _exit skips the exit handlers and stream buffers copied from the parent; the exit code alone
    // carries the result.
    _exit(config.GetError().find("is not a regular file") != std::string::npos ? 0 : 1);
  }
  int status = -1;
  // Polls for up to 500 times 10 ms, about five seconds. Once the loop has collected the child,
  // the next waitpid returns -1 and not 0, so the branch below is taken only while the child still
  // runs.
  for (int wait = 0; wait < 500 && waitpid(child, &status, WNOHANG) == 0; ++wait) usleep(10000);
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "reading a FIFO waited for a writer";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(AtomicReplace, ConfigSyncsUnlessTheFileIsARecordThatGoesAgain) {
  for (bool durable : {true, false}) {
    auto file = folder_ / (durable ? "settings.ini" : ".lock");
    fsyncCalls = 0;
    {
      Config config(String(file.u16string().c_str()));
      config.SetDurable(durable);
      config.SetGroup("Lockdata");
      config.WriteKey("User", "someone");
      // Flush writes here so that its result can be checked; the destructor must then find nothing
      // left to write, or the count below would exceed two.
      ASSERT_TRUE(config.Flush());
    }
    EXPECT_EQ(ReadAll(file), "[Lockdata]\nUser=someone\n");
    EXPECT_EQ(fsyncCalls, durable ? 2 : 0) << "the file and its folder, or nothing";
  }
}
#endif
