// The main loop's rules that the launcher and the installer build on: the solar mutex under
// threads, user events in posting order from any thread, timers on the loop thread.
#include <vcl/svapp.hxx>
#include <vcl/timer.hxx>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Tests the main loop from both sides: the test thread holds the solar mutex and runs Reschedule
// or Execute, while worker threads take the mutex, post events or start timers. Events and timers
// call links of a Recorder, which notes the value, the thread and whether the mutex was held, and
// the tests compare that with what they posted. MainLoopTest gives each of its tests one hold on
// the mutex and a drained queue, and ManualClock replaces waiting where exact due times matter.
// The last tests cover SVMain and the event listeners and need no fixture.
SolarMutex& Solar() { return static_cast<SolarMutex&>(Application::GetSolarMutex()); }

// Records the calls of its links: which value, on which thread, and whether that thread held
// the solar mutex.
struct Recorder {
  struct Call {
    long value;
    std::thread::id thread;
    bool heldSolar;
  };
  // Guards `calls`, since a worker may ask for the values while the loop thread could be
  // recording. It is separate from the solar mutex, so that asking does not depend on who holds
  // that one.
  std::mutex lock;
  std::vector<Call> calls;

  DECL_LINK(Record, void*);
  DECL_LINK(RecordTimer, Timer*);
  // Records the timer's place in `timers` (set by the test) rather than its timeout.
  Timer* timers = nullptr;
  DECL_LINK(RecordTimerIndex, Timer*);
  DECL_LINK(QuitLoop, void*);

  // Returns a copy, so the caller can compare it without holding the lock. Tests that read `calls`
  // directly do so after joining their workers.
  std::vector<long> values() {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<long> result;
    for (auto& c : calls) result.push_back(c.value);
    return result;
  }
};

// The pointer is not an address but a small number cast to one by the poster, so it is turned back
// into a number and must not be followed.
IMPL_LINK(Recorder, Record, void*, data) {
  std::lock_guard<std::mutex> guard(lock);
  calls.push_back({static_cast<long>(reinterpret_cast<std::intptr_t>(data)), std::this_thread::get_id(), Solar().IsHeldByCurrentThread()});
  return 0;
}

IMPL_LINK(Recorder, RecordTimer, Timer*, timer) {
  std::lock_guard<std::mutex> guard(lock);
  calls.push_back({static_cast<long>(timer->GetTimeout()), std::this_thread::get_id(), Solar().IsHeldByCurrentThread()});
  return 0;
}

// The subtraction is valid only for a timer inside the array that `timers` points to. It tells
// apart two timers with the same timeout, which RecordTimer could not.
IMPL_LINK(Recorder, RecordTimerIndex, Timer*, timer) {
  std::lock_guard<std::mutex> guard(lock);
  calls.push_back({static_cast<long>(timer - timers), std::this_thread::get_id(), Solar().IsHeldByCurrentThread()});
  return 0;
}

IMPL_LINK(Recorder, QuitLoop, void*, ) {
  Application::Quit();
  return 0;
}

// Each case starts with the calling thread holding the solar mutex once, as the main
// thread does inside SVMain, and with nothing queued.
class MainLoopTest : public ::testing::Test {
 protected:
  // The mutex comes first, because Reschedule is run by a thread that holds it. The Reschedule
  // then works off what earlier tests left in the queue.
  void SetUp() override {
    Solar().acquire();
    Application::Reschedule();
  }
  void TearDown() override {
    // A ManualClock lives in the test body and is gone by now, so the clock that refers to it must
    // be dropped before Reschedule asks for the time.
    Timer::SetClock({});
    Application::Reschedule();
    // Releases the whole count, however many holds the test ended with, so that nothing is carried
    // into the next one.
    Solar().ReleaseAll();
  }
};

// A clock the test moves by hand.
struct ManualClock {
  // Atomic because a worker moves the clock while the loop thread reads it.
  std::atomic<std::uint64_t> now{1000};
  ManualClock() {
    Timer::SetClock([this] { return now.load(); });
  }
};

}  // namespace

