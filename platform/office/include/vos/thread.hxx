// Threads of the process layer: derive, implement run, create; join waits for the end.
#pragma once

#include <sal/types.h>

#include <atomic>
#include <thread>

namespace vos {

class OThread {
 public:
  enum TThreadPriority {
    TPriority_Highest,
    TPriority_AboveNormal,
    TPriority_Normal,
    TPriority_BelowNormal,
    TPriority_Lowest,
    TPriority_Unknown,
  };
  typedef sal_uInt32 TThreadIdentifier;

  OThread() = default;
  OThread(const OThread&) = delete;
  OThread& operator=(const OThread&) = delete;
  // A thread still running is asked to end (terminate) and waited for. A derived class whose
  // run uses its own members must join in its own destructor, before they are gone.
  virtual ~OThread();

  // Starts run on a new thread; false when one of this object still runs.
  bool create();
  void join();
  // Asks the thread to end: schedule() returns false from now on.
  void terminate() { terminate_ = true; }
  // Called by run between pieces of work: lets others run; false once asked to end.
  bool schedule();
  bool isRunning() const { return running_; }

  // Kept for callers that set it; threads here all run at the system's normal priority.
  void setPriority(TThreadPriority priority) { priority_ = priority; }
  TThreadPriority getPriority() const { return priority_; }

  // A number per thread, never 0, unique in the process.
  TThreadIdentifier getIdentifier() const { return identifier_; }
  static TThreadIdentifier getCurrentIdentifier();
  static void wait(sal_uInt32 milliseconds);
  static void yield() { std::this_thread::yield(); }

 protected:
  virtual void run() = 0;
  // On the thread itself, after run returned.
  virtual void onTerminated() {}

 private:
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> terminate_{false};
  std::atomic<TThreadIdentifier> identifier_{0};
  TThreadPriority priority_ = TPriority_Normal;
};

}  // namespace vos
