// Reference<T>: a counted reference to an interface, with query semantics: constructing
// from another interface with UNO_QUERY asks the object for T and is empty when it has none.
#pragma once

#include <utility>

#include "dez/ada/vivu/uno/XInterface.hxx"

namespace dez::ada::vivu::uno {

enum UnoReference_Query { UNO_QUERY };
enum UnoReference_QueryThrow { UNO_QUERY_THROW };
enum UnoReference_NoAcquire { UNO_REF_NO_ACQUIRE };

// Asks `p` for `type`; the result is acquired, or null. Defined in the runtime library.
XInterface* queryInterfaceOf(XInterface* p, const Type& type);
// Whether both point into the same object (compared by their XInterface).
bool isSameObject(XInterface* a, XInterface* b);
[[noreturn]] void throwUnsupportedInterface(const Type& type, XInterface* context);

template <class T>
class Reference {
public:
    Reference() : p_(nullptr) {}
    Reference(T* p) : p_(p) { if (p_) iface()->acquire(); }
    Reference(T* p, UnoReference_NoAcquire) : p_(p) {}
    Reference(const Reference& o) : Reference(o.p_) {}
    Reference(Reference&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Reference(const Reference<U>& o) : Reference(static_cast<T*>(o.get())) {}

    Reference(XInterface* p, UnoReference_Query) : p_(query(p)) {}
    Reference(XInterface* p, UnoReference_QueryThrow) : p_(queryThrow(p)) {}
    template <class U> Reference(const Reference<U>& o, UnoReference_Query) : p_(query(o.iface())) {}
    template <class U> Reference(const Reference<U>& o, UnoReference_QueryThrow) : p_(queryThrow(o.iface())) {}
    inline Reference(const Any& a, UnoReference_Query);
    inline Reference(const Any& a, UnoReference_QueryThrow);

    ~Reference() { if (p_) iface()->release(); }

    Reference& operator=(const Reference& o) { return *this = Reference(o); }
    Reference& operator=(Reference&& o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    Reference& operator=(T* p) { return *this = Reference(p); }

    bool is() const { return p_ != nullptr; }
    explicit operator bool() const { return p_ != nullptr; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    void clear() { Reference().swap(*this); }
    bool set(T* p) {
        *this = Reference(p);
        return is();
    }
    bool set(XInterface* p, UnoReference_Query) {
        *this = Reference(p, UNO_QUERY);
        return is();
    }
    template <class U> bool set(const Reference<U>& o, UnoReference_Query) {
        *this = Reference(o, UNO_QUERY);
        return is();
    }
    void swap(Reference& o) noexcept { std::swap(p_, o.p_); }
    static Reference query(const Reference<XInterface>& o) { return Reference(o, UNO_QUERY); }

    // The interface as XInterface; works for any T.
    XInterface* iface() const { return p_ ? static_cast<XInterface*>(p_) : nullptr; }

    template <class U> bool operator==(const Reference<U>& o) const { return isSameObject(iface(), o.iface()); }
    template <class U> bool operator!=(const Reference<U>& o) const { return !(*this == o); }

private:
    static T* query(XInterface* p) {
        if (!p) return nullptr;
        return static_cast<T*>(queryInterfaceOf(p, T::static_type()));
    }
    static T* queryThrow(XInterface* p) {
        T* t = query(p);
        if (!t) throwUnsupportedInterface(T::static_type(), p);
        return t;
    }
    T* p_;
};

}  // namespace dez::ada::vivu::uno

namespace cppu {
template <class T> struct UnoType<::dez::ada::vivu::uno::Reference<T>> {
    static const ::dez::ada::vivu::uno::Type& get() { return T::static_type(); }
};
}  // namespace cppu
