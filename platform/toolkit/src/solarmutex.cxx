#include <vcl/solarmutex.hxx>

#include <stdexcept>

void SolarMutex::acquire() {
  std::unique_lock<std::mutex> guard(lock_);
  const auto self = std::this_thread::get_id();
  if (count_ && owner_ == self) {
    ++count_;
    return;
  }
  // First come, first served: a thread that gives the mutex up and takes it back at once
  // queues behind those already waiting, so giving it up lets them run.
  const unsigned long ticket = nextTicket_++;
  free_.wait(guard, [&] { return count_ == 0 && serving_ == ticket; });
  ++serving_;
  owner_ = self;
  count_ = 1;
}

bool SolarMutex::tryToAcquire() {
  std::lock_guard<std::mutex> guard(lock_);
  const auto self = std::this_thread::get_id();
  if (count_ && owner_ == self) {
    ++count_;
    return true;
  }
  if (count_ || serving_ != nextTicket_) return false;  // held, or others are waiting
  owner_ = self;
  count_ = 1;
  return true;
}

void SolarMutex::release() {
  std::lock_guard<std::mutex> guard(lock_);
  // Releasing a lock one does not hold would hand it to nobody and corrupt the count.
  if (!count_ || owner_ != std::this_thread::get_id()) throw std::logic_error("solar mutex released by a thread that does not hold it");
  if (--count_ == 0) {
    owner_ = {};
    free_.notify_all();
  }
}

unsigned long SolarMutex::ReleaseAll() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!count_ || owner_ != std::this_thread::get_id()) return 0;
  unsigned long held = count_;
  count_ = 0;
  owner_ = {};
  free_.notify_all();
  return held;
}

void SolarMutex::AcquireCount(unsigned long count) {
  if (!count) return;
  acquire();
  std::lock_guard<std::mutex> guard(lock_);
  count_ += count - 1;
}

bool SolarMutex::IsHeldByCurrentThread() const {
  std::lock_guard<std::mutex> guard(lock_);
  return count_ && owner_ == std::this_thread::get_id();
}