TEST_F(MainLoopTest, SolarMutexIsRecursiveAndReleaseAllReturnsTheCount) {
  Solar().acquire();
  Solar().acquire();
  // Asked from another thread, since the mutex is recursive and this thread would get it once
  // more.
  EXPECT_FALSE(std::async(std::launch::async, [] { return Solar().tryToAcquire(); }).get());
  // One hold from SetUp and two from here make 3, and all are given up in one call.
  EXPECT_EQ(Application::ReleaseSolarMutex(), 3u);
  EXPECT_FALSE(Solar().IsHeldByCurrentThread());

  // Another thread can have it now; while it does, we wait for it.
  std::promise<void> taken, letGo;
  std::thread other([&] {
    Solar().acquire();
    taken.set_value();
    letGo.get_future().wait();
    Solar().release();
  });
  taken.get_future().wait();
  EXPECT_FALSE(Solar().tryToAcquire());
  EXPECT_EQ(Application::ReleaseSolarMutex(), 0u) << "a thread that does not hold it releases nothing";
  letGo.set_value();
  // Blocks until the other thread has released the mutex, and then holds it three times at once.
  Application::AcquireSolarMutex(3);
  other.join();
  EXPECT_EQ(Application::ReleaseSolarMutex(), 3u);
  EXPECT_THROW(Solar().release(), std::logic_error);
  // Restores the single hold the fixture began with, as TearDown runs the loop again.
  Solar().acquire();
}

TEST_F(MainLoopTest, ReleaseAllLetsAThreadThatWantsTheMutexPostThenTakesTheCountBack) {
  Recorder recorder;
  Solar().acquire();  // held twice now
  std::atomic<bool> posted{false};
  std::thread worker([&] {
    vos::LockGuard guard(Application::GetSolarMutex());
    Application::PostUserEvent(LINK(&recorder, Recorder, Record), reinterpret_cast<void*>(7));
    posted = true;
  });
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(posted) << "the worker cannot have the mutex while we hold it";

  unsigned long held = Application::ReleaseSolarMutex();
  // Joining must wait until the mutex is released: the worker needs it to finish, so joining
  // earlier would block both threads for good.
  worker.join();
  Application::AcquireSolarMutex(held);
  EXPECT_EQ(held, 2u);
  EXPECT_TRUE(posted);

  Application::Reschedule();
  ASSERT_EQ(recorder.values(), std::vector<long>{7});
  EXPECT_EQ(recorder.calls[0].thread, std::this_thread::get_id());
  EXPECT_TRUE(recorder.calls[0].heldSolar);
  EXPECT_EQ(Application::ReleaseSolarMutex(), 2u);
  // Reschedule left the count at 2 and the check above took it all, so one hold is put back for
  // TearDown.
  Application::AcquireSolarMutex(1);
}

TEST_F(MainLoopTest, PostingFromManyThreadsNeverWaitsForTheSolarMutexAndKeepsEachThreadsOrder) {
  Recorder recorder;
  constexpr int kThreads = 4, kEach = 250;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (long i = 0; i < kEach; ++i) {
        // Packs thread and position into one number: 20007 is the eighth post of thread 2. This
        // works as long as a thread posts fewer than 10000.
        Application::PostUserEvent(LINK(&recorder, Recorder, Record), reinterpret_cast<void*>(t * 10000 + i));
      }
    });
  }
  // We hold the solar mutex all along: posting must finish anyway.
  auto joined = std::async(std::launch::async, [&] {
    for (auto& p : posters) p.join();
  });
  ASSERT_EQ(joined.wait_for(10s), std::future_status::ready);

  Application::Reschedule();
  auto values = recorder.values();
  ASSERT_EQ(values.size(), size_t(kThreads * kEach));
  // Starts at -1 so that position 0 counts as later. Posts of different threads may mix freely;
  // only the order within a thread is checked.
  std::vector<long> last(kThreads, -1);
  for (long v : values) {
    EXPECT_GT(v % 10000, last[v / 10000]);
    last[v / 10000] = v % 10000;
  }
}

TEST_F(MainLoopTest, RemovedUserEventDoesNotRun) {
  Recorder recorder;
  unsigned long first = 0;
  // This overload hands back an id in `first`, which is what RemoveUserEvent needs to take back
  // one event and leave the other.
  Application::PostUserEvent(first, LINK(&recorder, Recorder, Record), reinterpret_cast<void*>(1));
  Application::PostUserEvent(LINK(&recorder, Recorder, Record), reinterpret_cast<void*>(2));
  Application::RemoveUserEvent(first);
  Application::Reschedule();
  EXPECT_EQ(recorder.values(), std::vector<long>{2});
}

