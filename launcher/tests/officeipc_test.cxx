// The single-instance pipe of this process over real Unix sockets, spoken to by raw clients:
// the bytes, the events and requests a message turns into, and what happens to clients that
// misbehave or arrive while the office stops.
#include "officefixture.hxx"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <future>

#include "acceptors.hxx"
#include "launcharguments.hxx"

#include <vos/security.hxx>

namespace desktop::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kReply = "InternalIPC::ProcessingDone";

// A client as another process would be one: a socket, bytes, and what comes back.
class RawClient {
 public:
  explicit RawClient(const std::string& path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() { close(fd_); }
  bool connected() const { return connected_; }
  void Send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += size_t(n);
    }
  }
  // What arrives until the server closes, or until `ms` pass; `closed` tells which.
  std::string Receive(int ms, bool* closed) {
    std::string text;
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    *closed = false;
    for (;;) {
      int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
      if (left <= 0) return text;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, left) <= 0) continue;
      char buffer[256];
      ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) {
        *closed = true;
        return text;
      }
      text.append(buffer, size_t(n));
    }
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

struct Answer {
  std::string reply;
  bool closed = false;
};

class PipeServerTest : public OfficeFixture {
 protected:
  std::string SocketPath() {
    OUString user;
    utl::Bootstrap::locateUserInstallation(user);
    return (root_ / "pipes").string() + "/SingleOfficeIPC_" + Utf8(pipeNameSuffix(user));
  }
  // Sends `bytes` from another thread while this one runs the main loop, and collects the
  // reply (the server closes after it).
  Answer Ask(const std::string& bytes, int ms = 5000) {
    auto answer = std::async(std::launch::async, [&] {
      RawClient client(SocketPath());
      Answer a;
      if (!client.connected()) return a;
      client.Send(bytes);
      a.reply = client.Receive(ms, &a.closed);
      return a;
    });
    Pump([&] { return answer.wait_for(0ms) == std::future_status::ready; }, ms + 1000);
    Answer a = answer.get();
    Pump();
    return a;
  }
};

TEST_F(PipeServerTest, RepliesWithTheExactBytesOnceTheRequestRan) {
  // What a launcher without arguments sends: the office comes to the front, here by opening
  // its default document since it has no window yet.
  Answer first = Ask(std::string(pipeRequestBytes({}).getStr()) + '\0');
  EXPECT_EQ(first.reply, kReply);
  EXPECT_TRUE(first.closed);
  EXPECT_TRUE(Traced("Desktop loadComponentFromURL private:factory/swriter _default 0 [] -> <Document 1> in <Frame 1>"))
      << Dump();
  office_->clearTrace();
  Answer again = Ask(std::string("-tofront") + '\0');
  EXPECT_EQ(again.reply, kReply);
  EXPECT_THAT(Trace("Window"), ElementsAre("Window 1 toFront"));
  EXPECT_THAT(Trace("Desktop loadComponentFromURL"), IsEmpty());
}

struct MessageCase {
  const char* name;
  std::string message;
  std::vector<std::string> lines;      // trace lines that must be there, in this order
  std::vector<std::string> forbidden;  // trace line beginnings that must not be there
  std::vector<std::string> acceptors;  // the accept strings started afterwards
  const char* box;                     // text in a dialog shown, or nullptr for none
};

class PipeMessageTest : public PipeServerTest, public ::testing::WithParamInterface<MessageCase> {};

const std::string kOpenArguments =
    "[Referer=private:OpenEvent, InteractionHandler=<InteractionHandler>, MacroExecutionMode=3, UpdateDocMode=2]";
const std::string kPrintArguments = "[Referer=private:OpenEvent, ReadOnly=true, OpenNewView=true, Hidden=true, Silent=true]";

TEST_P(PipeMessageTest, BecomesItsEventsAndItsRequest) {
  const MessageCase& c = GetParam();
  clearAcceptors();
  Answer answer = Ask(c.message + '\0');
  EXPECT_EQ(answer.reply, kReply);
  auto trace = office_->trace();
  size_t at = 0;
  for (const std::string& line : c.lines) {
    while (at < trace.size() && trace[at] != line) ++at;
    EXPECT_LT(at, trace.size()) << line << "\n" << Dump();
  }
  for (const std::string& prefix : c.forbidden) EXPECT_THAT(Trace(prefix), IsEmpty()) << prefix;
  std::vector<std::string> accepted;
  for (const OUString& a : acceptorStrings()) accepted.push_back(Utf8(a));
  EXPECT_EQ(accepted, c.acceptors);
  if (c.box) {
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_NE(dialogs_[0].find(c.box), std::string::npos) << dialogs_[0];
  } else {
    EXPECT_THAT(dialogs_, IsEmpty());
  }
  EXPECT_THAT(answers_.Shown(), IsEmpty());
  clearAcceptors();
}

