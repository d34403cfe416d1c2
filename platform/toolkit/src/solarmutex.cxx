#include <vcl/solarmutex.hxx>

#include <stdexcept>

void SolarMutex::acquire() {
  std::unique_lock<std::mutex> guard(lock_);
  const auto self = std::this_thread::get_id();
  if (count_ && owner_ == self) {
    ++count_;
    return;
  }
  free_.wait(guard, [this] { return count_ == 0; });
  owner_ = self;
  count_ = 1;
}

bool SolarMutex::tryToAcquire() {
  std::lock_guard<std::mutex> guard(lock_);
  const auto self = std::this_thread::get_id();
  if (count_ && owner_ != self) return false;
  owner_ = self;
  ++count_;
  return true;
}

void SolarMutex::release() {
  std::lock_guard<std::mutex> guard(lock_);
  // Releasing a lock one does not hold would hand it to nobody and corrupt the count.
  if (!count_ || owner_ != std::this_thread::get_id()) throw std::logic_error("solar mutex released by a thread that does not hold it");
  if (--count_ == 0) {
    owner_ = {};
    free_.notify_one();
  }
}

unsigned long SolarMutex::ReleaseAll() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!count_ || owner_ != std::this_thread::get_id()) return 0;
  unsigned long held = count_;
  count_ = 0;
  owner_ = {};
  free_.notify_one();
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
