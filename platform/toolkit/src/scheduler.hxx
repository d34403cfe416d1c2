// The main loop's queue: user events in posting order and active timers by due time. Its own
// lock guards only the queue, so posting from any thread never waits for the solar mutex.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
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

  // Runs one due item; with `wait`, first waits (without the solar mutex) until one is due
  // or a quit is requested. False when nothing ran.
  bool RunOne(bool wait);

  void RequestQuit();
  bool QuitRequested() const;
  void ClearQuit();
  void Wake();

 private:
  struct Event {
    unsigned long id;
    Link link;
    void* data;
  };
  using TimerKey = std::pair<std::uint64_t, std::uint64_t>;  // due time, start order

  bool TakeDue(std::unique_lock<std::mutex>& guard, Event& event, Timer*& timer);
  // Whether TakeDue would find something; with lock_ held.
  bool HasDue() const;

  SolarMutex solar_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::deque<Event> events_;
  std::map<TimerKey, Timer*> timers_;
  std::map<const Timer*, TimerKey> timerKeys_;
  unsigned long nextEventId_ = 1;
  std::uint64_t nextStart_ = 0;
  bool quit_ = false;
};
