// The Java problem handler over requests with abort and retry continuations, the boxes
// answered by a script, the Java options in the user's configuration, and "jvmsetup.exe" as
// a real program (a shell script) in a scratch program folder.
#include "officefixture.hxx"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include <cppuhelper/implbase.hxx>
#include <svtools/javaoptions.hxx>

#include "launchercontext.hxx"

namespace desktop::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks how a Java problem is answered: a request carries the exception and the ways out to a
// handler taken from the launcher's context, scripted answers stand for the user, and the
// continuation selected writes its word to a list. The set-up program is a shell script that
// appends to a marker file, so its runs can be read back afterwards. The continuations only borrow
// the list, so the vector has to outlive them.
class Abort : public cppu::WeakImplHelper<vivu::task::XInteractionAbort> {
 public:
  explicit Abort(std::vector<std::string>* chosen) : chosen_(chosen) {}
  void select() override { chosen_->push_back("abort"); }

 private:
  std::vector<std::string>* chosen_;
};

class Retry : public cppu::WeakImplHelper<vivu::task::XInteractionRetry> {
 public:
  explicit Retry(std::vector<std::string>* chosen) : chosen_(chosen) {}
  void select() override { chosen_->push_back("retry"); }

 private:
  std::vector<std::string>* chosen_;
};

class Request : public cppu::WeakImplHelper<vivu::task::XInteractionRequest> {
 public:
  Request(const vivu::uno::Any& problem, const vivu::uno::Sequence<vivu::uno::Reference<vivu::task::XInteractionContinuation>>& ways)
      : problem_(problem), ways_(ways) {}
  vivu::uno::Any getRequest() override { return problem_; }
  vivu::uno::Sequence<vivu::uno::Reference<vivu::task::XInteractionContinuation>> getContinuations() override { return ways_; }

 private:
  vivu::uno::Any problem_;
  vivu::uno::Sequence<vivu::uno::Reference<vivu::task::XInteractionContinuation>> ways_;
};

