// The process layer: arguments reach a child exactly as given, never through a shell.
#include <tools/urlobj.hxx>
#include <vos/process.hxx>
#include <vos/security.hxx>
#include <vos/thread.hxx>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

rtl::OUString O(const char* utf8) { return rtl::OUString::fromUtf8(utf8); }

// UTF-16 is the common ground: a path holds wide characters on Windows and bytes elsewhere, while
// the string class takes UTF-16 units with a length.
rtl::OUString FromPath(const fs::path& path) {
  std::u16string text = path.u16string();
  return rtl::OUString(text.data(), sal_Int32(text.size()));
}

// The report is read as words, and an empty word can't be read, so "-" stands for an empty text.
// Otherwise two digits make one byte: "7620" becomes "v" and a blank.
std::string Unhex(const std::string& hex) {
  if (hex == "-") return std::string();
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// The echo child's report: its arguments, and every other key once.
struct Report {
  std::vector<std::string> arguments;
  // These values stay as the child wrote them. The caller decodes the hex ones, cwd and value,
  // while gone is compared as plain text.
  std::map<std::string, std::string> values;
};

// The file is a list of key and value pairs separated by white space, which is why texts with
// blanks or line breaks travel as hex. If the child never wrote a report, the result is empty and
// the caller's comparison fails.
Report ReadReport(const fs::path& path) {
  Report report;
  std::ifstream in(path, std::ios::binary);
  std::string key, value;
  while (in >> key >> value) {
    if (key == "arg") report.arguments.push_back(Unhex(value));
    else report.values[key] = value;
  }
  return report;
}

// The echo child beside this test, found the way programs find their neighbours.
rtl::OUString EchoProgram() {
  rtl::OUString self;
  EXPECT_EQ(vos::StartupInfo().getExecutableFile(self), vos::StartupInfo::E_None);
  // Only the last part of this program's own URL is replaced, so the echo program must lie in the
  // same folder as the test.
  INetURLObject url{String(self)};
#ifdef _WIN32
  url.SetName(String(O("office_argv_echo.exe")));
#else
  url.SetName(String(O("office_argv_echo")));
#endif
  return url.GetMainURL();
}

// Each test has a folder of its own, and the child writes its report there, at the path it is told
// through the environment. The report may be read only after the child has ended, by OPTION_WAIT
// or by join.
class ProcessStart : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // The blank and the Chinese characters are part of the test: every path built on this folder
    // has to survive quoting and conversion on its way to the child.
    folder_ = fs::temp_directory_path() / fs::path(u8"proc 进程-" + std::u8string(reinterpret_cast<const char8_t*>(std::to_string(random()).c_str())));
    fs::create_directories(folder_);
    out_ = folder_ / "report.txt";
  }
  void TearDown() override {
    std::error_code ignored;
    // With an error code remove_all doesn't throw, so a file still held open can't turn the
    // cleanup into a failure.
    fs::remove_all(folder_, ignored);
  }
  vos::ProcessEnvironment Environment() {
    // The second value holds a blank and another "=", so an entry must be split at its first "="
    // only.
    return vos::ProcessEnvironment{O("SUITE_ECHO_OUT=") + FromPath(out_), O("SUITE_ECHO_VALUE=v a=l")};
  }
  fs::path folder_, out_;
};

}  // namespace

TEST_F(ProcessStart, AwkwardArgumentsFolderAndEnvironmentReachTheChildAsGiven) {
  // Each argument would change if it were split, unquoted or expanded on the way: the empty one
  // would vanish, a backslash before the closing quote could swallow it, and a shell would run the
  // touch commands. Those would leave a file named pwned in the child's folder, which is looked
  // for at the end.
  std::vector<std::string> arguments = {
      "plain", "", "two words", "quote\"inside", "trailing\\", "back\\\\\"mix\\", "中文 参数", "tab\there",
      "%PATH%", "$(touch pwned)", "`touch pwned`", "*", "a;b", "|", "&&", "-repair", "\\\\srv\\x y\\",
  };
  vos::ArgumentList list;
  for (const std::string& a : arguments) list.push_back(O(a.c_str()));
#ifdef _WIN32
  _wputenv(L"SUITE_ECHO_GONE=inherited");
#else
  // The variable must exist in this process first, or its absence in the child would prove
  // nothing. An entry without "=" in the list below then removes it for the child.
  setenv("SUITE_ECHO_GONE", "inherited", 1);
#endif
  vos::ProcessEnvironment environment = Environment();
  environment.push_back(O("SUITE_ECHO_GONE"));
  INetURLObject folderUrl;
  ASSERT_TRUE(folderUrl.setFSysPath(String(FromPath(folder_))));
  vos::OProcess process(EchoProgram(), folderUrl.GetMainURL());
  EXPECT_EQ(process.execute(vos::OProcess::OPTION_WAIT, list, environment), vos::OProcess::E_None);
  // The echo program ends with 7 when it has run to its end, a code that can't be mistaken for
  // ordinary success.
  EXPECT_EQ(process.getExitCode(), 7);

  Report report = ReadReport(out_);
  EXPECT_EQ(report.arguments, arguments);
  EXPECT_EQ(fs::path(std::u8string(reinterpret_cast<const char8_t*>(Unhex(report.values["cwd"]).c_str()))), folder_);
  EXPECT_EQ(Unhex(report.values["value"]), "v a=l");
  EXPECT_EQ(report.values["gone"], "1");
  EXPECT_FALSE(fs::exists(folder_ / "pwned"));
}

