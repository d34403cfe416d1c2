// The update client's worker in this process against the local update server: the exchange,
// hostile replies, time limits, and the check of the downloaded updater before it runs.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "update_checker.h"
#include "update_fixture.h"
#include "updater_file.h"
#include "updater_trust.h"

using namespace netupdate_test;
using netupdate::TimeLimits;
using netupdate::UpgradeRequest;

namespace {

std::string Body(const std::string& fixture) { return "\"body\": " + JsonString(UpdatersUnix(fixture)); }

struct Outcome {
  int exitCode = -1;
  std::vector<std::string> requests;
  std::vector<std::wstring> files;  // what the program folder holds afterwards
  DWORD elapsedMs = 0;
};

class UpdateClient : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Server().running()); }

  UpgradeRequest Request(const std::wstring& pinFile = Updaters(L"publisher.pin")) {
    UpgradeRequest request;
    request.exeDir = wintest::ToAnsi(inst.programDir);
    request.arg = "C:\\a b";
    request.configDir = wintest::ToAnsi(inst.configDir);
    request.pinFile = pinFile;
    return request;
  }

  Outcome Run(const std::string& script, std::int32_t code, const UpgradeRequest& request,
              std::uint16_t port = 0) {
    Server().Script(script);
    inst.WriteConfig("127.0.0.1", port ? port : Server().port(), code);
    Outcome outcome;
    DWORD start = GetTickCount();
    outcome.exitCode = netupdate::RunUpgrade(request);
    outcome.elapsedMs = GetTickCount() - start;
    outcome.requests = Server().Requests();
    outcome.files = Listing(inst.programDir);
    return outcome;
  }

  // Empties the program folder and forgets the last updater's record, between cases. False
  // when the folder cannot be emptied.
  bool Reset() {
    // The updater of the case before has written its record but may not have ended yet, and
    // a running program cannot be deleted or replaced. Its file goes once it has ended, which
    // on a busy machine can take seconds; until then the next case could not install its own.
    for (int tries = 0; tries < 400 && !Listing(inst.programDir).empty(); ++tries) {
      for (const std::wstring& name : Listing(inst.programDir)) DeleteFileW((inst.programDir + L"\\" + name).c_str());
      if (!Listing(inst.programDir).empty()) Sleep(50);
    }
    DeleteFileW(inst.recordFile.c_str());
    return Listing(inst.programDir).empty();
  }

  Installation inst;
};

const std::vector<std::wstring> kStarted = {L"Stepvane.exe"};
const std::vector<std::wstring> kNothing = {};

