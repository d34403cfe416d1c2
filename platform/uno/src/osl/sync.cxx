// Mutexes, conditions and threads over the standard library, which both backends provide.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "osl/conditn.hxx"
#include "osl/mutex.hxx"
#include "osl/thread.hxx"

// Implements mutexes, manually reset conditions and threads that can start suspended, all behind
// plain pointers that the caller creates and destroys. Each thread has a state block with its own
// lock and condition variable, through which resuming, joining and the end of the worker are
// signalled. That block is shared by the caller's handle and the running thread, and is freed when
// both have let go. The Thread class at the end wraps such a handle and runs its virtual methods
// on the new thread.
struct oslMutexImpl {
    // Recursive, so the thread that holds it may acquire it again. It becomes free only after as
    // many releases as acquisitions, made by that same thread.
    std::recursive_mutex m;
};

oslMutex osl_createMutex() { return new oslMutexImpl; }
void osl_destroyMutex(oslMutex mutex) { delete mutex; }
sal_Bool osl_acquireMutex(oslMutex mutex) {
    if (!mutex) return false;
    mutex->m.lock();
    return true;
}
sal_Bool osl_tryToAcquireMutex(oslMutex mutex) { return mutex && mutex->m.try_lock(); }
sal_Bool osl_releaseMutex(oslMutex mutex) {
    if (!mutex) return false;
    mutex->m.unlock();
    return true;
}
oslMutex* osl_getGlobalMutex() {
    static oslMutex global = osl_createMutex();  // never destroyed: used until the very end
    return &global;
}

osl::Mutex* osl::Mutex::getGlobalMutex() {
    // Allocated and never deleted, so destructors of other static objects can still lock it during
    // shutdown.
    static osl::Mutex* global = new osl::Mutex;
    return global;
}

// Stays set until it is reset, so a wait that begins after the set returns immediately and one set
// releases every waiter.
struct oslConditionImpl {
    std::mutex m;
    std::condition_variable cv;
    bool set = false;
};

oslCondition osl_createCondition() { return new oslConditionImpl; }
void osl_destroyCondition(oslCondition c) { delete c; }
sal_Bool osl_setCondition(oslCondition c) {
    if (!c) return false;
    {
        std::lock_guard<std::mutex> g(c->m);
        c->set = true;
    }
    c->cv.notify_all();
    return true;
}
sal_Bool osl_resetCondition(oslCondition c) {
    if (!c) return false;
    std::lock_guard<std::mutex> g(c->m);
    c->set = false;
    return true;
}
oslConditionResult osl_waitCondition(oslCondition c, const TimeValue* timeout) {
    if (!c) return osl_cond_result_error;
    std::unique_lock<std::mutex> g(c->m);
    if (!timeout) {
        // The test runs under the lock, which covers both a set made before the wait and wake-ups
        // without cause.
        c->cv.wait(g, [&] { return c->set; });
        return osl_cond_result_ok;
    }
    auto span = std::chrono::seconds(timeout->Seconds) + std::chrono::nanoseconds(timeout->Nanosec);
    // A zero timeout turns this into a poll: the result is simply whether the condition is set
    // now.
    return c->cv.wait_for(g, span, [&] { return c->set; }) ? osl_cond_result_ok : osl_cond_result_timeout;
}
sal_Bool osl_checkCondition(oslCondition c) {
    if (!c) return false;
    std::lock_guard<std::mutex> g(c->m);
    return c->set;
}

namespace {

// Counting starts at 1, which leaves 0 to mean that a thread has no identifier yet.
std::atomic<oslThreadIdentifier> nextIdentifier{1};

oslThreadIdentifier& currentIdentifier() {
    thread_local oslThreadIdentifier id = 0;
    return id;
}

}  // namespace

// Shared by the handle and the running thread; whoever finishes last frees it.
struct oslThreadImpl {
    oslWorkerFunction worker;
    void* data;
    std::mutex m;
    std::condition_variable cv;
    bool resumed = false;
    bool running = true;
    std::atomic<bool> terminateRequested{false};
    oslThreadPriority priority = osl_Thread_PriorityNormal;
    oslThreadIdentifier id = nextIdentifier.fetch_add(1);
    std::thread thread;
    // One share for the caller's handle and one for the running thread, given up in either order.
    std::atomic<int> owners{2};
    void drop() {
        // fetch_sub returns the count before the subtraction, so the first drop sees 2 and the
        // second sees 1 and frees the block.
        if (owners.fetch_sub(1) == 1) {
            // Destroying a std::thread that is still joinable ends the program. The last owner may
            // be the thread itself, which cannot join itself, so it is detached.
            if (thread.joinable()) thread.detach();
            delete this;
        }
    }
};