TEST_F(ProcessStart, WithoutWaitingTheStartReturnsAndJoinWaitsLater) {
  vos::OProcess process(EchoProgram());
  EXPECT_EQ(process.execute(vos::OProcess::OPTION_NORMAL, {O("x")}, Environment()), vos::OProcess::E_None);
  // Until this join the child may still be writing, so the report is read only afterwards.
  EXPECT_EQ(process.join(), vos::OProcess::E_None);
  EXPECT_EQ(process.getExitCode(), 7);
  EXPECT_EQ(ReadReport(out_).arguments, std::vector<std::string>{"x"});
  EXPECT_EQ(process.join(), vos::OProcess::E_InvalidError);  // nothing left to wait for
}

TEST_F(ProcessStart, AProgramPathWithBlanksNeverRunsAShorterNamesake) {
  fs::path echo = fs::path(INetURLObject(String(EchoProgram())).getFSysPath().str());
  fs::create_directories(folder_ / "sub dir");
  fs::path inside = folder_ / "sub dir" / echo.filename();
  fs::copy_file(echo, inside);
#ifdef _WIN32
  // Both copies are the same program, so the arguments tell them apart: if sub.exe were started by
  // mistake, the rest of the path would arrive as an argument before "real".
  fs::copy_file(echo, folder_ / "sub.exe");  // what an unquoted "sub dir\..." would start
#endif
  vos::OProcess process(FromPath(inside));
  EXPECT_EQ(process.execute(vos::OProcess::OPTION_WAIT, {O("real")}, Environment()), vos::OProcess::E_None);
  EXPECT_EQ(ReadReport(out_).arguments, std::vector<std::string>{"real"});
}

TEST_F(ProcessStart, ARelativeProgramIsTakenAgainstThisProcessNotTheChildsFolder) {
  fs::path echo = fs::path(INetURLObject(String(EchoProgram())).getFSysPath().str());
  fs::path before = fs::current_path();
  // The current folder belongs to the whole process. It is changed only around the start and put
  // back before the expectations, so a failed one can't leave it changed for later tests.
  fs::current_path(echo.parent_path());
  // The bare file name is valid only from the echo program's folder. The child's folder holds no
  // such program, so looking there would fail.
  vos::OProcess process(FromPath(echo.filename()), FromPath(folder_));
  vos::OProcess::ProcessError result = process.execute(vos::OProcess::OPTION_WAIT, {}, Environment());
  fs::current_path(before);
  EXPECT_EQ(result, vos::OProcess::E_None);
  EXPECT_EQ(process.getExitCode(), 7);
}

TEST_F(ProcessStart, MissingProgramsAndFoldersAndBatchFilesAreRefused) {
  EXPECT_EQ(vos::OProcess(FromPath(folder_ / "missing")).execute(vos::OProcess::OPTION_WAIT), vos::OProcess::E_NotFound);
  EXPECT_NE(vos::OProcess(EchoProgram(), FromPath(folder_ / "no folder")).execute(vos::OProcess::OPTION_WAIT),
            vos::OProcess::E_None);
#ifdef _WIN32
  // Windows runs batch files through its command interpreter, which would read "&calc" as a second
  // command. That is why the start is refused, not just quoted.
  std::ofstream(folder_ / "setup.bat") << "echo run\r\n";
  EXPECT_EQ(vos::OProcess(FromPath(folder_ / "setup.bat")).execute(vos::OProcess::OPTION_WAIT, {O("&calc")}),
            vos::OProcess::E_InvalidError);
  // A bare name is looked up beside the program first, then along PATH.
  vos::OProcess found(O("office_argv_echo"));
  EXPECT_EQ(found.execute(vos::OProcess::OPTION_SEARCH_PATH | vos::OProcess::OPTION_WAIT, {}, Environment()),
            vos::OProcess::E_None);
  EXPECT_EQ(found.getExitCode(), 7);
#else
  vos::OProcess found(O("true"));
  EXPECT_EQ(found.execute(vos::OProcess::OPTION_SEARCH_PATH | vos::OProcess::OPTION_WAIT), vos::OProcess::E_None);
  EXPECT_EQ(found.getExitCode(), 0);
#endif
}

