// WeakReference<T>: refers to an OWeakObject without keeping it alive.
#pragma once

#include "cppuhelper/weak.hxx"

namespace dez::ada::vivu::uno {

template <class T>
class WeakReference {
public:
    WeakReference() = default;
    WeakReference(const Reference<T>& r) { assign(r.iface()); }
    WeakReference(const WeakReference& o) : conn_(o.conn_) { if (conn_) conn_->acquire(); }
    WeakReference& operator=(const WeakReference& o) {
        if (o.conn_) o.conn_->acquire();
        if (conn_) conn_->release();
        conn_ = o.conn_;
        return *this;
    }
    WeakReference& operator=(const Reference<T>& r) { return *this = WeakReference(r); }
    ~WeakReference() { if (conn_) conn_->release(); }

    // A strong reference while the object lives, else an empty one.
    Reference<T> get() const {
        if (!conn_) return Reference<T>();
        Reference<XInterface> strong;
        {
            std::lock_guard<std::mutex> g(conn_->mutex);
            if (conn_->object && conn_->object->tryAcquire())
                strong = Reference<XInterface>(conn_->object, UNO_REF_NO_ACQUIRE);
        }
        return Reference<T>(strong, UNO_QUERY);
    }
    operator Reference<T>() const { return get(); }

private:
    // Objects that are not OWeakObjects cannot be referred to weakly; the reference stays empty.
    void assign(XInterface* p) {
        if (auto* w = p ? dynamic_cast<::cppu::OWeakObject*>(p) : nullptr) {
            conn_ = w->getWeakConnection();
            conn_->acquire();
        }
    }
    ::cppu::WeakConnection* conn_ = nullptr;
};

}  // namespace dez::ada::vivu::uno