TEST_F(MainLoopTest, AWorkerTakesTheMutexWhileTheLoopIdles) {
  Recorder recorder;
  std::atomic<bool> workerHadIt{false};
  std::thread worker([&] {
    std::this_thread::sleep_for(50ms);  // the loop is idle by now
    vos::LockGuard guard(Application::GetSolarMutex());
    workerHadIt = true;
    Application::PostUserEvent(LINK(&recorder, Recorder, Record), reinterpret_cast<void*>(1));
    // Posted after the recorded event, so that posting order guarantees the 1 is seen before the
    // loop ends.
    Application::PostUserEvent(LINK(&recorder, Recorder, QuitLoop));
    // While we hold it, the loop may not dispatch what we posted.
    std::this_thread::sleep_for(30ms);
    EXPECT_TRUE(recorder.values().empty());
  });
  // While it waits, Execute has to give up this thread's hold on the mutex, or the worker would
  // block on its guard and the quit would not be posted.
  Application::Execute();
  worker.join();
  EXPECT_TRUE(workerHadIt);
  EXPECT_EQ(recorder.values(), std::vector<long>{1});
  EXPECT_TRUE(Solar().IsHeldByCurrentThread()) << "the loop takes back what it gave up";
}

TEST_F(MainLoopTest, WhatAWorkerStopsOrRemovesWhileHoldingTheMutexNeverRuns) {
  ManualClock clock;
  Recorder recorder;
  Timer timer;
  timer.SetTimeout(10);
  timer.SetTimeoutHdl(LINK(&recorder, Recorder, RecordTimer));
  timer.Start();
  std::thread worker([&] {
    std::this_thread::sleep_for(50ms);  // the loop is idle by now
    vos::LockGuard guard(Application::GetSolarMutex());
    unsigned long event = 0;
    Application::PostUserEvent(event, LINK(&recorder, Recorder, Record), reinterpret_cast<void*>(1));
    // The timer was started at 1000 with a timeout of 10, so at 1020 it is 10 ms overdue.
    clock.now += 20;  // the timer is due
    std::this_thread::sleep_for(50ms);  // long enough for the idle loop to notice both
    // Whoever holds the mutex may stop a timer or take an event back, and then delete
    // what they would have called.
    timer.Stop();
    Application::RemoveUserEvent(event);
    Application::PostUserEvent(LINK(&recorder, Recorder, QuitLoop));
  });
  Application::Execute();
  worker.join();
  EXPECT_TRUE(recorder.values().empty());
}

TEST_F(MainLoopTest, QuitBeforeTheLoopEndsItAtOnceAndIsUsedUp) {
  // A quit with no loop running is remembered for the next Execute, which uses it up. Otherwise
  // the second Execute below would also return at once and the 5 would be missing.
  Application::Quit();
  Application::Execute();  // returns at once

  Recorder recorder;
  Application::PostUserEvent(LINK(&recorder, Recorder, Record), reinterpret_cast<void*>(5));
  Application::PostUserEvent(LINK(&recorder, Recorder, QuitLoop));
  Application::Execute();  // runs again until the next quit
  EXPECT_EQ(recorder.values(), std::vector<long>{5});
}

TEST_F(MainLoopTest, TimersStartedOnAnyThreadFireOnTheLoopThreadInDueOrder) {
  ManualClock clock;
  Recorder recorder;
  Timer timers[4];
  recorder.timers = timers;
  const unsigned long timeouts[4] = {30, 10, 20, 10};
  std::thread starter([&] {
    for (int i = 0; i < 4; ++i) {
      timers[i].SetTimeout(timeouts[i]);
      timers[i].SetTimeoutHdl(LINK(&recorder, Recorder, RecordTimerIndex));
      timers[i].Start();
    }
  });
  // Joined before the clock moves, so all four timers count from 1000 and are due at 1030, 1010,
  // 1020 and 1010.
  starter.join();

  clock.now += 9;
  Application::Reschedule();
  EXPECT_TRUE(recorder.values().empty());
  clock.now += 6;  // 15
  Application::Reschedule();
  EXPECT_EQ(recorder.values(), (std::vector<long>{1, 3})) << "equally due: in the order they were started";
  EXPECT_FALSE(timers[1].IsActive());
  clock.now += 100;
  Application::Reschedule();
  // At 1115 both remaining timers are overdue in the same Reschedule. Timer 2, due at 1020, runs
  // before timer 0, due at 1030, though it was started later.
  EXPECT_EQ(recorder.values(), (std::vector<long>{1, 3, 2, 0}));
  for (auto& call : recorder.calls) {
    EXPECT_EQ(call.thread, std::this_thread::get_id());
    EXPECT_TRUE(call.heldSolar);
  }
}

