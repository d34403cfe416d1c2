// The office core's mutex interface and its guard: what the toolkit's solar mutex offers to
// every thread of the office.
#pragma once

namespace vos {

class IMutex {
 public:
  virtual void acquire() = 0;
  virtual bool tryToAcquire() = 0;
  virtual void release() = 0;

 protected:
  ~IMutex() = default;
};

class OGuard {
 public:
  explicit OGuard(IMutex& mutex) : mutex_(mutex) { mutex_.acquire(); }
  explicit OGuard(IMutex* mutex) : OGuard(*mutex) {}
  ~OGuard() { mutex_.release(); }
  OGuard(const OGuard&) = delete;
  OGuard& operator=(const OGuard&) = delete;

 private:
  IMutex& mutex_;
};


}  // namespace vos
