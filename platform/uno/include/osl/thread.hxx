// Threads: the C functions and the osl::Thread class with its virtual run().
#pragma once

#include "osl/thread.h"
#include "osl/time.h"

typedef struct oslThreadImpl* oslThread;
typedef sal_uInt32 oslThreadIdentifier;
typedef void(SAL_CALL* oslWorkerFunction)(void*);

enum oslThreadPriority {
    osl_Thread_PriorityHighest, osl_Thread_PriorityAboveNormal, osl_Thread_PriorityNormal,
    osl_Thread_PriorityBelowNormal, osl_Thread_PriorityLowest, osl_Thread_PriorityUnknown,
};

oslThread osl_createThread(oslWorkerFunction worker, void* data);
oslThread osl_createSuspendedThread(oslWorkerFunction worker, void* data);
void osl_resumeThread(oslThread thread);
// Waits for the thread's end; a thread cannot join itself (that returns at once).
void osl_joinWithThread(oslThread thread);
// Frees the handle; a running thread goes on without it.
void osl_destroyThread(oslThread thread);
sal_Bool osl_isThreadRunning(const oslThread thread);
// Asks the thread to stop: its osl_scheduleThread returns false from then on.
void osl_terminateThread(oslThread thread);
sal_Bool osl_scheduleThread(oslThread thread);
// Kept for callers that set it; threads of this runtime all run at the system's normal priority.
void osl_setThreadPriority(oslThread thread, oslThreadPriority priority);
oslThreadPriority osl_getThreadPriority(const oslThread thread);
// The calling thread's identifier when `thread` is null. Identifiers are small numbers
// that are never reused within a process.
oslThreadIdentifier osl_getThreadIdentifier(oslThread thread);
void osl_waitThread(const TimeValue* delay);
void osl_yieldThread();

namespace osl {

class Thread {
public:
    Thread() = default;
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False when the thread already runs.
    bool create();
    bool createSuspended();
    void resume() { if (thread_) osl_resumeThread(thread_); }
    void join() { if (thread_) osl_joinWithThread(thread_); }
    void terminate() { if (thread_) osl_terminateThread(thread_); }
    bool isRunning() const { return thread_ && osl_isThreadRunning(thread_); }
    void setPriority(oslThreadPriority p) { if (thread_) osl_setThreadPriority(thread_, p); }
    oslThreadPriority getPriority() const { return thread_ ? osl_getThreadPriority(thread_) : osl_Thread_PriorityUnknown; }
    oslThreadIdentifier getIdentifier() const { return thread_ ? osl_getThreadIdentifier(thread_) : 0; }
    static oslThreadIdentifier getCurrentIdentifier() { return osl_getThreadIdentifier(nullptr); }
    static void wait(const TimeValue& delay) { osl_waitThread(&delay); }
    static void yield() { osl_yieldThread(); }

protected:
    // True until terminate() was called.
    bool schedule() { return thread_ ? osl_scheduleThread(thread_) : true; }
    virtual void run() = 0;
    // Called on the thread after run() returned.
    virtual void onTerminated() {}

private:
    static void SAL_CALL entry(void* self);
    oslThread thread_ = nullptr;
};

}  // namespace osl
