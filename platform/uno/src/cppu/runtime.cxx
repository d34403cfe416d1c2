// The out-of-line parts of references, weak objects and the current context.
#include <cstring>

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

namespace {
// Released when its thread ends, so a context does not outlive the thread it was set on.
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