class JavaHandlerTest : public OfficeFixture {
 protected:
  JavaHandlerTest() : OfficeFixture("Writer=true\n", false) {}
  void SetUp() override {
    OfficeFixture::SetUp();
    UseProgramFolder();
    marker_ = root_ / "jvmsetup.txt";
  }
  // A set-up program that notes its start and its arguments, and takes `seconds`.
  void SetUpProgram(const std::string& seconds = "0") {
    const fs::path program = root_ / "program" / "jvmsetup.exe";
    // The temporary stream is closed at the end of this statement, so the script is complete
    // before it can be run. Its lines are appended, so several runs add up: a run with one empty
    // argument writes "start 1:" and, after the sleep, "end".
    std::ofstream(program) << "#!/bin/sh\necho \"start $#:$1\" >> '" << marker_.string() << "'\nsleep " << seconds
                           << "\necho end >> '" << marker_.string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
  }
  // Gives the marker's lines in the order written; a marker that does not exist yet reads as no
  // runs, since the loop ends at its first read.
  std::vector<std::string> Runs() {
    std::vector<std::string> lines;
    std::ifstream in(marker_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The context is a local with no previous context behind it, so the returned reference is what
  // keeps the handler alive.
  vivu::uno::Reference<vivu::task::XInteractionHandler> Handler() {
    LauncherContext context{vivu::uno::Reference<vivu::uno::XCurrentContext>()};
    vivu::uno::Reference<vivu::task::XInteractionHandler> handler;
    context.getValueByName(U("java-vm.interaction-handler")) >>= handler;
    return handler;
  }
  fs::path marker_;
};

TEST_F(JavaHandlerTest, EachProblemItsBoxAndWhatFollows) {
  enum Ways { AbortAndRetry, OnlyAbort, None };
  struct Case {
    const char* name;
    vivu::uno::Any problem;
    Ways ways;
    bool program;  // jvmsetup.exe is there
    short answer;
    std::vector<std::string> boxes;  // the titles of the boxes shown, each with ": "
    std::vector<std::string> chosen;
    size_t setups;
  } cases[] = {
      {"not configured, OK", vivu::uno::Any(vivu::java::JavaNotConfiguredException(U("x"))), AbortAndRetry, true, RET_OK,
       {"No Java Runtime: "}, {"retry"}, 1},
      {"not configured, Cancel", vivu::uno::Any(vivu::java::JavaNotConfiguredException(U("x"))), AbortAndRetry, true, RET_CANCEL,
       {"No Java Runtime: "}, {"abort"}, 0},
      {"switched off, OK", vivu::uno::Any(vivu::java::JavaDisabledException(U("x"))), AbortAndRetry, true, RET_OK,
       {"Java Switched Off: "}, {"retry"}, 0},
      {"the runtime is gone, OK", vivu::uno::Any(vivu::java::MissingJavaRuntimeException(U("x"), {}, U("file:///opt/jre%201"))),
       AbortAndRetry, true, RET_OK, {"Java Runtime Missing: "}, {"retry"}, 1},
      {"the virtual machine fails, OK", vivu::uno::Any(vivu::java::JavaVMCreationFailureException(U("x"))), AbortAndRetry, true,
       RET_OK, {"Java Failed to Start: "}, {"retry"}, 1},
      {"no set-up program", vivu::uno::Any(vivu::java::JavaNotConfiguredException(U("x"))), AbortAndRetry, false, RET_OK,
       {"No Java Runtime: ", "Java Setup: "}, {"abort"}, 0},
      {"set up, but no retry offered", vivu::uno::Any(vivu::java::JavaVMCreationFailureException(U("x"))), OnlyAbort, true, RET_OK,
       {"Java Failed to Start: ", ": "}, {"abort"}, 1},
      {"no continuations at all", vivu::uno::Any(vivu::java::JavaDisabledException(U("x"))), None, true, RET_OK,
       {"Java Switched Off: "}, {}, 0},
      {"another problem", vivu::uno::Any(vivu::io::IOException(U("x"))), AbortAndRetry, true, RET_OK, {}, {"abort"}, 0},
      {"the base of the Java problems is none of them", vivu::uno::Any(vivu::java::JavaInitializationException(U("x"))),
       AbortAndRetry, true, RET_OK, {}, {"abort"}, 0},
  };
  for (const Case& c : cases) {
    // The stream truncates the file, so each case starts with Java switched off, whatever the case
    // before it left; the last check of the loop then shows whether this case switched it on.
    std::ofstream(root_ / "user" / "user" / "registry" / "office.ini") << "[org.zudidedire.Office.Java/VirtualMachine]\nEnable=false\n";
    utl::ConfigurationStore::get().reload();
    // Removing a file that is not there is no error, so the first case passes here too. The script
    // goes as well, or the case without a set-up program would find the one left by the case
    // before.
    fs::remove(marker_);
    fs::remove(root_ / "program" / "jvmsetup.exe");
    if (c.program) SetUpProgram();
    std::vector<std::string> chosen;
    vivu::uno::Sequence<vivu::uno::Reference<vivu::task::XInteractionContinuation>> ways;
    if (c.ways == AbortAndRetry) ways = {new Abort(&chosen), new Retry(&chosen)};
    if (c.ways == OnlyAbort) ways = {new Abort(&chosen)};
    // The boxes of earlier cases stay in the list, so this case's own begin at this index.
    size_t before = answers_.Shown().size();
    answers_.Push(c.answer);
    Handler()->handle(new Request(c.problem, ways));
    EXPECT_EQ(chosen, c.chosen) << c.name;
    std::vector<BoxRequest> shown = answers_.Shown();
    std::vector<std::string> boxes;
    for (size_t i = before; i < shown.size(); ++i) {
      std::string message = Utf8(shown[i].message);
      boxes.push_back(Utf8(shown[i].title) + ": ");
      // The first box has to name the missing runtime's place in readable form: the "%20" of the
      // URL comes out as a space, and the text's placeholder is filled in.
      if (c.problem.has<vivu::java::MissingJavaRuntimeException>() && i == before) {
        EXPECT_NE(message.find("/opt/jre 1"), std::string::npos) << message;  // the place as a system path
        EXPECT_EQ(message.find("%s"), std::string::npos) << message;
      }
    }
    // A box without a title of its own shows the application's name.
    std::vector<std::string> expected = c.boxes;
    for (std::string& box : expected) {
      if (box == ": ") box = Utf8(Application::GetDisplayName()) + ": ";
    }
    EXPECT_EQ(boxes, expected) << c.name;
    size_t setups = 0;
    for (const std::string& line : Runs()) setups += line.rfind("start", 0) == 0;
    EXPECT_EQ(setups, c.setups) << c.name;
    if (c.setups) EXPECT_EQ(Runs().front(), "start 1:") << c.name;  // one argument, empty
    if (c.setups) EXPECT_EQ(Runs().back(), "end") << c.name;          // it was waited for
    utl::ConfigurationStore::get().reload();
    // The option is on afterwards in one case alone, switched off and answered with OK. Running
    // the set-up program does not turn it on. The reload before this makes the check see what was
    // written to the files.
    EXPECT_EQ(JavaOptions().IsEnabled(), c.problem.has<vivu::java::JavaDisabledException>() && c.answer == RET_OK) << c.name;
  }
}

TEST_F(JavaHandlerTest, TheContextAnswersItsNameAndPassesTheRest) {
  class Previous : public cppu::WeakImplHelper<vivu::uno::XCurrentContext> {
   public:
    vivu::uno::Any getValueByName(const OUString& name) override { return vivu::uno::Any(OUString(u"previous:") + name); }
  };
  LauncherContext wrapping{vivu::uno::Reference<vivu::uno::XCurrentContext>(new Previous)};
  vivu::uno::Reference<vivu::task::XInteractionHandler> first, second;
  wrapping.getValueByName(U("java-vm.interaction-handler")) >>= first;
  wrapping.getValueByName(U("java-vm.interaction-handler")) >>= second;
  EXPECT_TRUE(first.is());
  EXPECT_NE(first.get(), second.get());  // a new handler for each request
  // The prefix shows that the question reached the previous context. Names are compared with their
  // case, so this spelling is passed on while the lower-case one is answered here.
  EXPECT_EQ(Utf8(wrapping.getValueByName(U("Java-VM.interaction-handler")).get<OUString>()), "previous:Java-VM.interaction-handler");
  // With no previous context, an unknown name gives an empty Any instead of failing.
  LauncherContext alone{vivu::uno::Reference<vivu::uno::XCurrentContext>()};
  EXPECT_FALSE(alone.getValueByName(U("anything")).hasValue());
}

TEST_F(JavaHandlerTest, TheSetUpRunsWithoutTheSolarMutexAndOneAtATime) {
  SetUpProgram("0.4");
  // Two office threads, each holding the solar mutex twice, meet a Java problem at once.
  std::atomic<int> done{0};
  // Sized before the threads start, so each thread writes an element of its own without a lock;
  // the values are read after the joins.
  std::vector<unsigned long> heldAfter(2);
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i) {
    threads.emplace_back([&, i] {
      Application::GetSolarMutex().acquire();
      Application::GetSolarMutex().acquire();
      runJavaSetup(OUString());
      // Gives up the mutex completely and returns how often this thread held it, so 2 means that
      // both acquires were restored after the set-up.
      heldAfter[size_t(i)] = Application::ReleaseSolarMutex();
      ++done;
    });
  }
  // Meanwhile this thread takes the solar mutex, as the main loop would for its events.
  bool tookIt = false;
  // Waits for at most 500 rounds of 10 ms and ends sooner once both threads are done.
  for (int waited = 0; waited < 5000 && done < 2; waited += 10) {
    // A last line of "start" means the script is still sleeping, which is when the mutex has to be
    // free. tryToAcquire stands last, so it is called just in that state and a success is matched
    // by the release. The marker only grows here, so the second reading cannot be empty when the
    // first was not.
    if (!Runs().empty() && Runs().back().rfind("start", 0) == 0 && Application::GetSolarMutex().tryToAcquire()) {
      tookIt = true;
      Application::GetSolarMutex().release();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (std::thread& t : threads) t.join();
  EXPECT_TRUE(tookIt);
  EXPECT_THAT(heldAfter, ElementsAre(2u, 2u));  // taken back as often as each thread held it
  EXPECT_THAT(Runs(), ElementsAre("start 1:", "end", "start 1:", "end"));  // never two at once
}

}  // namespace
}  // namespace desktop::testing
