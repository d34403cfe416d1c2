// The toolkit's solar mutex: one recursive lock for everything that touches the user
// interface or the office core. The main loop holds it while it dispatches and gives it up
// while it waits, so other threads can take it then.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include <vos/mutex.hxx>

class SolarMutex final : public vos::Lockable {
 public:
  void acquire() override;
  bool tryToAcquire() override;
  void release() override;

  // Releases it completely when the calling thread holds it; returns how often it was held
  // (0 when the caller did not hold it).
  unsigned long ReleaseAll();
  // Takes it `count` times.
  void AcquireCount(unsigned long count);

  bool IsHeldByCurrentThread() const;

 private:
  mutable std::mutex lock_;
  std::condition_variable free_;
  std::thread::id owner_;
  unsigned long count_ = 0;
  unsigned long nextTicket_ = 0;  // the ticket the next waiter draws
  unsigned long serving_ = 0;     // the ticket whose holder may take the mutex next
};
