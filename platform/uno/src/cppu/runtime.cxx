// The out-of-line parts of references, weak objects and the current context.
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "cppuhelper/implbase.hxx"
#include "dez/ada/vivu/uno/XCurrentContext.hxx"

namespace dez::ada::vivu::uno {

XInterface* queryInterfaceOf(XInterface* p, const Type& type) {
    if (!p) return nullptr;
    Any a = p->queryInterface(type);
    if (a.getValueTypeClass() != TypeClass_INTERFACE) return nullptr;
    auto* held = static_cast<const Reference<XInterface>*>(a.getValue());
    if (!held || !held->is()) return nullptr;
    XInterface* result = held->get();
    result->acquire();
    return result;
}

bool isSameObject(XInterface* a, XInterface* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    Reference<XInterface> ia(a, UNO_QUERY), ib(b, UNO_QUERY);
    return ia.get() == ib.get();
}

void throwUnsupportedInterface(const Type& type, XInterface* context) {
    throw RuntimeException(::rtl::OUString(u"unsatisfied query for interface of type ") + type.getTypeName() +
                               ::rtl::OUString(u"!"),
                           Reference<XInterface>(context));
}

void throwCannotConvert(const Type& from, const Type& to) {
    throw RuntimeException(::rtl::OUString(u"cannot convert Any(") + from.getTypeName() + ::rtl::OUString(u") to ") +
                           to.getTypeName());
}

// The context is released when its thread ends, so that it does not outlive the thread it
// was set on. On Windows that is done by a fiber-local slot: the MinGW runtime may free the
// storage of a thread_local before running its destructor, which then releases garbage.
#if defined(_WIN32)
namespace {
DWORD contextSlot() {
    static DWORD slot = FlsAlloc([](void* p) {
        if (p) static_cast<XCurrentContext*>(p)->release();
    });
    return slot;
}
}  // namespace

Reference<XCurrentContext> getCurrentContext() {
    return Reference<XCurrentContext>(static_cast<XCurrentContext*>(FlsGetValue(contextSlot())));
}

bool setCurrentContext(const Reference<XCurrentContext>& context) {
    XCurrentContext* fresh = context.get();
    if (fresh) fresh->acquire();
    auto* old = static_cast<XCurrentContext*>(FlsGetValue(contextSlot()));
    if (!FlsSetValue(contextSlot(), fresh)) {
        if (fresh) fresh->release();
        return false;
    }
    if (old) old->release();
    return true;
}
#else
namespace {
Reference<XCurrentContext>& current() {
    thread_local Reference<XCurrentContext> context;
    return context;
}
}  // namespace

Reference<XCurrentContext> getCurrentContext() { return current(); }

bool setCurrentContext(const Reference<XCurrentContext>& context) {
    current() = context;
    return true;
}
#endif

}  // namespace dez::ada::vivu::uno

namespace cppu {

using namespace ::dez::ada::vivu::uno;

Any OWeakObject::queryInterface(const Type& type) {
    if (type == XInterface::static_type()) return Any(Reference<XInterface>(static_cast<XInterface*>(this)));
    return Any();
}

void OWeakObject::release() noexcept {
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (WeakConnection* w = m_weak.load(std::memory_order_acquire)) {
        {
            std::lock_guard<std::mutex> g(w->mutex);
            w->object = nullptr;
        }
        w->release();
        m_weak.store(nullptr);
    }
    // A destructor that hands the object out once more (a listener told of it as the event
    // source, say) takes the count up and down again; from this high value it never comes
    // back to 0, so the object is deleted once. Weak references can no longer reach it.
    m_refCount.store(1 << 30, std::memory_order_relaxed);
    delete this;
}

OWeakObject::~OWeakObject() = default;

WeakConnection* OWeakObject::getWeakConnection() {
    WeakConnection* w = m_weak.load(std::memory_order_acquire);
    if (w) return w;
    auto* fresh = new WeakConnection(this);
    if (m_weak.compare_exchange_strong(w, fresh, std::memory_order_acq_rel)) return fresh;
    delete fresh;
    return w;
}

bool OWeakObject::tryAcquire() noexcept {
    sal_Int32 n = m_refCount.load(std::memory_order_relaxed);
    while (n > 0)
        if (m_refCount.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel)) return true;
    return false;
}

Sequence<sal_Int8> detail::implementationIdFor(const void* classTag) {
    Sequence<sal_Int8> id(16);
    auto v = reinterpret_cast<std::uintptr_t>(classTag);
    std::memcpy(id.getArray(), &v, sizeof v);
    return id;
}

}  // namespace cppu