TEST_F(UpdateClient, ExchangeTable) {
  struct Case {
    const char* name;
    std::string script;
    std::int32_t code;
    std::vector<std::string> requests;
    int exitCode;  // -1: either; Wine reports a reset as an orderly close
    bool started;
  } cases[] = {
      {"newer", "\"reply\": \"313\\n\", " + Body("signed.exe"), 312, {"check 312\n", "get 313\n"}, 0, true},
      {"same", "\"reply\": \"312\\n\", " + Body("signed.exe"), 312, {"check 312\n"}, 0, false},
      {"lower", "\"reply\": \"311\\n\", " + Body("signed.exe"), 312, {"check 312\n"}, 0, false},
      {"garbage", "\"reply\": \"abc\\n\", " + Body("signed.exe"), 312, {"check 312\n"}, 0, false},
      {"minus one is newer than any non-negative code", "\"reply\": \"-1\\n\", " + Body("signed.exe"), 5,
       {"check 5\n", "get -1\n"}, 0, true},
      {"a negative local code", "\"reply\": \"7\\n\", " + Body("signed.exe"), -3, {"check -3\n"}, 0, false},
      {"closed without a line", "\"reply\": null, " + Body("signed.exe"), 312, {"check 312\n"}, 0, false},
      {"a line ended by the close", "\"reply\": \"313\", " + Body("signed.exe"), 312,
       {"check 312\n", "get 313\n"}, 0, true},
      {"only the first line counts", "\"reply\": \"313 later\\n999\\n\", " + Body("signed.exe"), 312,
       {"check 312\n", "get 313\n"}, 0, true},
      {"reply and words one byte at a time", "\"reply\": \"313\\n\", \"trickle\": true, " + Body("signed.exe"), 312,
       {"check 312\n", "get 313\n"}, 0, true},
      {"digits beyond 32 bits wrap", "\"reply\": \"4294967609\\n\", " + Body("signed.exe"), 312,
       {"check 312\n", "get 313\n"}, 0, true},
      {"a line without end is refused", "\"reply\": \"" + std::string(5000, '9') + "\"", 312, {"check 312\n"}, 1,
       false},
      {"short words", "\"reply\": \"313\\n\", \"words\": \"\\u0001\\u0000\\u0000\"", 312,
       {"check 312\n", "get 313\n"}, 1, false},
      {"no words", "\"reply\": \"313\\n\", \"words\": \"\"", 312, {"check 312\n", "get 313\n"}, 1, false},
      {"a body cut by a reset", "\"reply\": \"313\\n\", \"body_mode\": \"reset\", " + Body("signed.exe"), 312,
       {"check 312\n", "get 313\n"}, -1, false},
      {"an empty body is no updater", "\"reply\": \"313\\n\"", 312, {"check 312\n", "get 313\n"}, 0, false},
      {"a slow body arrives whole", "\"reply\": \"313\\n\", \"body_mode\": \"slow\", " + Body("signed.exe"), 312,
       {"check 312\n", "get 313\n"}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Reset()) << "an updater of the case before is still running";
    Outcome outcome = Run(c.script, c.code, Request());
    if (c.exitCode >= 0) EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_EQ(outcome.requests, c.requests);
    EXPECT_EQ(outcome.files, c.started ? kStarted : kNothing);
    if (c.started) {
      auto record = inst.Record();
      ASSERT_EQ(record.size(), 3u);
      EXPECT_EQ(record[0], "Stepvane.exe \"C:\\a b\" \"" + wintest::ToAnsi(inst.configDir) + "\"");
    }
  }
}

// Folders as callers pass them: with spaces, a trailing backslash, a character whose second
// byte is a backslash in the code page, and as file URLs.
TEST_F(UpdateClient, CommandLineOfTheStartedUpdater) {
  const std::string lead5c = "\x81\x5c";  // one two-byte character ending in the byte "\"
  struct Case {
    const char* name;
    std::string arg;
    std::string expectedArg;  // as the updater's C runtime reads it
    std::string quotedArg;    // as it stands on the command line
  } cases[] = {
      {"a folder with a space", "C:\\a b", "C:\\a b", "\"C:\\a b\""},
      {"a trailing backslash", "C:\\a b\\", "C:\\a b\\", "\"C:\\a b\\\\\""},
      {"a quote", "C:\\a\"b", "C:\\a\"b", "\"C:\\a\\\"b\""},
      {"a two-byte character last", "C:\\" + lead5c, "C:\\" + lead5c, "\"C:\\" + lead5c + "\""},
      {"a file URL", "file:///C:/a b/", "C:\\a b\\", "\"C:\\a b\\\\\""},
      {"a long argument", "C:\\" + std::string(300, 'x'), "C:\\" + std::string(300, 'x'),
       "\"C:\\" + std::string(300, 'x') + "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Reset()) << "an updater of the case before is still running";
    UpgradeRequest request = Request();
    request.arg = c.arg;
    Outcome outcome = Run("\"reply\": \"313\\n\", " + Body("signed.exe"), 312, request);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.files, kStarted);
    auto record = inst.Record();
    ASSERT_EQ(record.size(), 3u);
    std::string configDir = wintest::ToAnsi(inst.configDir);
    EXPECT_EQ(record[0], "Stepvane.exe " + c.quotedArg + " \"" + configDir + "\"");
    EXPECT_EQ(record[1], c.expectedArg);
    EXPECT_EQ(record[2], configDir);
  }
}