INSTANTIATE_TEST_SUITE_P(
    Messages, PipeMessageTest,
    ::testing::Values(
        // A connection string opens an acceptor and nothing comes to the front.
        MessageCase{"accept", "-accept=socket,port=2002;urp|", {}, {"Desktop loadComponentFromURL", "Window"},
                    {"socket,port=2002;urp"}, nullptr},
        MessageCase{"accept, then unaccept", "-unaccept=pipe,name=a|-accept=pipe,name=a|", {},
                    {"Desktop loadComponentFromURL", "Window"}, {}, nullptr},
        MessageCase{"quickstart, whose help option is ignored", "-quickstart|-helpcalc|",
                    {"Quickstart initialize [true]"}, {"Help start"}, {}, nullptr},
        MessageCase{"help start page", "-helpcalc|", {"Help start vnd.ded.aved.help://scalc/start?Language=zh-CN&System=WIN"},
                    {}, {}, nullptr},
        MessageCase{"usage", "-help|", {}, {}, {}, "Usage: suitehost [options] [documents...]"},
        MessageCase{"a document, and no coming to the front for it",
                    "file:///docs/a.sxw|",
                    {"Desktop loadComponentFromURL file:///docs/a.sxw _default 0 " + kOpenArguments + " -> <Document 1> in <Frame 1>"},
                    {"Window"}, {}, nullptr},
        MessageCase{"a module's new document", "-calc|",
                    {"Desktop loadComponentFromURL private:factory/scalc _default 0 " + kOpenArguments + " -> <Document 1> in <Frame 1>"},
                    {}, {}, nullptr},
        MessageCase{"printing to a printer, which is set first",
                    "-pt|Office Printer|file:///docs/b.sxw|",
                    {"Desktop loadComponentFromURL file:///docs/b.sxw _blank 0 " + kPrintArguments + " -> <Document 1> in <Frame 1>",
                     "Document 1 setPrinter [Name=Office Printer]", "Document 1 print [Wait=true]", "Document 1 close true",
                     "Desktop terminate -> true"},
                    {}, {}, nullptr}),
    [](const ::testing::TestParamInfo<MessageCase>& info) {
      std::string name;
      for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(PipeServerTest, AnInvisibleOfficeOnlyPrintsForOthers) {
  LaunchArguments& own = commandLineArguments();
  own.SetBoolParam(LaunchArguments::FLAG_INVISIBLE, true);
  Answer answer = Ask(std::string("file:///docs/a.sxw|-writer|-p|file:///docs/b.sxw|") + '\0');
  own.SetBoolParam(LaunchArguments::FLAG_INVISIBLE, false);
  EXPECT_EQ(answer.reply, kReply);
  auto loads = Trace("Desktop loadComponentFromURL");
  ASSERT_EQ(loads.size(), 1u) << Dump();
  EXPECT_EQ(loads[0].rfind("Desktop loadComponentFromURL file:///docs/b.sxw _blank", 0), 0u) << loads[0];
  EXPECT_TRUE(Traced("Document 1 print [Wait=true]"));
}

TEST_F(PipeServerTest, OverlongOrUnfinishedMessagesAreDroppedAndClosed) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"over a megabyte without its end", std::string((1 << 20) + 1, 'x')},
      {"over a megabyte before its end", std::string((1 << 20) + 1, 'x') + '\0'},
      {"never finished", "file:///docs/a.sxw|"},
  };
  for (const Case& c : cases) {
    Answer answer = Ask(c.bytes, 4000);
    EXPECT_EQ(answer.reply, "") << c.name;
    EXPECT_TRUE(answer.closed) << c.name;
  }
  EXPECT_THAT(Trace("Desktop loadComponentFromURL"), IsEmpty());
  EXPECT_EQ(Ask(std::string("-tofront") + '\0').reply, kReply);  // and the next one is served
}

