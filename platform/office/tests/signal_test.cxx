// The signal chain: terminate signals on a normal thread, crashes on an alternate stack.
#include <vos/signal.hxx>
#include <vos/thread.hxx>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using vos::SignalHandler;
using namespace std::chrono_literals;

namespace {

// Notes its name at each call and returns a fixed verdict, so a test can read the order of the
// chain from the list. Constructing a handler puts it on the chain and destroying it takes it off.
// The list isn't owned and must outlive the handler.
class Recording : public SignalHandler {
 public:
  Recording(const char* name, Action verdict, std::vector<std::string>* calls)
      : name_(name), verdict_(verdict), calls_(calls) {}
  Action signal(SignalInfo*) override {
    calls_->push_back(name_);
    return verdict_;
  }

 private:
  const char* name_;
  Action verdict_;
  std::vector<std::string>* calls_;
};

// Being volatile, the pointer must be loaded at run time, so the compiler can't see that it is
// null and drop the write as undefined.
int* volatile nowhere = nullptr;
// The barrier keeps the compiler from dropping stores the signal handler will read.
[[gnu::noinline]] void WriteThroughNull() {
  asm volatile("" ::: "memory");
  *nowhere = 1;
}

// Ends the process with 42 when a SIGSEGV reached it on the alternate stack.
struct ExitOnCrash : SignalHandler {
  Action signal(SignalInfo* info) override {
    if (info->Signal != SIGNAL_SYSTEM || info->SystemSignal != SIGSEGV) _exit(44);
    // With a null first argument sigaltstack only reports the current state. SS_ONSTACK is set
    // while the caller runs on the alternate stack; 43 thus means the normal stack and 44 the
    // wrong signal. _exit is used because exit isn't allowed in a signal handler.
    stack_t stack{};
    sigaltstack(nullptr, &stack);
    _exit(stack.ss_flags & SS_ONSTACK ? 42 : 43);
  }
};

class SignalTest : public ::testing::Test {
 protected:
  // In this style a death test starts the program anew for its child. A plain fork would copy only
  // the calling thread and lose any others the process has.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

}  // namespace

TEST_F(SignalTest, TerminateReachesTheChainOnANormalThreadThatMayLockAndWait) {
  struct Terminate : SignalHandler {
    std::promise<std::thread::id> seen;
    std::mutex lock;
    Action signal(SignalInfo* info) override {
      if (info->Signal != SIGNAL_TERMINATE) return ACTION_CALL_NEXT;
      std::lock_guard<std::mutex> guard(lock);  // not allowed in an asynchronous handler
      std::this_thread::sleep_for(10ms);
      seen.set_value(std::this_thread::get_id());
      // This verdict ends the chain and keeps the process alive; passed on by everybody, the
      // signal would end the test program.
      return ACTION_IGNORE;
    }
  } handler;
  ASSERT_EQ(kill(getpid(), SIGTERM), 0);
  auto seen = handler.seen.get_future();
  ASSERT_EQ(seen.wait_for(5s), std::future_status::ready);
  EXPECT_NE(seen.get(), std::this_thread::get_id());
}

TEST_F(SignalTest, AHandlerDestroyedWhileItRunsOnTheDispatcherWaitsForItsCall) {
  struct Slow : SignalHandler {
    std::promise<void> entered;
    // The flag lives outside the handler because the test reads it after the handler is gone.
    std::atomic<bool>* returned;
    explicit Slow(std::atomic<bool>* r) : returned(r) {}
    Action signal(SignalInfo* info) override {
      if (info->Signal != SIGNAL_TERMINATE) return ACTION_CALL_NEXT;
      entered.set_value();
      // The pause keeps the call running while the test destroys the handler, so the flag is set
      // in time only if the destruction waits.
      std::this_thread::sleep_for(100ms);
      *returned = true;
      return ACTION_IGNORE;
    }
  };
  std::atomic<bool> returned{false};
  auto handler = std::make_unique<Slow>(&returned);
  auto entered = handler->entered.get_future();
  ASSERT_EQ(kill(getpid(), SIGTERM), 0);
  ASSERT_EQ(entered.wait_for(5s), std::future_status::ready);
  handler.reset();
  EXPECT_TRUE(returned) << "the handler was gone while the dispatcher still ran it";
}

TEST_F(SignalTest, ChainRunsNewestFirstAndStopsAtTheFirstVerdict) {
  std::vector<std::string> calls;
  Recording oldest("oldest", SignalHandler::ACTION_CALL_NEXT, &calls);
  Recording middle("middle", SignalHandler::ACTION_IGNORE, &calls);
  {
    Recording newest("newest", SignalHandler::ACTION_CALL_NEXT, &calls);
    // The middle handler's verdict settles the matter, so the oldest one is never called and stays
    // out of the list.
    EXPECT_EQ(SignalHandler::raise(7), SignalHandler::ACTION_IGNORE);
    EXPECT_EQ(calls, (std::vector<std::string>{"newest", "middle"}));
  }
  calls.clear();
  SignalHandler::raise(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"middle"})) << "a destroyed handler leaves the chain";
}

TEST_F(SignalTest, TerminatePassedOnByEveryHandlerEndsTheProcessWithTheSignal) {
  // The chain runs on another thread, so the child sleeps to give the signal time to end it. If
  // nothing happens, it leaves with 0 and the expectation fails.
  EXPECT_EXIT(
      {
        std::vector<std::string> calls;
        Recording passes("passes", SignalHandler::ACTION_CALL_NEXT, &calls);
        kill(getpid(), SIGTERM);
        std::this_thread::sleep_for(5s);
        _exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

TEST_F(SignalTest, CrashReachesTheChainOnTheAlternateStack) {
  EXPECT_EXIT(
      {
        ExitOnCrash handler;
        WriteThroughNull();
      },
      ::testing::ExitedWithCode(42), "");
}

// An alternate stack belongs to a single thread, so the one set up for the main thread doesn't
// help here; each thread of this layer needs its own.
TEST_F(SignalTest, ACrashOnAThreadOfThisLayerReachesTheChainOnAnAlternateStackToo) {
  struct Crashing : vos::OThread {
    void run() override { WriteThroughNull(); }
  };
  EXPECT_EXIT(
      {
        ExitOnCrash handler;
        Crashing thread;
        thread.create();
        thread.join();
        _exit(0);
      },
      ::testing::ExitedWithCode(42), "");
}

TEST_F(SignalTest, CrashNobodyHandlesTakesItsDefaultCourse) {
  // The parent must see death by SIGFPE itself and not an ordinary exit code, so the crash stays
  // visible to whoever started the process.
  EXPECT_EXIT(
      {
        std::vector<std::string> calls;
        Recording passes("passes", SignalHandler::ACTION_CALL_NEXT, &calls);
        ::raise(SIGFPE);
      },
      ::testing::KilledBySignal(SIGFPE), "");
}

TEST_F(SignalTest, AbortVerdictAbortsTheProcess) {
  // No system signal is involved in this raise; the verdict alone must end the process.
  EXPECT_EXIT(
      {
        std::vector<std::string> calls;
        Recording aborts("aborts", SignalHandler::ACTION_ABORT, &calls);
        SignalHandler::raise(1);
      },
      ::testing::KilledBySignal(SIGABRT), "");
}
