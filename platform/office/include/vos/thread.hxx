// Threads of the process layer, over the runtime's osl threads: derive, implement run,
// create; join waits for the end.
#pragma once

#include <osl/thread.hxx>
#include <sal/types.h>

namespace vos {

class OThread {
 public:
  enum Priority {
    PRIORITY_HIGHEST,
    PRIORITY_ABOVE_NORMAL,
    PRIORITY_NORMAL,
    PRIORITY_BELOW_NORMAL,
    PRIORITY_LOWEST,
    PRIORITY_UNKNOWN,
  };
  typedef sal_uInt32 Identifier;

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
  void terminate();
  // Called by run between pieces of work: lets others run; false once asked to end.
  bool schedule();
  bool isRunning() const;

  // Kept for callers that set it; threads here all run at the system's normal priority.
  void setPriority(Priority priority);
  Priority getPriority() const;

  // A number per thread, never 0, unique in the process.
  Identifier getIdentifier() const;
  static Identifier getCurrentIdentifier() { return osl_getThreadIdentifier(nullptr); }
  static void wait(sal_uInt32 milliseconds);
  static void yield() { osl_yieldThread(); }

 protected:
  virtual void run() = 0;
  // On the thread itself, after run returned.
  virtual void onTerminated() {}

 private:
  static void SAL_CALL Entry(void* self);

  oslThread thread_ = nullptr;
  Priority priority_ = PRIORITY_NORMAL;
};

}  // namespace vos