TEST_F(UpdateClient, FileUrlsForTheFolders) {
  std::string programDir = wintest::ToAnsi(inst.programDir);
  std::string configDir = wintest::ToAnsi(inst.configDir);
  auto url = [](std::string path) {
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
    return "file:///" + path;
  };
  UpgradeRequest request = Request();
  request.exeDir = url(programDir);
  request.configDir = url(configDir);
  // The configuration is only found when the URL is converted: else the port would be 0.
  Outcome outcome = Run("\"reply\": \"313\\n\", " + Body("signed.exe"), 312, request);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.files, kStarted);
  auto record = inst.Record();
  ASSERT_EQ(record.size(), 3u);
  EXPECT_EQ(record[2], configDir);
}

TEST_F(UpdateClient, UnreachableServerEndsWithOne) {
  Outcome outcome = Run("", 312, Request(), ClosedPort());
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_TRUE(outcome.requests.empty());
}

TEST_F(UpdateClient, MissingProgramFolderDownloadsNothing) {
  UpgradeRequest request = Request();
  request.exeDir = wintest::ToAnsi(inst.scratch.Make(L"nowhere"));
  Outcome outcome = Run("\"reply\": \"313\\n\", " + Body("signed.exe"), 312, request);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.requests, (std::vector<std::string>{"check 312\n", "get 313\n"}));
  EXPECT_FALSE(wintest::Exists(inst.scratch.Make(L"nowhere")));
}

TEST_F(UpdateClient, MissingConfigurationStillConnectsAndFails) {
  // No file: host "" and port 0, which cannot be reached.
  UpgradeRequest request = Request();
  request.configDir = wintest::ToAnsi(inst.scratch.Make(L"nowhere"));
  EXPECT_EQ(netupdate::RunUpgrade(request), 1);
}

TEST_F(UpdateClient, TimeLimits) {
  TimeLimits quick;
  quick.connectMs = 1000;
  quick.idleMs = 1000;
  struct Case {
    const char* name;
    std::string script;
    bool stalledConnect;
  } cases[] = {
      {"a connect that is never answered", "", true},
      {"a reply line that never comes", "\"hold\": true", false},
      {"a body that stops", "\"reply\": \"313\\n\", \"body_mode\": \"idle\", " + Body("signed.exe"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UpgradeRequest request = Request();
    request.limits = quick;
    Outcome outcome = Run(c.script, 312, request, c.stalledConnect ? Server().stalledPort() : 0);
    Server().Release();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.files, kNothing);
    // It did wait, for about the limit and not much longer.
    EXPECT_GE(outcome.elapsedMs, 900u);
    EXPECT_LT(outcome.elapsedMs, 8000u);
  }
}

TEST_F(UpdateClient, HugeDownloadIsCutOffAndRemoved) {
  UpgradeRequest request = Request();
  request.limits.maxDownload = 1 << 20;
  Outcome outcome = Run("\"reply\": \"313\\n\", \"body_mode\": \"huge\", \"body_size\": 3145728", 312, request);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.files, kNothing);
}

