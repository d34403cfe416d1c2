// The main loop's queue: user events in posting order and active timers by due time. Its own
// lock guards only the queue, so posting from any thread never waits for the solar mutex.
//
// Only the main loop's thread (the one that runs SVMain, else the first that runs the loop)
// dispatches. When nothing is due it paints (the idle hook), reads the display's input, and
// then waits without the solar mutex: on Linux in poll() on a wake pipe (written by Post,
// StartTimer and Wake), the display connection and the next timer.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include <vcl/link.hxx>
#include <vcl/solarmutex.hxx>

class Timer;

class Scheduler {
 public:
  static Scheduler& Get();

  SolarMutex& solarMutex() { return solar_; }

  unsigned long Post(const Link& link, void* data);
  void Remove(unsigned long eventId);

  void StartTimer(Timer* timer);
  void StopTimer(Timer* timer);
  bool IsActive(const Timer* timer) const;

  // Runs one due item (or a round of input or painting); with `wait`, first waits until
  // there is one or a quit is requested. False when nothing ran. On any other thread than
  // the main loop's it runs nothing: with `wait` it gives the solar mutex up for a moment.
  bool RunOne(bool wait);

  void RequestQuit();
  bool QuitRequested() const;
  void ClearQuit();
  void Wake();

  // The thread that dispatches; SVMain claims it, else the first thread that runs the loop.
  void ClaimMainThread();
  bool IsMainThread();

  // Run on the main thread under the solar mutex; each returns whether it did anything.
  using Hook = bool (*)();
  void SetIdleHook(Hook hook);
  void SetInput(int fd, Hook dispatch);

  // Wakes whoever waits for a change of a state guarded elsewhere (a modal dialog's end).
  std::condition_variable_any& Changed() { return stateChanged_; }

 private:
  Scheduler();
  ~Scheduler();

  struct Event {
    unsigned long id;
    Link link;
    void* data;
  };
  using TimerKey = std::pair<std::uint64_t, std::uint64_t>;  // due time, start order

  bool TakeDue(Event& event, Timer*& timer);
  void WakeLocked();
  bool HasDue() const;
  void WaitIdle(std::unique_lock<std::mutex>& guard);

  SolarMutex solar_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::condition_variable_any stateChanged_;
  std::deque<Event> events_;
  std::map<TimerKey, Timer*> timers_;
  std::map<const Timer*, TimerKey> timerKeys_;
  unsigned long nextEventId_ = 1;
  std::uint64_t nextStart_ = 0;
  bool quit_ = false;
  std::thread::id main_;
  Hook idle_ = nullptr;
  Hook dispatch_ = nullptr;
  int inputFd_ = -1;
  int wakeRead_ = -1, wakeWrite_ = -1;
  bool wakePending_ = false;  // a byte sits in the pipe
};
