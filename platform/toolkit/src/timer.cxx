/*
 * Hands timers to the scheduler for starting, stopping and activity checks, and supplies a
 * replaceable millisecond clock.
 */
#include <vcl/timer.hxx>

#include <chrono>
#include <mutex>

#include "scheduler.hxx"

namespace {

std::mutex clockLock;
Timer::Clock testClock;

}  // namespace

Timer::Timer() = default;

Timer::~Timer() { Stop(); }

void Timer::Start() { Scheduler::Get().StartTimer(this); }

void Timer::Stop() { Scheduler::Get().StopTimer(this); }

bool Timer::IsActive() const { return Scheduler::Get().IsActive(this); }

void Timer::Timeout() { handler_.Call(this); }

void Timer::SetClock(Clock clock) {
  {
    std::lock_guard<std::mutex> guard(clockLock);
    testClock = std::move(clock);
  }
  Scheduler::Get().Wake();
}

std::uint64_t Timer::Now() {
  {
    std::lock_guard<std::mutex> guard(clockLock);
    // The replacement clock runs with clockLock held, so it must not call Now or SetClock itself,
    // or it would deadlock.
    if (testClock) return testClock();
  }
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
