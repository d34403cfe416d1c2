// Timers: any thread may start or stop one; it fires on the thread that runs the main loop,
// under the solar mutex, in the order of its due times.
#pragma once

#include <cstdint>
#include <functional>

#include <vcl/link.hxx>

class Timer {
 public:
  Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  virtual ~Timer();

  void SetTimeout(unsigned long ms) { timeoutMs_ = ms; }
  unsigned long GetTimeout() const { return timeoutMs_; }
  void SetTimeoutHdl(const Link& handler) { handler_ = handler; }
  const Link& GetTimeoutHdl() const { return handler_; }

  // (Re)starts the countdown from now.
  void Start();
  void Stop();
  bool IsActive() const;

  // Called on the main loop's thread when the time is up; calls the handler with this timer.
  virtual void Timeout();

  // The clock all timers read, in milliseconds; tests replace it to drive time by hand.
  using Clock = std::function<std::uint64_t()>;
  static void SetClock(Clock clock);  // an empty clock restores the steady clock
  static std::uint64_t Now();

 protected:
  bool autoRepeat_ = false;

 private:
  friend class Scheduler;
  unsigned long timeoutMs_ = 0;
  Link handler_;
};

// A timer that starts itself again each time it has fired, until stopped.
class AutoTimer : public Timer {
 public:
  AutoTimer() { autoRepeat_ = true; }
};
