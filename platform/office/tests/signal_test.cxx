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

using vos::OSignalHandler;
using namespace std::chrono_literals;

namespace {

class Recording : public OSignalHandler {
 public:
  Recording(const char* name, TSignalAction verdict, std::vector<std::string>* calls)
      : name_(name), verdict_(verdict), calls_(calls) {}
  TSignalAction signal(TSignalInfo*) override {
    calls_->push_back(name_);
    return verdict_;
  }

 private:
  const char* name_;
  TSignalAction verdict_;
  std::vector<std::string>* calls_;
};

int* volatile nowhere = nullptr;
// The barrier keeps the compiler from dropping stores the signal handler will read.
[[gnu::noinline]] void WriteThroughNull() {
  asm volatile("" ::: "memory");
  *nowhere = 1;
}

// Ends the process with 42 when a SIGSEGV reached it on the alternate stack.
struct ExitOnCrash : OSignalHandler {
  TSignalAction signal(TSignalInfo* info) override {
    if (info->Signal != TSignal_System || info->SystemSignal != SIGSEGV) _exit(44);
    stack_t stack{};
    sigaltstack(nullptr, &stack);
    _exit(stack.ss_flags & SS_ONSTACK ? 42 : 43);
  }
};

class SignalTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

}  // namespace

TEST_F(SignalTest, TerminateReachesTheChainOnANormalThreadThatMayLockAndWait) {
  struct Terminate : OSignalHandler {
    std::promise<std::thread::id> seen;
    std::mutex lock;
    TSignalAction signal(TSignalInfo* info) override {
      if (info->Signal != TSignal_Terminate) return TAction_CallNextHandler;
      std::lock_guard<std::mutex> guard(lock);  // not allowed in an asynchronous handler
      std::this_thread::sleep_for(10ms);
      seen.set_value(std::this_thread::get_id());
      return TAction_Ignore;
    }
  } handler;
  ASSERT_EQ(kill(getpid(), SIGTERM), 0);
  auto seen = handler.seen.get_future();
  ASSERT_EQ(seen.wait_for(5s), std::future_status::ready);
  EXPECT_NE(seen.get(), std::this_thread::get_id());
}

TEST_F(SignalTest, AHandlerDestroyedWhileItRunsOnTheDispatcherWaitsForItsCall) {
  struct Slow : OSignalHandler {
    std::promise<void> entered;
    std::atomic<bool>* returned;
    explicit Slow(std::atomic<bool>* r) : returned(r) {}
    TSignalAction signal(TSignalInfo* info) override {
      if (info->Signal != TSignal_Terminate) return TAction_CallNextHandler;
      entered.set_value();
      std::this_thread::sleep_for(100ms);
      *returned = true;
      return TAction_Ignore;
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
  Recording oldest("oldest", OSignalHandler::TAction_CallNextHandler, &calls);
  Recording middle("middle", OSignalHandler::TAction_Ignore, &calls);
  {
    Recording newest("newest", OSignalHandler::TAction_CallNextHandler, &calls);
    EXPECT_EQ(OSignalHandler::raise(7), OSignalHandler::TAction_Ignore);
    EXPECT_EQ(calls, (std::vector<std::string>{"newest", "middle"}));
  }
  calls.clear();
  OSignalHandler::raise(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"middle"})) << "a destroyed handler leaves the chain";
}

TEST_F(SignalTest, TerminatePassedOnByEveryHandlerEndsTheProcessWithTheSignal) {
  EXPECT_EXIT(
      {
        std::vector<std::string> calls;
        Recording passes("passes", OSignalHandler::TAction_CallNextHandler, &calls);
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
  EXPECT_EXIT(
      {
        std::vector<std::string> calls;
        Recording passes("passes", OSignalHandler::TAction_CallNextHandler, &calls);
        ::raise(SIGFPE);
      },
      ::testing::KilledBySignal(SIGFPE), "");
}

TEST_F(SignalTest, AbortVerdictAbortsTheProcess) {
  EXPECT_EXIT(
      {
        std::vector<std::string> calls;
        Recording aborts("aborts", OSignalHandler::TAction_AbortApplication, &calls);
        OSignalHandler::raise(1);
      },
      ::testing::KilledBySignal(SIGABRT), "");
}
