// The user installation's lock file, in a scratch user installation, with the lock question
// answered by a script.
#include "userlockfile.hxx"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <regex>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include <osl/file.h>
#include <tools/config.hxx>
#include <vcl/msgbox.hxx>
#include <vos/security.hxx>

namespace desktop {
namespace {

namespace fs = std::filesystem;
using rtl::OUString;

std::string Utf8(const OUString& s) { return s.toUtf8(); }

class LockFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("lockfile-test-" + std::to_string(std::random_device()()));
    fs::create_directories(folder_);
    osl_getFileURLFromSystemPath(OUString::fromUtf8(folder_.string()), &url_);
    previous_ = SetBoxResponder(&answers_);
  }
  void TearDown() override {
    SetBoxResponder(previous_);
    fs::remove_all(folder_);
  }
  std::string Read() {
    std::ifstream in(folder_ / ".lock", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  void WriteForeign(const char* eol = "\n") {
    std::ofstream(folder_ / ".lock", std::ios::binary) << "[Lockdata]" << eol << "User=someone" << eol
                                                       << "Host=elsewhere" << eol << "Stamp=00112233445566778899AABBCCDDEEFF"
                                                       << eol << "Time=Thu Dec 31 09:00:00 2026" << eol;
  }
  static std::string Me() {
    OUString name;
    vos::Security().getUserName(name);
    return Utf8(name);
  }
  fs::path folder_;
  OUString url_;
  ScriptedBoxResponder answers_;
  BoxResponder* previous_ = nullptr;
};

TEST_F(LockFileTest, NewLockHoldsTheFourKeysAndGoesAway) {
  {
    UserLockFile lock(url_);
    EXPECT_TRUE(lock.OwnsLock());
    EXPECT_FALSE(lock.FileExisted());
    EXPECT_TRUE(lock.Check());
    std::string text = Read();
    std::smatch m;
    EXPECT_TRUE(std::regex_search(text, m, std::regex("\\[Lockdata\\]\\r?\\nUser=(.*)\\r?\\nHost=.+\\r?\\n"
                                                      "Stamp=([0-9A-F]{32})\\r?\\nTime=(.{24})\\r?\\n")))
        << text;
    EXPECT_EQ(m[1].str(), Me());
    EXPECT_EQ(m[2].str(), lock.GetStamp().str());
#ifdef _WIN32
    EXPECT_NE(text.find("\r\n"), std::string::npos);
#endif
    EXPECT_TRUE(answers_.Shown().empty());
  }
  EXPECT_FALSE(fs::exists(folder_ / ".lock"));
}

TEST_F(LockFileTest, StampsAreFreshAndNeverHoldFF) {
  for (int i = 0; i < 200; ++i) {
    UserLockFile a(url_ + OUString(u"/nowhere"));  // no file is made in a missing folder
    UserLockFile b(url_ + OUString(u"/nowhere"));
    ASSERT_NE(a.GetStamp(), b.GetStamp());
    for (size_t j = 0; j < 32; j += 2) ASSERT_NE(a.GetStamp().str().substr(j, 2), "FF") << a.GetStamp().str();
    ASSERT_FALSE(a.OwnsLock());  // nothing written, nothing owned
  }
}

TEST_F(LockFileTest, OwnLockLeftByACrashIsTakenOverSilently) {
  std::string old;
  {
    UserLockFile crashed(url_);
    old = Read();
    fs::copy_file(folder_ / ".lock", folder_ / "kept");
  }
  fs::rename(folder_ / "kept", folder_ / ".lock");
  UserLockFile lock(url_);
  EXPECT_TRUE(lock.FileExisted());
  EXPECT_FALSE(lock.OwnsLock());
  EXPECT_TRUE(lock.IsOwnLock());
  EXPECT_TRUE(lock.Check());
  EXPECT_TRUE(lock.OwnsLock());
  EXPECT_TRUE(answers_.Shown().empty());
  EXPECT_NE(Read(), old);
  EXPECT_NE(Read().find(lock.GetStamp().str()), std::string::npos);
}

TEST_F(LockFileTest, ForeignLockAsksWithItsUserHostAndTime) {
  struct Case {
    short answer;
    bool goesOn;
    const char* eol;
  } cases[] = {{RET_YES, true, "\n"}, {RET_NO, false, "\r\n"}};
  for (const Case& c : cases) {
    WriteForeign(c.eol);
    std::string foreign = Read();
    answers_.Push(c.answer);
    {
      UserLockFile lock(url_);
      EXPECT_EQ(lock.Check(), c.goesOn);
      EXPECT_EQ(lock.OwnsLock(), c.goesOn);
      if (c.goesOn) {
        EXPECT_NE(Read().find(lock.GetStamp().str()), std::string::npos);
      } else {
        EXPECT_EQ(Read(), foreign);  // refused: the other office's file stays as it was
      }
    }
    auto shown = answers_.Shown();
    ASSERT_FALSE(shown.empty());
    std::string message = Utf8(shown.back().message);
    EXPECT_NE(message.find("someone"), std::string::npos) << message;
    EXPECT_NE(message.find("elsewhere"), std::string::npos) << message;
    EXPECT_NE(message.find("Thu Dec 31 09:00:00 2026"), std::string::npos) << message;
    EXPECT_EQ(shown.back().kind, BoxKind::Query);
    EXPECT_EQ(fs::exists(folder_ / ".lock"), !c.goesOn);  // ours is removed at the end
  }
}

TEST_F(LockFileTest, UncheckedForeignLockIsLeftAlone) {
  // "-invisible" and "-nolockcheck" make the lock but never check it.
  WriteForeign();
  std::string foreign = Read();
  { UserLockFile lock(url_); }
  EXPECT_EQ(Read(), foreign);
  EXPECT_TRUE(answers_.Shown().empty());
}

TEST_F(LockFileTest, UnreadableLockIsAskedAbout) {
  std::ofstream(folder_ / ".lock", std::ios::binary) << std::string("\x00\xFF\x01garbage", 10);
  answers_.Push(RET_NO);
  UserLockFile lock(url_);
  EXPECT_FALSE(lock.IsOwnLock());
  EXPECT_FALSE(lock.Check());
  EXPECT_EQ(answers_.Shown().size(), 1u);
}

TEST_F(LockFileTest, UnwrittenRecordIsNotOwned) {
  // The user installation folder is gone: no record could be written, so nothing is ours to
  // remove, and the start goes on.
  UserLockFile lock(url_ + OUString(u"/missing"));
  EXPECT_FALSE(lock.OwnsLock());
  EXPECT_FALSE(lock.FileExisted());
  EXPECT_TRUE(lock.Check());
  EXPECT_FALSE(lock.Remove());
  EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

#ifndef _WIN32
// A limit on file sizes lets the file be made but no byte be written into it: an empty lock
// left behind would be asked about by every later start.
TEST_F(LockFileTest, ARecordThatCannotBeWrittenLeavesNoFile) {
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit none = old;
  none.rlim_cur = 0;
  setrlimit(RLIMIT_FSIZE, &none);
  UserLockFile lock(url_);
  setrlimit(RLIMIT_FSIZE, &old);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_FALSE(lock.OwnsLock());
  EXPECT_FALSE(fs::exists(folder_ / ".lock"));
  EXPECT_TRUE(lock.Check());  // the start goes on without a lock
}
#endif

TEST_F(LockFileTest, LockTakenOverByAnotherMachineIsNotRemoved) {
  UserLockFile lock(url_);
  ASSERT_TRUE(lock.OwnsLock());
  WriteForeign();  // another machine took the installation over in the meantime
  EXPECT_FALSE(lock.Remove());
  EXPECT_TRUE(fs::exists(folder_ / ".lock"));
}

}  // namespace
}  // namespace desktop

namespace desktop {
namespace {

// Another start takes the installation between our removing the stale lock and creating
// ours: whoever it is, its lock is asked about, and without a yes it stays theirs.
TEST_F(LockFileTest, AStartThatSlipsInBetweenIsAskedAbout) {
  struct Case {
    const char* name;
    const char* winner;   // the record the other start writes
    std::vector<short> answers;
    bool goesOn;
  } cases[] = {
      {"another machine, declined", "User=someone\nHost=elsewhere\n", {RET_NO}, false},
      {"another start on this machine, declined", nullptr, {RET_NO}, false},
      {"another machine, taken over", "User=someone\nHost=elsewhere\n", {RET_YES}, true},
  };
  for (const Case& c : cases) {
    // Our own lock, left by a crash: taken over without a question...
    fs::remove(folder_ / ".lock");
    { UserLockFile crashed(url_); fs::copy_file(folder_ / ".lock", folder_ / "kept"); }
    fs::rename(folder_ / "kept", folder_ / ".lock");
    std::string winner = c.winner ? std::string("[Lockdata]\n") + c.winner + "Stamp=0011\nTime=now\n"
                                  : "[Lockdata]\nUser=" + Me() + "\nHost=" + Read().substr(Read().find("Host=") + 5,
                                        Read().find('\n', Read().find("Host=")) - Read().find("Host=") - 5) +
                                        "\nStamp=0011\nTime=now\n";
    // ...but another start writes its record first.
    int calls = 0;
    UserLockFile::SetBeforeCreateForTesting([&] {
      if (calls++ == 0) std::ofstream(folder_ / ".lock", std::ios::binary) << winner;
    });
    for (short a : c.answers) answers_.Push(a);
    size_t asked = answers_.Shown().size();
    {
      UserLockFile lock(url_);
      EXPECT_EQ(lock.Check(), c.goesOn) << c.name;
      EXPECT_EQ(lock.OwnsLock(), c.goesOn) << c.name;
      EXPECT_EQ(answers_.Shown().size(), asked + 1) << c.name;
      if (c.goesOn) {
        EXPECT_NE(Read().find(lock.GetStamp().str()), std::string::npos) << c.name;
      } else {
        EXPECT_EQ(Read(), winner) << c.name;
      }
    }
    UserLockFile::SetBeforeCreateForTesting({});
  }
}

TEST_F(LockFileTest, NoFailingStepEverCountsAsOwnership) {
  // A ".lock" that is a folder can be neither read, nor deleted, nor made anew.
  fs::create_directory(folder_ / ".lock");
  for (int i = 0; i < 3; ++i) answers_.Push(RET_YES);
  UserLockFile lock(url_);
  EXPECT_TRUE(lock.FileExisted());
  EXPECT_FALSE(lock.Check());
  EXPECT_FALSE(lock.OwnsLock());
  EXPECT_TRUE(fs::is_directory(folder_ / ".lock"));
}

TEST_F(LockFileTest, WithoutRandomBytesThereIsNoLock) {
  struct Case {
    const char* name;
    std::function<bool(unsigned char*, size_t)> source;
  } cases[] = {
      {"the source fails", [](unsigned char*, size_t) { return false; }},
      {"the source gives only 0xFF", [](unsigned char* b, size_t n) {
         std::fill(b, b + n, 0xFF);
         return true;
       }},
  };
  for (const Case& c : cases) {
    UserLockFile::SetRandomSourceForTesting(c.source);
    {
      UserLockFile lock(url_);
      EXPECT_FALSE(lock.HasStamp()) << c.name;
      EXPECT_FALSE(lock.Check()) << c.name;
      EXPECT_FALSE(lock.OwnsLock()) << c.name;
    }
    EXPECT_FALSE(fs::exists(folder_ / ".lock")) << c.name;
  }
  UserLockFile::SetRandomSourceForTesting({});
}

}  // namespace
}  // namespace desktop