TEST_F(MainLoopTest, TimerFiresFromTheRunningLoopWithTheRealClock) {
  Recorder recorder;
  Timer timer;
  timer.SetTimeout(30);
  timer.SetTimeoutHdl(LINK(&recorder, Recorder, RecordTimer));
  timer.Start();
  Timer quit;
  quit.SetTimeout(60);
  quit.SetTimeoutHdl(LINK(&recorder, Recorder, QuitLoop));
  quit.Start();
  auto begin = std::chrono::steady_clock::now();
  Application::Execute();
  // The quit timer is set to 60 ms; the bound is 5 ms lower to allow for rounding between the two
  // clocks.
  EXPECT_GE(std::chrono::steady_clock::now() - begin, 55ms);
  EXPECT_EQ(recorder.values(), std::vector<long>{30});
}

namespace {

// Overrides Timeout instead of setting a link, and stops the timer from inside its own call, so
// the loop must not start it again after the third time.
struct StopAfterThree : AutoTimer {
  int fired = 0;
  void Timeout() override {
    if (++fired == 3) Stop();
  }
};

}  // namespace

TEST_F(MainLoopTest, AutoTimerRepeatsUntilStopped) {
  ManualClock clock;
  StopAfterThree timer;
  timer.SetTimeout(10);
  timer.Start();
  // Six steps of one timeout each are three more than needed, so a timer that went on after Stop
  // would count past 3.
  for (int step = 0; step < 6; ++step) {
    clock.now += 10;
    Application::Reschedule();
  }
  EXPECT_EQ(timer.fired, 3);
  EXPECT_FALSE(timer.IsActive());
}

namespace {

struct TracingApp : Application {
  std::vector<std::string> trace;
  void Init() override { trace.push_back(Solar().IsHeldByCurrentThread() ? "Init+solar" : "Init"); }
  void Main() override {
    trace.push_back(IsInMain() ? "Main" : "Main?");
    // Quitting first makes the Execute after it return at once, so Main comes to an end without an
    // event.
    Quit();
    Execute();
  }
  void DeInit() override { trace.push_back(IsShutDown() ? "DeInit" : "DeInit?"); }
};

}  // namespace

TEST(ToolkitMain, RunsInitMainDeInitUnderTheSolarMutexAndReturnsZero) {
  // SVMain takes no argument, so the application object has to exist before the call.
  TracingApp app;
  EXPECT_EQ(SVMain(), 0);
  EXPECT_EQ(app.trace, (std::vector<std::string>{"Init+solar", "Main", "DeInit"}));
  EXPECT_FALSE(Solar().IsHeldByCurrentThread());
}

namespace {

struct EventLog {
  std::vector<unsigned long> seen;
  DECL_LINK(Heard, void*);
};

IMPL_LINK(EventLog, Heard, void*, data) {
  seen.push_back(static_cast<ToolkitEvent*>(data)->id);
  return 0;
}

}  // namespace

TEST(ApplicationEvents, ListenersHearEveryEventUntilTheyGo) {
  EventLog first, second;
  Application::AddEventListener(LINK(&first, EventLog, Heard));
  Application::AddEventListener(LINK(&second, EventLog, Heard));
  Application::NotifyEventListeners(7);
  // A settings change that changes something is an event; one that changes nothing is not.
  ToolkitSettings settings = Application::GetSettings();
  // Picks whichever of the two languages is not set now, so the first SetSettings is a real change
  // whatever ran before. The second one passes the same settings and must stay silent.
  settings.SetUILanguage(settings.GetUILanguage() == 0x0804 ? 0x0409 : 0x0804);
  Application::SetSettings(settings);
  Application::SetSettings(settings);
  // A newly made link to the same object and method is enough to find the listener. Both must be
  // removed before the test returns, since the logs are local variables.
  Application::RemoveEventListener(LINK(&first, EventLog, Heard));
  Application::NotifyEventListeners(8);
  Application::RemoveEventListener(LINK(&second, EventLog, Heard));
  Application::NotifyEventListeners(9);
  EXPECT_EQ(first.seen, (std::vector<unsigned long>{7, TOOLKIT_EVENT_SETTINGS_CHANGED}));
  EXPECT_EQ(second.seen, (std::vector<unsigned long>{7, TOOLKIT_EVENT_SETTINGS_CHANGED, 8}));
}
