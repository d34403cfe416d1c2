// The office core's mutex interface and its guard: what the toolkit's solar mutex offers to
// every thread of the office.
#pragma once

namespace vos {

class Lockable {
 public:
  virtual void acquire() = 0;
  virtual bool tryToAcquire() = 0;
  virtual void release() = 0;

 protected:
  ~Lockable() = default;
};

class LockGuard {
 public:
  explicit LockGuard(Lockable& mutex) : mutex_(mutex) { mutex_.acquire(); }
  explicit LockGuard(Lockable* mutex) : LockGuard(*mutex) {}
  ~LockGuard() { mutex_.release(); }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;

 private:
  Lockable& mutex_;
};


}  // namespace vos