// Only the updater that the pinned publisher signed is started; whatever else arrives is
// deleted unstarted. Under Wine the platform does not judge chain trust, so the pin alone
// refuses a self-signed program and one signed by another key of the same CA.
TEST_F(UpdateClient, VerificationTable) {
  struct Case {
    const char* name;
    std::string body;
    std::wstring pins;
    bool started;
  } cases[] = {
      {"the pinned publisher", "signed.exe", Updaters(L"publisher.pin"), true},
      {"unsigned", "unsigned.exe", Updaters(L"publisher.pin"), false},
      {"one byte changed", "changed.exe", Updaters(L"publisher.pin"), false},
      {"truncated", "truncated.exe", Updaters(L"publisher.pin"), false},
      {"bytes appended", "appended.exe", Updaters(L"publisher.pin"), false},
      {"self-signed", "selfsigned.exe", Updaters(L"publisher.pin"), false},
      {"another key under the same CA", "otherkey.exe", Updaters(L"publisher.pin"), false},
      {"only the CA's key pinned", "signed.exe", Updaters(L"ca.pin"), false},
      {"an empty pin file", "signed.exe", Updaters(L"empty.pin"), false},
      {"no pin file", "signed.exe", Updaters(L"missing.pin"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Reset()) << "an updater of the case before is still running";
    Outcome outcome = Run("\"reply\": \"313\\n\", " + Body(c.body), 312, Request(c.pins));
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.requests.size(), 2u);
    EXPECT_EQ(outcome.files, c.started ? kStarted : kNothing);
    if (c.started) {
      EXPECT_EQ(inst.Record().size(), 3u);
    } else {
      Sleep(300);
      EXPECT_FALSE(wintest::Exists(inst.recordFile));
    }
  }
}

// The client's failures as the worker sees them: which kind, and the socket's own error.
TEST(TcpClient, ConnectFailures) {
  struct Case {
    const char* name;
    std::string host;
    std::uint16_t port;
    int kind;
    int error;
  } cases[] = {
      {"nothing listens", "127.0.0.1", ClosedPort(), netupdate::INetException::kSocket, WSAECONNREFUSED},
      {"a name that does not resolve", "no-such-host.invalid", 5050, netupdate::INetException::kHostNotResolved, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    netupdate::TcpClient client;
    try {
      client.Connect(c.host, c.port);
      ADD_FAILURE() << "connected";
    } catch (const netupdate::INetException& e) {
      EXPECT_EQ(e.kind, c.kind);
      EXPECT_EQ(e.error, c.error);
    }
    EXPECT_FALSE(client.connected());
  }
}

// The bytes after the words reach the output whole, in order and in full pieces (the last one
// shorter), though they are written on another thread while the next ones arrive; an output
// that fails stops the transfer with its own error, and no piece follows the one it refused.
TEST(SocketStream, ReceiveAllHandsOverWholePiecesInOrder) {
  ASSERT_TRUE(Server().running());
  const std::size_t piece = netupdate::SocketStream::kReceiveSize;
  std::string body(netupdate::SocketStream::kReceiveBuffers * piece + 1234, '\0');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7 % 251);
  const std::wstring bodyFile = Updaters(L"pieces-" + std::to_wstring(GetCurrentProcessId()) + L".bin");
  wintest::WriteFile(bodyFile, body);
  Server().Script(Body(wintest::ToAnsi(bodyFile.substr(bodyFile.find_last_of(L'\\') + 1))));
  auto fetch = [](const std::function<void(const char*, std::size_t)>& output) {
    netupdate::TcpClient client;
    client.Connect("127.0.0.1", Server().port());
    netupdate::SocketStream stream(client);
    stream.Send("get 1", '\n');
    char word[4];
    stream.ReceiveWord(word);
    stream.ReceiveWord(word);
    stream.ReceiveAll(output);
  };

  std::string got;
  std::vector<std::size_t> sizes;
  fetch([&](const char* data, std::size_t size) {
    got.append(data, size);
    sizes.push_back(size);
  });
  EXPECT_TRUE(got == body) << got.size() << " bytes came of " << body.size();
  std::vector<std::size_t> expected(netupdate::SocketStream::kReceiveBuffers, piece);
  expected.push_back(1234);
  EXPECT_EQ(sizes, expected);

  int calls = 0;
  EXPECT_THROW(fetch([&](const char*, std::size_t) {
                 if (++calls == 2) throw std::runtime_error("the disk is full");
               }),
               std::runtime_error);
  EXPECT_EQ(calls, 2);
  DeleteFileW(bodyFile.c_str());
}

