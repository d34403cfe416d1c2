#include <vos/thread.hxx>

#ifndef _WIN32
#include <signal.h>

#include <algorithm>
#include <memory>
#endif

namespace vos {
namespace {

#ifndef _WIN32
// Crash handlers run on an alternate stack, so that a stack overflow can still be handled;
// each thread needs its own. Left uninitialised, its pages cost nothing until a signal uses
// them.
class AlternateStack {
 public:
  AlternateStack() : size_(std::max<size_t>(SIGSTKSZ, 64 * 1024)), memory_(new char[size_]) {
    stack_t stack{};
    stack.ss_sp = memory_.get();
    stack.ss_size = size_;
    sigaltstack(&stack, nullptr);
  }
  ~AlternateStack() {
    stack_t stack{};
    stack.ss_flags = SS_DISABLE;
    sigaltstack(&stack, nullptr);
  }

 private:
  size_t size_;
  std::unique_ptr<char[]> memory_;
};
#else
struct AlternateStack {};
#endif

}  // namespace

OThread::~OThread() {
  if (thread_) {
    osl_terminateThread(thread_);
    osl_joinWithThread(thread_);
    osl_destroyThread(thread_);
  }
}

void SAL_CALL OThread::Entry(void* self) {
  OThread* thread = static_cast<OThread*>(self);
  AlternateStack stack;
  thread->run();
  thread->onTerminated();
}

bool OThread::create() {
  if (isRunning()) return false;
  if (thread_) {
    osl_joinWithThread(thread_);
    osl_destroyThread(thread_);
  }
  // Started suspended, so that run() finds thread_ set when it calls schedule().
  thread_ = osl_createSuspendedThread(&Entry, this);
  if (!thread_) return false;
  osl_setThreadPriority(thread_, oslThreadPriority(priority_));
  osl_resumeThread(thread_);
  return true;
}

void OThread::join() {
  if (thread_) osl_joinWithThread(thread_);
}

void OThread::terminate() {
  if (thread_) osl_terminateThread(thread_);
}

bool OThread::schedule() { return thread_ ? osl_scheduleThread(thread_) : true; }

bool OThread::isRunning() const { return thread_ && osl_isThreadRunning(thread_); }

void OThread::setPriority(Priority priority) {
  priority_ = priority;
  if (thread_) osl_setThreadPriority(thread_, oslThreadPriority(priority));
}

OThread::Priority OThread::getPriority() const { return priority_; }

OThread::Identifier OThread::getIdentifier() const { return thread_ ? osl_getThreadIdentifier(thread_) : 0; }

void OThread::wait(sal_uInt32 milliseconds) {
  TimeValue delay{milliseconds / 1000, (milliseconds % 1000) * 1000000};
  osl_waitThread(&delay);
}

}  // namespace vos