TEST_F(PipeServerTest, AStalledClientHoldsUpNobody) {
  RawClient stalled(SocketPath());
  ASSERT_TRUE(stalled.connected());
  stalled.Send("-tof");  // and then nothing more
  std::this_thread::sleep_for(100ms);
  // The pipe thread reads it without the IPC mutex: whoever asks about requests is answered
  // at once, not when the stalled client's 2 s are up (a loaded machine may take a while).
  auto start = Clock::now();
  EXPECT_FALSE(OfficeIPCThread::AreRequestsPending());
  OfficeIPCThread::RequestsCompleted(1);
  EXPECT_LT(Clock::now() - start, 1s);
  // The next client is served once the stalled one's time is up.
  start = Clock::now();
  EXPECT_EQ(Ask(std::string("-tofront") + '\0').reply, kReply);
  EXPECT_LT(Clock::now() - start, 4s);
  bool closed = false;
  EXPECT_EQ(stalled.Receive(1000, &closed), "");
  EXPECT_TRUE(closed);
}

TEST_F(PipeServerTest, StoppingIsPromptWithAStalledClient) {
  RawClient stalled(SocketPath());
  ASSERT_TRUE(stalled.connected());
  std::this_thread::sleep_for(100ms);
  auto start = Clock::now();
  stopInstancePipe();
  EXPECT_LT(Clock::now() - start, 1s);
  EXPECT_EQ(OfficeIPCThread::GetCurrent(), nullptr);
  bool closed = false;
  EXPECT_EQ(stalled.Receive(1000, &closed), "");
  EXPECT_TRUE(closed);
  EXPECT_FALSE(fs::exists(SocketPath()));  // the name is free for the next office
}

TEST_F(PipeServerTest, StoppingReleasesAnUnrunRequestWithoutAReply) {
  // The main loop never gets to the request.
  auto answer = std::async(std::launch::async, [&] {
    RawClient client(SocketPath());
    client.Send(std::string("file:///docs/a.sxw|") + '\0');
    Answer a;
    a.reply = client.Receive(5000, &a.closed);
    return a;
  });
  std::this_thread::sleep_for(300ms);
  auto start = Clock::now();
  stopInstancePipe();
  EXPECT_LT(Clock::now() - start, 1s);
  Answer a = answer.get();
  EXPECT_EQ(a.reply, "");  // the launcher that sent it reports the failure
  EXPECT_TRUE(a.closed);
  // Run later, without a pipe thread, the request opens nothing.
  Pump();
  EXPECT_THAT(Trace("Desktop loadComponentFromURL"), IsEmpty());
}

TEST_F(PipeServerTest, NoReplyOnceShutDownBegan) {
  OfficeIPCThread::MarkShuttingDown();
  Answer answer = Ask(std::string("-tofront") + '\0', 2000);
  EXPECT_EQ(answer.reply, "");
  EXPECT_TRUE(answer.closed);
  EXPECT_THAT(Trace("Desktop loadComponentFromURL"), IsEmpty());
}

TEST_F(PipeServerTest, AnotherUsersClientGetsNothing) {
  vos::NamedPipe::setOwnUserForTesting(long(geteuid()) + 1);
  Answer answer = Ask(std::string("file:///docs/a.sxw|-accept=socket,port=1|") + '\0', 2000);
  EXPECT_EQ(answer.reply, "");
  EXPECT_TRUE(answer.closed);
  EXPECT_THAT(Trace("Desktop"), IsEmpty());
  EXPECT_THAT(acceptorStrings(), IsEmpty());
}

TEST_F(PipeServerTest, TerminationWaitsForAHandOverToFinish) {
  vivu::uno::Reference<vivu::frame::XTerminateListener> controller(new OfficeIPCThreadController);
  vivu::uno::Reference<vivu::frame::XDesktop> desktop(office_->desktop(), vivu::uno::UNO_QUERY);
  desktop->addTerminateListener(controller);
  nulloffice::Behaviour held;
  held.holdDispatchResults = true;
  office_->setBehaviour(held);
  // A command whose result is still out: the hand-over is replied to, but not over.
  EXPECT_EQ(Ask(std::string(".uno:Open|") + '\0').reply, kReply);
  EXPECT_TRUE(OfficeIPCThread::AreRequestsPending());
  EXPECT_THROW(controller->queryTermination(vivu::lang::EventObject()), vivu::frame::TerminationVetoException);
  // Its result ends it, and with nothing open the office ends: the controller agrees now.
  office_->releaseDispatchResults();
  EXPECT_FALSE(OfficeIPCThread::AreRequestsPending());
  EXPECT_TRUE(Traced("Desktop terminate -> true")) << Dump();
  EXPECT_EQ(Ask(std::string("-tofront") + '\0', 2000).reply, "");  // and it serves nobody more
}