// What the platform alone makes of each fixture, and that the key found is the signer's own.
TEST(UpdaterTrust, SignerKeys) {
  auto keyOf = [](const std::wstring& path, netupdate::KeyPin& key) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    bool found = netupdate::SignerKeyOf(file, path, key);
    CloseHandle(file);
    return found;
  };
  netupdate::KeyPin key{}, other{};
  for (const wchar_t* bad : {L"unsigned.exe", L"changed.exe", L"truncated.exe", L"appended.exe"}) {
    SCOPED_TRACE(wintest::ToAnsi(bad));
    EXPECT_FALSE(keyOf(Updaters(bad), key));
  }
  ASSERT_TRUE(keyOf(Updaters(L"signed.exe"), key));
  EXPECT_EQ(netupdate::LoadPins(Updaters(L"publisher.pin")), std::vector<netupdate::KeyPin>{key});
  ASSERT_TRUE(keyOf(Updaters(L"otherkey.exe"), other));
  EXPECT_NE(key, other);
}

// The downloaded file while it is checked: nobody may change, replace or delete it, and it
// only keeps a name once it has been renamed as the checked updater.
TEST(DownloadedUpdater, HeldWhileChecked) {
  wintest::ScratchFolder scratch;
  std::wstring finalPath = scratch.path() + L"\\Stepvane.exe";
  std::wstring path;
  {
    auto updater = netupdate::DownloadedUpdater::Create(scratch.path());
    ASSERT_TRUE(updater);
    path = updater->path();
    updater->Write("MZ checked bytes", 16);
    ASSERT_TRUE(updater->Seal());

    HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    EXPECT_FALSE(DeleteFileW(path.c_str()));
    EXPECT_FALSE(MoveFileW(path.c_str(), (scratch.path() + L"\\moved.exe").c_str()));

    wintest::WriteFile(finalPath, "an earlier updater");
    ASSERT_TRUE(updater->RenameTo(finalPath));
  }
  EXPECT_FALSE(wintest::Exists(path));
  EXPECT_EQ(ReadBytes(finalPath), "MZ checked bytes");
  EXPECT_EQ(Listing(scratch.path()), std::vector<std::wstring>{L"Stepvane.exe"});

  // Refused or never sealed: the temporary file goes.
  {
    auto updater = netupdate::DownloadedUpdater::Create(scratch.path());
    ASSERT_TRUE(updater);
    updater->Write("x", 1);
    ASSERT_TRUE(updater->Seal());
  }
  {
    auto updater = netupdate::DownloadedUpdater::Create(scratch.path());
    ASSERT_TRUE(updater);
    updater->Write("x", 1);
  }
  EXPECT_EQ(Listing(scratch.path()), std::vector<std::wstring>{L"Stepvane.exe"});

  // An updater still running holds its name: the new one is not renamed and goes.
  HANDLE running = CreateFileW(finalPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(running, INVALID_HANDLE_VALUE);
  {
    auto updater = netupdate::DownloadedUpdater::Create(scratch.path());
    ASSERT_TRUE(updater);
    updater->Write("new", 3);
    ASSERT_TRUE(updater->Seal());
    EXPECT_FALSE(updater->RenameTo(finalPath));
  }
  CloseHandle(running);
  EXPECT_EQ(ReadBytes(finalPath), "MZ checked bytes");
  EXPECT_EQ(Listing(scratch.path()), std::vector<std::wstring>{L"Stepvane.exe"});
}

// Two workers at once each download to a file of their own.
TEST(DownloadedUpdater, TwoAtOnceDoNotShare) {
  wintest::ScratchFolder scratch;
  auto first = netupdate::DownloadedUpdater::Create(scratch.path());
  auto second = netupdate::DownloadedUpdater::Create(scratch.path());
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->path(), second->path());
}

}  // namespace