namespace {

oslThread start(oslWorkerFunction worker, void* data, bool suspended) {
    if (!worker) return nullptr;
    auto* t = new oslThreadImpl;
    t->worker = worker;
    t->data = data;
    t->resumed = !suspended;
    try {
        t->thread = std::thread([t] {
            currentIdentifier() = t->id;
            {
                // The new thread waits here until it is resumed; for a normal start the flag is
                // already true and it passes straight through.
                std::unique_lock<std::mutex> g(t->m);
                t->cv.wait(g, [&] { return t->resumed; });
            }
            t->worker(t->data);
            {
                std::lock_guard<std::mutex> g(t->m);
                t->running = false;
            }
            t->cv.notify_all();
            // Must stay last: after this the block may be gone, so nothing may touch t any more.
            t->drop();
        });
    } catch (...) {
        // No thread came into being to give up its share, so the block is deleted directly instead
        // of through drop().
        delete t;
        return nullptr;
    }
    return t;
}

}  // namespace

oslThread osl_createThread(oslWorkerFunction worker, void* data) { return start(worker, data, false); }
oslThread osl_createSuspendedThread(oslWorkerFunction worker, void* data) { return start(worker, data, true); }

void osl_resumeThread(oslThread t) {
    if (!t) return;
    {
        std::lock_guard<std::mutex> g(t->m);
        t->resumed = true;
    }
    t->cv.notify_all();
}

void osl_joinWithThread(oslThread t) {
    // A thread that waited for its own end would wait for ever, so this returns at once.
    if (!t || t->id == currentIdentifier()) return;
    osl_resumeThread(t);  // a suspended thread would never end
    std::unique_lock<std::mutex> g(t->m);
    // Waits for the flag instead of joining the std::thread, so several threads may join the same
    // one, also repeatedly. The caller's handle must stay undestroyed meanwhile.
    t->cv.wait(g, [&] { return !t->running; });
}

void osl_destroyThread(oslThread t) {
    if (t) t->drop();
}

sal_Bool osl_isThreadRunning(const oslThread t) {
    if (!t) return false;
    std::lock_guard<std::mutex> g(t->m);
    return t->running;
}

void osl_terminateThread(oslThread t) {
    if (!t) return;
    // Only a request: the worker notices it when osl_scheduleThread returns false, and has to
    // return by itself. The resume lets a suspended thread get that far.
    t->terminateRequested = true;
    osl_resumeThread(t);
}

sal_Bool osl_scheduleThread(oslThread t) {
    if (!t) return false;
    std::this_thread::yield();
    return !t->terminateRequested;
}

void osl_setThreadPriority(oslThread t, oslThreadPriority p) {
    // The priority is only stored for osl_getThreadPriority; the system's scheduling is not
    // changed.
    if (t && p != osl_Thread_PriorityUnknown) t->priority = p;
}
oslThreadPriority osl_getThreadPriority(const oslThread t) { return t ? t->priority : osl_Thread_PriorityUnknown; }

oslThreadIdentifier osl_getThreadIdentifier(oslThread t) {
    if (t) return t->id;
    oslThreadIdentifier& id = currentIdentifier();
    // Threads not started here, such as the main thread, get their number the first time they ask
    // and keep it.
    if (id == 0) id = nextIdentifier.fetch_add(1);
    return id;
}

void osl_waitThread(const TimeValue* delay) {
    if (!delay) return;
    std::this_thread::sleep_for(std::chrono::seconds(delay->Seconds) + std::chrono::nanoseconds(delay->Nanosec));
}

void osl_yieldThread() { std::this_thread::yield(); }

namespace osl {

Thread::~Thread() {
    if (thread_) osl_destroyThread(thread_);
}

void SAL_CALL Thread::entry(void* self) {
    auto* t = static_cast<Thread*>(self);
    t->run();
    t->onTerminated();
}

bool Thread::create() {
    // Started suspended, so that run() finds the handle in place when it calls schedule().
    if (!createSuspended()) return false;
    resume();
    return true;
}

bool Thread::createSuspended() {
    // A running thread is not replaced. Once its worker has returned, the old handle is given up
    // below and the object can start again.
    if (isRunning()) return false;
    if (thread_) osl_destroyThread(thread_);
    thread_ = osl_createSuspendedThread(&Thread::entry, this);
    return thread_ != nullptr;
}

}  // namespace osl
