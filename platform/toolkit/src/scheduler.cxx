#include "scheduler.hxx"

#include <chrono>

#include <vcl/timer.hxx>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

Scheduler& Scheduler::Get() {
  static Scheduler scheduler;
  return scheduler;
}

Scheduler::Scheduler() {
#ifndef _WIN32
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
  }
#endif
}

Scheduler::~Scheduler() {
#ifndef _WIN32
  if (wakeRead_ >= 0) ::close(wakeRead_);
  if (wakeWrite_ >= 0) ::close(wakeWrite_);
#endif
}

// With lock_ held.
void Scheduler::WakeLocked() {
  changed_.notify_all();
#ifndef _WIN32
  if (wakeWrite_ >= 0 && !wakePending_) {
    char byte = 1;
    wakePending_ = ::write(wakeWrite_, &byte, 1) == 1;
  }
#endif
}

unsigned long Scheduler::Post(const Link& link, void* data) {
  std::lock_guard<std::mutex> guard(lock_);
  unsigned long id = nextEventId_++;
  events_.push_back({id, link, data});
  WakeLocked();
  return id;
}

void Scheduler::Remove(unsigned long eventId) {
  std::lock_guard<std::mutex> guard(lock_);
  for (auto it = events_.begin(); it != events_.end(); ++it) {
    if (it->id == eventId) {
      events_.erase(it);
      return;
    }
  }
}

void Scheduler::StartTimer(Timer* timer) {
  std::lock_guard<std::mutex> guard(lock_);
  if (auto found = timerKeys_.find(timer); found != timerKeys_.end()) {
    timers_.erase(found->second);
    timerKeys_.erase(found);
  }
  TimerKey key{Timer::Now() + timer->GetTimeout(), nextStart_++};
  timers_[key] = timer;
  timerKeys_[timer] = key;
  WakeLocked();
}

void Scheduler::StopTimer(Timer* timer) {
  std::lock_guard<std::mutex> guard(lock_);
  if (auto found = timerKeys_.find(timer); found != timerKeys_.end()) {
    timers_.erase(found->second);
    timerKeys_.erase(found);
  }
}

bool Scheduler::IsActive(const Timer* timer) const {
  std::lock_guard<std::mutex> guard(lock_);
  return timerKeys_.count(timer) != 0;
}

// With lock_ held.
bool Scheduler::TakeDue(Event& event, Timer*& timer) {
  // User events first, in posting order; then the timer due first.
  if (!events_.empty()) {
    event = events_.front();
    events_.pop_front();
    return true;
  }
  if (!timers_.empty() && timers_.begin()->first.first <= Timer::Now()) {
    auto first = timers_.begin();
    timer = first->second;
    timers_.erase(first);
    timerKeys_.erase(timer);
    if (timer->autoRepeat_) {
      TimerKey key{Timer::Now() + timer->GetTimeout(), nextStart_++};
      timers_[key] = timer;
      timerKeys_[timer] = key;
    }
    return true;
  }
  return false;
}

bool Scheduler::HasDue() const {
  return !events_.empty() || (!timers_.empty() && timers_.begin()->first.first <= Timer::Now());
}

void Scheduler::ClaimMainThread() {
  std::lock_guard<std::mutex> guard(lock_);
  main_ = std::this_thread::get_id();
}

bool Scheduler::IsMainThread() {
  std::lock_guard<std::mutex> guard(lock_);
  if (main_ == std::thread::id()) main_ = std::this_thread::get_id();
  return main_ == std::this_thread::get_id();
}

void Scheduler::SetIdleHook(Hook hook) {
  std::lock_guard<std::mutex> guard(lock_);
  idle_ = hook;
}

void Scheduler::SetInput(int fd, Hook dispatch) {
  std::lock_guard<std::mutex> guard(lock_);
  inputFd_ = fd;
  dispatch_ = dispatch;
  WakeLocked();
}

// Waits, with lock_ held on entry and exit, until something may be due: an event or a timer,
// a wake, input on the display connection, or a quit. A test clock moves without waking
// anybody, so with timers active the wait is at most 10 ms.
void Scheduler::WaitIdle(std::unique_lock<std::mutex>& guard) {
  if (quit_ || HasDue()) return;
  int timeout = -1;
  if (!timers_.empty()) {
    std::uint64_t now = Timer::Now(), at = timers_.begin()->first.first;
    timeout = int(at > now ? std::min<std::uint64_t>(at - now, 10) : 0);
  }
#ifndef _WIN32
  if (wakeRead_ >= 0) {
    pollfd fds[2] = {{wakeRead_, POLLIN, 0}, {inputFd_, POLLIN, 0}};
    const int count = inputFd_ >= 0 ? 2 : 1;
    guard.unlock();
    ::poll(fds, nfds_t(count), timeout);
    guard.lock();
    char drain[64];
    while (::read(wakeRead_, drain, sizeof drain) > 0) {
    }
    wakePending_ = false;
    return;
  }
#endif
  if (timeout < 0) {
    changed_.wait(guard);
  } else {
    changed_.wait_for(guard, std::chrono::milliseconds(timeout));
  }
}

bool Scheduler::RunOne(bool wait) {
  if (!IsMainThread()) {
    // Timers and user events run on the main loop's thread only; here we just let others
    // have the solar mutex for a moment.
    if (wait) {
      unsigned long held = solar_.ReleaseAll();
      {
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait_for(guard, std::chrono::milliseconds(10));
      }
      solar_.AcquireCount(held);
    }
    return false;
  }
  Event event{};
  Timer* timer = nullptr;
  while (true) {
    Hook idle, dispatch;
    {
      std::unique_lock<std::mutex> guard(lock_);
      // Taken only under the solar mutex, which our caller holds: whoever held it before
      // may have stopped the timer or removed the event, and deleted what it would call.
      if (TakeDue(event, timer)) break;
      idle = idle_;
      dispatch = dispatch_;
    }
    {
      vos::LockGuard solar(solar_);
      if (dispatch && dispatch()) return true;
      if (idle && idle()) return true;
    }
    std::unique_lock<std::mutex> guard(lock_);
    if (!wait || quit_) return false;
    if (HasDue()) continue;
    // Idle: give the solar mutex up while we wait, so other threads may use the office.
    guard.unlock();
    unsigned long held = solar_.ReleaseAll();
    guard.lock();
    WaitIdle(guard);
    guard.unlock();
    solar_.AcquireCount(held);
  }
  if (timer) {
    timer->Timeout();
  } else {
    event.link.Call(event.data);
  }
  return true;
}

void Scheduler::RequestQuit() {
  std::lock_guard<std::mutex> guard(lock_);
  quit_ = true;
  WakeLocked();
  stateChanged_.notify_all();
}

bool Scheduler::QuitRequested() const {
  std::lock_guard<std::mutex> guard(lock_);
  return quit_;
}

void Scheduler::ClearQuit() {
  std::lock_guard<std::mutex> guard(lock_);
  quit_ = false;
}

void Scheduler::Wake() {
  std::lock_guard<std::mutex> guard(lock_);
  WakeLocked();
}