// Another listener that refuses the end (as the quickstarter does): the office runs on, and
// so does its pipe.
class Refuser : public cppu::WeakImplHelper<vivu::frame::XTerminateListener> {
 public:
  void queryTermination(const vivu::lang::EventObject&) override {
    throw vivu::frame::TerminationVetoException(OUString());
  }
  void notifyTermination(const vivu::lang::EventObject&) override {}
  void disposing(const vivu::lang::EventObject&) override {}
};

TEST_F(PipeServerTest, ALaterVetoKeepsThePipeServing) {
  vivu::uno::Reference<vivu::frame::XDesktop> desktop(office_->desktop(), vivu::uno::UNO_QUERY);
  desktop->addTerminateListener(new OfficeIPCThreadController);
  vivu::uno::Reference<vivu::frame::XTerminateListener> refuser(new Refuser);
  desktop->addTerminateListener(refuser);
  EXPECT_FALSE(desktop->terminate());
  EXPECT_EQ(Ask(std::string("-tofront") + '\0').reply, kReply);
  // Once the end is decided, nobody more is served.
  desktop->removeTerminateListener(refuser);
  EXPECT_TRUE(desktop->terminate());
  EXPECT_EQ(Ask(std::string("-tofront") + '\0', 2000).reply, "");
}

TEST_F(PipeServerTest, ControllerSaysWhatItIs) {
  rtl::Reference<OfficeIPCThreadController> controller(new OfficeIPCThreadController);
  EXPECT_EQ(Utf8(controller->getImplementationName()), "dez.ada.vivu.comp.OfficeIPCThreadController");
  EXPECT_FALSE(controller->supportsService(U("dez.ada.vivu.frame.XTerminateListener")));
  EXPECT_EQ(controller->getSupportedServiceNames().getLength(), 0);
}

class PipeStartTest : public OfficeFixture {
 protected:
  PipeStartTest() : OfficeFixture("Writer=true\n", false) {}
};

TEST_F(PipeStartTest, GivesUpWhenThePipeCanNeitherBeMadeNorOpened) {
  // Another start holds the lock beside the socket for good: this one cannot serve, and
  // finds nobody to hand over to.
  OUString user;
  utl::Bootstrap::locateUserInstallation(user);
  fs::create_directories(root_ / "pipes");
  fs::permissions(root_ / "pipes", fs::perms::owner_all);
  std::string lock = (root_ / "pipes").string() + "/SingleOfficeIPC_" + Utf8(pipeNameSuffix(user)) + ".lock";
  int fd = open(lock.c_str(), O_CREAT | O_RDWR, 0600);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  auto start = Clock::now();
  EXPECT_EQ(startInstancePipe(), PIPE_FAILED);
  EXPECT_LT(Clock::now() - start, 10s);
  close(fd);
  EXPECT_EQ(startInstancePipe(), PIPE_SERVING);
}

TEST_F(PipeStartTest, HandsOverToTheOfficeThatServesAndWaitsForTheWholeReply) {
  // The running office, played by the test: it takes the message and answers in two pieces.
  OUString user;
  utl::Bootstrap::locateUserInstallation(user);
  vos::NamedPipe office;
  ASSERT_EQ(office.create(OUString(u"SingleOfficeIPC_") + pipeNameSuffix(user), vos::Security()), vos::NamedPipe::E_None);
  std::string received;
  std::thread serving([&] {
    // A start first only knocks, to see whether anybody serves: that connection says nothing.
    vos::PipeConnection connection;
    while (received.empty() && office.accept(connection) == vos::NamedPipe::E_None) {
      char byte;
      while (connection.read(&byte, 1, 5000) == 1) {
        received += byte;
        if (byte == '\0') break;
      }
    }
    connection.write("InternalIPC::", 13, 1000);
    std::this_thread::sleep_for(100ms);
    connection.write("ProcessingDone", 14, 1000);
  });
  EXPECT_EQ(startInstancePipe(), PIPE_HANDED_OVER);
  serving.join();
  rtl::OString sent = pipeRequestBytes(processArguments());  // this test program's own
  EXPECT_EQ(received, std::string(sent.getStr(), size_t(sent.getLength())) + '\0');
  EXPECT_EQ(OfficeIPCThread::GetCurrent(), nullptr);
}

TEST_F(PipeStartTest, AnUnsafeFolderMeansNoPipe) {
  fs::create_directories(root_ / "pipes");
  fs::permissions(root_ / "pipes", fs::perms::all);
  auto start = Clock::now();
  EXPECT_EQ(startInstancePipe(), PIPE_FAILED);
  EXPECT_LT(Clock::now() - start, 1s);
}

}  // namespace
}  // namespace desktop::testing
