// Mutexes and guards. An osl mutex is recursive: the thread that holds it may take it again,
// and must release it as often.
#pragma once

#include <mutex>

#include "sal/types.h"

typedef struct oslMutexImpl* oslMutex;

oslMutex osl_createMutex();
void osl_destroyMutex(oslMutex mutex);
sal_Bool osl_acquireMutex(oslMutex mutex);
sal_Bool osl_tryToAcquireMutex(oslMutex mutex);
sal_Bool osl_releaseMutex(oslMutex mutex);
// One process-wide mutex for the rare lazy initialisation that has no mutex of its own.
oslMutex* osl_getGlobalMutex();

namespace osl {

class Mutex {
public:
    Mutex() : mutex_(osl_createMutex()) {}
    ~Mutex() { osl_destroyMutex(mutex_); }
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    bool acquire() { return osl_acquireMutex(mutex_); }
    bool tryToAcquire() { return osl_tryToAcquireMutex(mutex_); }
    bool release() { return osl_releaseMutex(mutex_); }
    static Mutex* getGlobalMutex();
    // For std::lock_guard and friends.
    void lock() { acquire(); }
    void unlock() { release(); }
    bool try_lock() { return tryToAcquire(); }

private:
    oslMutex mutex_;
};

template <class T>
class Guard {
public:
    explicit Guard(T& t) : t_(&t) { t_->acquire(); }
    explicit Guard(T* t) : t_(t) { t_->acquire(); }
    ~Guard() { t_->release(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    T* t_;
};

// A guard that can let go before its end.
template <class T>
class ClearableGuard {
public:
    explicit ClearableGuard(T& t) : t_(&t) { t_->acquire(); }
    explicit ClearableGuard(T* t) : t_(t) { t_->acquire(); }
    ~ClearableGuard() { clear(); }
    ClearableGuard(const ClearableGuard&) = delete;
    ClearableGuard& operator=(const ClearableGuard&) = delete;
    void clear() {
        if (t_) t_->release();
        t_ = nullptr;
    }

protected:
    T* t_;
};

// A guard that can let go and take the mutex again.
template <class T>
class ResettableGuard : public ClearableGuard<T> {
public:
    explicit ResettableGuard(T& t) : ClearableGuard<T>(t), reset_(&t) {}
    explicit ResettableGuard(T* t) : ClearableGuard<T>(t), reset_(t) {}
    void reset() {
        if (!this->t_) {
            this->t_ = reset_;
            this->t_->acquire();
        }
    }

private:
    T* reset_;
};

typedef Guard<Mutex> MutexGuard;
typedef ClearableGuard<Mutex> ClearableMutexGuard;
typedef ResettableGuard<Mutex> ResettableMutexGuard;

}  // namespace osl