TEST_F(ProcessStart, OutputIsReadFromAPipeAndACallerMayStopReadingEarly) {
  vos::OProcess small(EchoProgram());
  small.captureOutput();
  vos::ProcessEnvironment environment = Environment();
  environment.push_back(O("SUITE_ECHO_STDOUT=70000"));  // more than a pipe holds at once
  ASSERT_EQ(small.execute(vos::OProcess::OPTION_HIDDEN, {}, environment), vos::OProcess::E_None);
  std::string output;
  char chunk[32000];
  // The child stalls whenever the pipe is full, so all output is read before the join. 70000 bytes
  // take at least three reads of up to 32000.
  for (sal_Int32 n; (n = small.readOutput(chunk, sizeof chunk)) > 0;) output.append(chunk, size_t(n));
  EXPECT_EQ(output, std::string(70000, 'x'));
  EXPECT_EQ(small.join(), vos::OProcess::E_None);
  EXPECT_EQ(small.getExitCode(), 7);

  // Reading one chunk of a long output and then waiting must not wait for ever.
  vos::OProcess large(EchoProgram());
  large.captureOutput();
  // The list now holds this name twice, and the later entry has to win. With 70000 the rest after
  // one read could fit into the pipe, and the child might still end with 7.
  environment.push_back(O("SUITE_ECHO_STDOUT=4000000"));
  ASSERT_EQ(large.execute(vos::OProcess::OPTION_HIDDEN, {}, environment), vos::OProcess::E_None);
  EXPECT_GT(large.readOutput(chunk, sizeof chunk), 0);
  EXPECT_EQ(large.join(), vos::OProcess::E_None);
  // The child was cut off in the middle of its output, so it can't have reached its normal exit
  // code.
  EXPECT_NE(large.getExitCode(), 7);
  EXPECT_EQ(large.readOutput(chunk, sizeof chunk), -1);
}

TEST(StartupInfo, TheProgramIsAFileUrlOfAnExistingFile) {
  rtl::OUString url;
  ASSERT_EQ(vos::StartupInfo().getExecutableFile(url), vos::StartupInfo::E_None);
  String path = INetURLObject(String(url)).getFSysPath();
  EXPECT_TRUE(fs::exists(fs::path(path.str()))) << url;
  rtl::OUString argument;
  // The count is the first index past the last argument, so it must be reported as not found.
  EXPECT_EQ(vos::StartupInfo().getCommandArg(vos::StartupInfo().getCommandArgCount(), argument),
            vos::StartupInfo::E_NotFound);
}

TEST(Thread, RunsUntilAskedToEndAndTellsWhenDone) {
  struct Counter : vos::OThread {
    // The join belongs in this destructor: the thread uses passes and endedOn, which are gone by
    // the time the base class destructor runs.
    ~Counter() override { join(); }
    void run() override {
      while (schedule()) ++passes;
    }
    // This runs on the ending thread itself, so the identifier stored here must equal the one the
    // object reports after the join.
    void onTerminated() override { endedOn = getCurrentIdentifier(); }
    std::atomic<long> passes{0};
    std::atomic<Identifier> endedOn{0};
  } counter;
  ASSERT_TRUE(counter.create());
  EXPECT_FALSE(counter.create());  // one at a time
  while (counter.passes == 0) vos::OThread::yield();
  // terminate only asks: schedule then returns false and run leaves its loop. The wait above makes
  // sure that run had really begun.
  counter.terminate();
  counter.join();
  EXPECT_FALSE(counter.isRunning());
  EXPECT_EQ(counter.endedOn.load(), counter.getIdentifier());
  EXPECT_NE(counter.getIdentifier(), vos::OThread::getCurrentIdentifier());
}

TEST(Security, UserAndHostAreKnown) {
  rtl::OUString user, ident, host;
  EXPECT_TRUE(vos::Security().getUserName(user));
  EXPECT_TRUE(vos::Security().getUserIdent(ident));
  EXPECT_EQ(vos::SocketAddress::getLocalHostname(host), vos::SocketAddress::E_None);
  EXPECT_GT(user.getLength(), 0);
  EXPECT_GT(ident.getLength(), 0);
  EXPECT_GT(host.getLength(), 0);
}
