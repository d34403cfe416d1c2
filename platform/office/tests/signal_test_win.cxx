// The signal chain on Windows: a console-control event is the terminate signal, delivered on
// a thread of its own where the handlers may lock and wait.
#include <vos/signal.hxx>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

using vos::SignalHandler;
using namespace std::chrono_literals;

namespace {

// Console events reach the processes of a console; the one the test runner gives may not
// carry them, so each case makes its own, and leaves it so that no later child shares it.
bool OwnConsole() {
  FreeConsole();
  return AllocConsole();
}
struct ConsoleOfOurOwn {
  bool made = OwnConsole();
  ~ConsoleOfOurOwn() { FreeConsole(); }
};

struct PassesOn : SignalHandler {
  Action signal(SignalInfo*) override { return ACTION_CALL_NEXT; }
};

}  // namespace

TEST(ConsoleSignal, ControlCReachesTheChainAsTerminateOnAnotherThread) {
  struct Terminate : SignalHandler {
    std::promise<std::pair<int, std::thread::id>> seen;
    std::mutex lock;
    Action signal(SignalInfo* info) override {
      if (info->Signal != SIGNAL_TERMINATE) return ACTION_CALL_NEXT;
      std::lock_guard<std::mutex> guard(lock);
      seen.set_value({info->SystemSignal, std::this_thread::get_id()});
      return ACTION_IGNORE;
    }
  } handler;
  ConsoleOfOurOwn console;
  ASSERT_TRUE(console.made) << GetLastError();
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << GetLastError();
  auto seen = handler.seen.get_future();
  ASSERT_EQ(seen.wait_for(5s), std::future_status::ready);
  auto [event, thread] = seen.get();
  EXPECT_EQ(event, CTRL_C_EVENT);
  EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(ConsoleSignal, ControlCPassedOnByEveryHandlerEndsTheProcessAsTheSystemWould) {
  EXPECT_EXIT(
      {
        PassesOn handler;
        if (!OwnConsole() || !GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) std::_Exit(1);
        Sleep(5000);
        std::_Exit(2);
      },
      // Windows ends it with STATUS_CONTROL_C_EXIT, Wine with 0: either way not by our hand.
      [](int status) { return status != 1 && status != 2; }, "");
}
