#include "scheduler.hxx"

#include <chrono>

#include <vcl/timer.hxx>

Scheduler& Scheduler::Get() {
  static Scheduler scheduler;
  return scheduler;
}

unsigned long Scheduler::Post(const Link& link, void* data) {
  std::lock_guard<std::mutex> guard(lock_);
  unsigned long id = nextEventId_++;
  events_.push_back({id, link, data});
  changed_.notify_all();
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
  changed_.notify_all();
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

bool Scheduler::TakeDue(std::unique_lock<std::mutex>&, Event& event, Timer*& timer) {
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

bool Scheduler::RunOne(bool wait) {
  Event event{};
  Timer* timer = nullptr;
  {
    std::unique_lock<std::mutex> guard(lock_);
    bool due = TakeDue(guard, event, timer);
    while (!due && wait && !quit_) {
      // Idle: give the solar mutex up while we wait, so other threads may use the office.
      guard.unlock();
      unsigned long held = solar_.ReleaseAll();
      guard.lock();
      while (!quit_ && !HasDue()) {
        if (timers_.empty()) {
          changed_.wait(guard);
        } else {
          std::uint64_t now = Timer::Now(), at = timers_.begin()->first.first;
          // Poll in short steps: a test clock moves without waking us.
          auto step = std::chrono::milliseconds(at > now ? std::min<std::uint64_t>(at - now, 10) : 0);
          changed_.wait_for(guard, step);
        }
      }
      guard.unlock();
      solar_.AcquireCount(held);
      guard.lock();
      // Taken only now, under the solar mutex: whoever held it meanwhile may have stopped
      // the timer or removed the event, and deleted what it would call.
      due = TakeDue(guard, event, timer);
    }
    if (!due) return false;
  }
  if (timer) {
    timer->Timeout();
  } else {
    event.link.Call(event.data);
  }
  return true;
}

bool Scheduler::HasDue() const {
  return !events_.empty() || (!timers_.empty() && timers_.begin()->first.first <= Timer::Now());
}

void Scheduler::RequestQuit() {
  std::lock_guard<std::mutex> guard(lock_);
  quit_ = true;
  changed_.notify_all();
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
  changed_.notify_all();
}
