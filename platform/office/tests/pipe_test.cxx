// Named pipes over the real system: a server and its clients in this process, on threads.
#include <vos/pipe.hxx>
#include <vos/security.hxx>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#endif

namespace {

using namespace std::chrono_literals;
using vos::NamedPipe;
using vos::PipeConnection;
using Clock = std::chrono::steady_clock;

// Two random numbers keep test runs that go on at the same time from meeting under one name. The
// result has at most 30 characters, all letters, digits and hyphens, so it passes the name check
// that the refusal test below exercises.
rtl::OUString UniqueName() {
  return rtl::OUString::fromUtf8("pipetest-" + std::to_string(std::random_device()()) + "-" +
                                 std::to_string(std::random_device()()));
}

// One read may bring fewer bytes than asked for, so the loop collects until the expected count is
// there. It also stops at 0, when the other end has closed, and at a negative result, such as a
// time limit. The caller then gets a short text and its comparison fails instead of hanging.
std::string ReadAll(PipeConnection& connection, size_t expected) {
  std::string text;
  char buffer[4096];
  while (text.size() < expected) {
    sal_Int32 got = connection.read(buffer, sizeof buffer, 5000);
    if (got <= 0) break;
    text.append(buffer, size_t(got));
  }
  return text;
}

// Each test gets its own folder and pipe name, so no test meets another's sockets. SetUp only
// chooses the folder and doesn't make it: a test either leaves that to create or makes it by hand
// with the mode it wants to try.
class PipeTest : public ::testing::Test {
 protected:
#ifndef _WIN32
  void SetUp() override {
    folder_ = "/tmp/pipetest-" + std::to_string(std::random_device()());
    NamedPipe::setFolderForTesting(rtl::OUString::fromUtf8(folder_));
  }
  void TearDown() override {
    // Both overrides are static and would outlast this fixture, so they are undone here before the
    // next test runs.
    NamedPipe::setFolderForTesting(rtl::OUString());
    NamedPipe::setOwnUserForTesting(-1);
    std::filesystem::remove_all(folder_);
  }
  std::string folder_;
#endif
  vos::Security security_;
  rtl::OUString name_ = UniqueName();
};

TEST_F(PipeTest, BytesGoBothWaysWhole) {
  NamedPipe server;
  ASSERT_EQ(server.create(name_, security_), NamedPipe::E_None);
  // A megabyte each way: more than any buffer holds, so writes are partial and go on.
  std::string request(1 << 20, '\0'), reply(1 << 20, '\0');
  // The patterns repeat every 256 bytes and pass through every byte value, zero included:
  // request[36] is 252 and request[37] is 259 - 256 = 3. Lost or shifted bytes therefore show, and
  // so does a zero byte taken for the end of a text.
  for (size_t i = 0; i < request.size(); ++i) {
    request[i] = char(i * 7);
    reply[i] = char(i * 13 + 1);
  }
  std::string received;
  // The server needs a thread of its own, because the client's large write below can finish only
  // while somebody reads. The two sides also take turns: the server reads the whole request before
  // it replies, so they never both wait in a write.
  std::thread serving([&] {
    PipeConnection connection;
    ASSERT_EQ(server.accept(connection), NamedPipe::E_None);
    received = ReadAll(connection, request.size());
    EXPECT_EQ(connection.write(reply.data(), sal_uInt32(reply.size()), 5000), sal_Int32(reply.size()));
  });
  PipeConnection client;
  ASSERT_EQ(NamedPipe::open(name_, security_, client), NamedPipe::E_None);
  EXPECT_EQ(client.write(request.data(), sal_uInt32(request.size()), 5000), sal_Int32(request.size()));
  std::string answer = ReadAll(client, reply.size());
  // The join must come before the checks, since the thread fills received without a lock. It also
  // ensures that the server's connection, a local of the lambda, is destroyed before the last read
  // expects 0.
  serving.join();
  // EXPECT_TRUE keeps a mismatch from printing two megabytes of binary data, as EXPECT_EQ would.
  EXPECT_TRUE(received == request);
  EXPECT_TRUE(answer == reply);
  char byte;
  EXPECT_EQ(client.read(&byte, 1, 5000), 0);  // the server closed its end
}

TEST_F(PipeTest, OneServerPerName) {
  PipeConnection client;
  EXPECT_EQ(NamedPipe::open(name_, security_, client), NamedPipe::E_NotFound);
  NamedPipe first, second;
  ASSERT_EQ(first.create(name_, security_), NamedPipe::E_None);
  // A failed create must leave the object usable: the same second one succeeds below, once first
  // has closed.
  EXPECT_EQ(second.create(name_, security_), NamedPipe::E_InUse);
  first.close();
  EXPECT_EQ(NamedPipe::open(name_, security_, client), NamedPipe::E_NotFound);
  EXPECT_EQ(second.create(name_, security_), NamedPipe::E_None);  // free again once closed
}

TEST_F(PipeTest, NamesThatCouldLeaveTheFolderAreRefused) {
  NamedPipe pipe;
  PipeConnection client;
  // The name becomes the name of a file in the pipe folder, so separators, a leading dot, blanks,
  // an empty name and an overlong one are all refused. Client and server must apply the same rule,
  // hence both calls.
  for (const char* name : {"", "../escape", "a/b", ".hidden", "spaced name", "back\\slash",
                           "x1234567890123456789012345678901234567890123456789012345678901234"}) {
    EXPECT_EQ(pipe.create(rtl::OUString::fromUtf8(name), security_), NamedPipe::E_Invalid) << name;
    EXPECT_EQ(NamedPipe::open(rtl::OUString::fromUtf8(name), security_, client), NamedPipe::E_Invalid) << name;
  }
}

TEST_F(PipeTest, ReadsAndWaitsEndOnTimeOrInterruption) {
  NamedPipe server;
  ASSERT_EQ(server.create(name_, security_), NamedPipe::E_None);
  PipeConnection client;
  // The open succeeds before accept is called, on this same thread: a created pipe already takes
  // connections and keeps them until they are accepted.
  ASSERT_EQ(NamedPipe::open(name_, security_, client), NamedPipe::E_None);
  PipeConnection accepted;
  ASSERT_EQ(server.accept(accepted), NamedPipe::E_None);
  char byte;
  auto start = Clock::now();
  EXPECT_EQ(accepted.read(&byte, 1, 200), -1);  // a client that sends nothing
  auto spent = Clock::now() - start;
  // The limits are loose on purpose of the 200 ms asked for: a timer may fire slightly early, and
  // a loaded machine may wake the thread late.
  EXPECT_GE(spent, 150ms);
  EXPECT_LT(spent, 3s);

  // An interruption ends a read without limit, and the accept waiting after it.
  std::atomic<sal_Int32> read{2};
  std::atomic<int> accepted2{-2};
  std::thread reader([&] { read = accepted.read(&byte, 1, -1); });
  // The pause makes it likely that the reader is already waiting inside read when the interruption
  // comes.
  std::this_thread::sleep_for(100ms);
  start = Clock::now();
  server.interrupt();
  reader.join();
  PipeConnection next;
  // This accept starts after the interruption, so interrupt must leave a lasting state and not
  // merely wake those who wait at that moment.
  accepted2 = server.accept(next);
  EXPECT_LT(Clock::now() - start, 2s);
  EXPECT_EQ(read, -1);
  EXPECT_EQ(accepted2, NamedPipe::E_Error);
}

#ifndef _WIN32

// The descriptor comes back through a parameter because ASSERT_EQ works only in functions
// returning void. copy adds no terminating zero; the zeroed address supplies it, provided the path
// is shorter than sun_path. The test paths have at most 55 characters.
void Bind(const std::string& path, int& fd) {
  fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
}

TEST_F(PipeTest, SocketOfAKilledServerIsTakenOver) {
  ASSERT_EQ(mkdir(folder_.c_str(), 0700), 0);
  std::string path = folder_ + "/" + name_.toUtf8();
  int dead;
  Bind(path, dead);
  listen(dead, 1);
  close(dead);  // as a killed process leaves it: the file stays, nobody answers
  NamedPipe server;
  // bind fails on an existing socket file whether or not a server is behind it, so create has to
  // find out whether anybody still answers before it replaces the file.
  ASSERT_EQ(server.create(name_, security_), NamedPipe::E_None);
  PipeConnection client;
  EXPECT_EQ(NamedPipe::open(name_, security_, client), NamedPipe::E_None);

  // A live one is not: its socket still answers.
  NamedPipe other;
  EXPECT_EQ(other.create(name_, security_), NamedPipe::E_InUse);
  // Nor is a file that is no socket.
  server.close();
  {
    // With the server closed its path is free, and a regular file can take it. create must report
    // an error and leave the file alone, since it may remove only dead sockets.
    int file = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    close(file);
  }
  EXPECT_EQ(other.create(name_, security_), NamedPipe::E_Error);
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(PipeTest, AStartThatHoldsTheLockIsBusyServing) {
  ASSERT_EQ(mkdir(folder_.c_str(), 0700), 0);
  // A flock belongs to the open file, not to the process, so this descriptor blocks the one create
  // opens even though both are in this process. Closing it frees the lock but leaves the file: the
  // lock counts, not the file's existence.
  int lock = ::open((folder_ + "/" + name_.toUtf8() + ".lock").c_str(), O_CREAT | O_RDWR, 0600);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  NamedPipe server;
  EXPECT_EQ(server.create(name_, security_), NamedPipe::E_InUse);
  close(lock);
  EXPECT_EQ(server.create(name_, security_), NamedPipe::E_None);
}

TEST_F(PipeTest, OnlyAFolderOfOurOwnServes) {
  struct Case {
    const char* name;
    void (*make)(const std::string& folder);
  } cases[] = {
      {"open to the group", [](const std::string& f) { mkdir(f.c_str(), 0750); }},
      {"open to everybody", [](const std::string& f) {
         mkdir(f.c_str(), 0700);
         // mkdir cuts its mode by the umask, for example 0777 to 0755 under 022, so chmod sets the
         // open mode exactly.
         chmod(f.c_str(), 0777);
       }},
      {"a link to a private folder", [](const std::string& f) {
         // The target would pass by itself; only the link in its place must cause the refusal.
         mkdir((f + "-real").c_str(), 0700);
         symlink((f + "-real").c_str(), f.c_str());
       }},
      {"a file", [](const std::string& f) { close(::open(f.c_str(), O_CREAT | O_WRONLY, 0600)); }},
      {"another user's", [](const std::string& f) {
         mkdir(f.c_str(), 0700);
         [[maybe_unused]] int changed = chown(f.c_str(), 12345, 12345);
       }},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(folder_);
    // remove_all deletes a link without following it, so the folder behind the link needs its own
    // removal.
    std::filesystem::remove_all(folder_ + "-real");
    c.make(folder_);
    NamedPipe server;
    PipeConnection client;
    EXPECT_EQ(server.create(name_, security_), NamedPipe::E_Error) << c.name;
    EXPECT_EQ(NamedPipe::open(name_, security_, client), NamedPipe::E_Error) << c.name;
  }
  std::filesystem::remove_all(folder_ + "-real");
  std::filesystem::remove_all(folder_);
  NamedPipe server;
  ASSERT_EQ(server.create(name_, security_), NamedPipe::E_None);  // made anew, private
  struct stat st {};
  ASSERT_EQ(lstat(folder_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(PipeTest, AnotherUsersConnectionsGetNoAnswer) {
  NamedPipe server;
  ASSERT_EQ(server.create(name_, security_), NamedPipe::E_None);
  // From here on the server counts our own uid as a stranger's.
  NamedPipe::setOwnUserForTesting(long(geteuid()) + 1);
  std::atomic<bool> acceptedAny{false};
  std::thread serving([&] {
    PipeConnection connection;
    if (server.accept(connection) == NamedPipe::E_None) acceptedAny = true;
  });
  // The client side refuses the server as well.
  PipeConnection refused;
  EXPECT_EQ(NamedPipe::open(name_, security_, refused), NamedPipe::E_Refused);

  // A raw connection, as a stranger's process would make it: closed unanswered.
  std::string path = folder_ + "/" + name_.toUtf8();
  int raw = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(connect(raw, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // MSG_NOSIGNAL keeps SIGPIPE from ending the test if the server has already closed. Whether the
  // bytes went out doesn't matter, so the result is ignored.
  [[maybe_unused]] ssize_t sent = send(raw, "-tofront\0", 9, MSG_NOSIGNAL);
  char byte;
  EXPECT_LE(recv(raw, &byte, 1, 0), 0);  // closed, or reset for the unread request
  close(raw);
  EXPECT_FALSE(acceptedAny);
  // The serving thread may still be waiting in accept, and without the interruption the join could
  // wait for ever.
  server.interrupt();
  serving.join();
  EXPECT_FALSE(acceptedAny);
}

TEST_F(PipeTest, CloseLeavesASocketThatIsNotOurs) {
  NamedPipe server;
  ASSERT_EQ(server.create(name_, security_), NamedPipe::E_None);
  std::string path = folder_ + "/" + name_.toUtf8();
  EXPECT_TRUE(std::filesystem::exists(path));
  // Somebody removed ours and another server took the name meanwhile.
  unlink(path.c_str());
  int other;
  // The new socket has the same path but is another file. A server that removed its socket by path
  // alone would delete it here. It needs no listen, since only the file's survival is checked.
  Bind(path, other);
  server.close();
  EXPECT_TRUE(std::filesystem::exists(path));
  close(other);
  unlink(path.c_str());
  NamedPipe again;
  ASSERT_EQ(again.create(name_, security_), NamedPipe::E_None);
  again.close();
  EXPECT_FALSE(std::filesystem::exists(path));  // ours goes with us, and its lock file too
  EXPECT_FALSE(std::filesystem::exists(path + ".lock"));
}

#endif

}  // namespace
