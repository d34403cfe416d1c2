// OWeakObject: reference counting for implementation objects, and the target of weak
// references. The count starts at 0; the first Reference takes it to 1, and the object
// deletes itself when the last one goes. A weak reference can only turn into a strong one
// while the count is above 0, so an object on its way out is never brought back.
#pragma once

#include <atomic>
#include <mutex>

#include "dez/ada/vivu/uno/Any.hxx"

namespace cppu {

class OWeakObject;

// Shared between an object and its weak references; outlives the object.
struct WeakConnection {
    std::atomic<sal_Int32> refCount{1};
    std::mutex mutex;
    OWeakObject* object;  // null once the object is gone
    explicit WeakConnection(OWeakObject* o) : object(o) {}
    void acquire() { refCount.fetch_add(1, std::memory_order_relaxed); }
    void release() {
        if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
};

class OWeakObject : public ::dez::ada::vivu::uno::XInterface {
public:
    OWeakObject() = default;
    OWeakObject(const OWeakObject&) : OWeakObject() {}  // a copy is a new object
    OWeakObject& operator=(const OWeakObject&) { return *this; }

    ::dez::ada::vivu::uno::Any queryInterface(const ::dez::ada::vivu::uno::Type& type) override;
    void acquire() noexcept override { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept override;

    // For weak references: the connection, made on first use.
    WeakConnection* getWeakConnection();
    // Acquires the object when it is still alive; called with the connection's mutex held.
    bool tryAcquire() noexcept;

protected:
    virtual ~OWeakObject();
    std::atomic<sal_Int32> m_refCount{0};

private:
    std::atomic<WeakConnection*> m_weak{nullptr};
};

}  // namespace cppu
