// Any: a value together with its type. Extraction with >>= succeeds only for the same type,
// a losslessly widened number, or an interface the held object can be queried for; on
// failure it returns false and leaves the target as it was.
#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

#include "dez/ada/vivu/uno/Exception.hxx"
#include "dez/ada/vivu/uno/Reference.hxx"
#include "dez/ada/vivu/uno/Sequence.hxx"

namespace dez::ada::vivu::uno {

template <class T> struct IsReference : std::false_type {};
template <class T> struct IsReference<Reference<T>> : std::true_type { using Interface = T; };

class Any {
public:
    Any() = default;
    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, Any>)
    Any(const T& v) {
        set(v);
    }
    Any(const sal_Unicode* s) { set(::rtl::OUString(s)); }
    Any(const char*) = delete;  // say OUString: a char literal has no encoding

    const Type& getValueType() const { return type_; }
    TypeClass getValueTypeClass() const { return type_.getTypeClass(); }
    ::rtl::OUString getValueTypeName() const { return type_.getTypeName(); }
    bool hasValue() const { return type_.getTypeClass() != TypeClass_VOID; }
    void clear() { *this = Any(); }
    // The held value, or null for a void Any; an interface is held as Reference<XInterface>.
    const void* getValue() const { return holder_ ? holder_->ptr() : nullptr; }

    template <class T> bool has() const {
        T probe{};
        return extract(probe);
    }
    // The value as T; throws RuntimeException when it is not one.
    template <class T> T get() const;

    template <class T> void set(const T& v) {
        if constexpr (IsReference<T>::value) {
            // Held as XInterface of the interface's own subobject, which is what a query for
            // the same interface gives back.
            type_ = ::cppu::UnoType<T>::get();
            holder_ = v.is() ? std::make_shared<const Holder<Reference<XInterface>>>(Reference<XInterface>(v.iface()))
                             : nullptr;
        } else {
            type_ = ::cppu::UnoType<T>::get();
            holder_ = std::make_shared<const Holder<T>>(v);
        }
    }

    template <class T> bool extract(T& out) const;

    bool operator==(const Any& o) const {
        if (type_ != o.type_) return false;
        if (!holder_ || !o.holder_) return holder_ == o.holder_;
        return holder_->equals(*o.holder_);
    }
    bool operator!=(const Any& o) const { return !(*this == o); }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual const void* ptr() const = 0;
        virtual bool equals(const HolderBase& o) const = 0;
    };
    template <class T> struct Holder final : HolderBase {
        explicit Holder(const T& v) : value(v) {}
        const void* ptr() const override { return &value; }
        bool equals(const HolderBase& o) const override {
            auto* h = dynamic_cast<const Holder*>(&o);
            if (!h) return false;
            if constexpr (std::equality_comparable<T>) return value == h->value;
            else return false;
        }
        T value;
    };
    template <class T> const T* as() const {
        auto* h = dynamic_cast<const Holder<T>*>(holder_.get());
        return h ? &h->value : nullptr;
    }
    template <class N> bool widen(N& out) const;

    Type type_;
    std::shared_ptr<const HolderBase> holder_;
};

template <class N> bool Any::widen(N& out) const {
    // Every source whose whole range fits into N.
    auto from = [&](auto tag) -> bool {
        using S = decltype(tag);
        if (auto* v = as<S>()) {
            out = N(*v);
            return true;
        }
        return false;
    };
    switch (type_.getTypeClass()) {
    case TypeClass_BYTE: return (std::is_signed_v<N> || std::is_floating_point_v<N>) && from(sal_Int8());
    case TypeClass_SHORT: return (std::is_signed_v<N> || std::is_floating_point_v<N>) && sizeof(N) >= 2 && from(sal_Int16());
    case TypeClass_UNSIGNED_SHORT: return (std::is_floating_point_v<N> || sizeof(N) > 2 || (!std::is_signed_v<N> && sizeof(N) >= 2)) && from(sal_uInt16());
    case TypeClass_LONG: return ((std::is_signed_v<N> && sizeof(N) >= 4) || std::is_same_v<N, double>) && from(sal_Int32());
    case TypeClass_UNSIGNED_LONG: return (std::is_same_v<N, double> || sizeof(N) > 4 || (!std::is_signed_v<N> && sizeof(N) >= 4)) && from(sal_uInt32());
    case TypeClass_HYPER: return std::is_same_v<N, sal_Int64> && from(sal_Int64());
    case TypeClass_UNSIGNED_HYPER: return std::is_same_v<N, sal_uInt64> && from(sal_uInt64());
    case TypeClass_FLOAT: return std::is_floating_point_v<N> && from(float());
    case TypeClass_DOUBLE: return std::is_same_v<N, double> && from(double());
    default: return false;
    }
}

template <class T> bool Any::extract(T& out) const {
    if constexpr (std::is_same_v<T, Any>) {
        out = *this;
        return true;
    } else if constexpr (IsReference<T>::value) {
        using I = typename IsReference<T>::Interface;
        if (getValueTypeClass() != TypeClass_INTERFACE) return false;
        auto* held = as<Reference<XInterface>>();
        if (!held) {  // an empty reference of some interface type
            out.clear();
            return true;
        }
        T r(held->get(), UNO_QUERY);
        if (!r.is()) return false;
        out = r;
        return true;
    } else if constexpr ((std::is_integral_v<T> || std::is_floating_point_v<T>) && !std::is_same_v<T, bool> &&
                         !std::is_same_v<T, sal_Unicode>) {
        return widen(out);
    } else {
        if (type_ != ::cppu::UnoType<T>::get()) return false;
        auto* v = as<T>();
        if (!v) return false;
        out = *v;
        return true;
    }
}

template <class T> inline bool operator>>=(const Any& a, T& out) { return a.extract(out); }
template <class T> inline void operator<<=(Any& a, const T& v) { a = Any(v); }

template <class T> inline Any makeAny(const T& v) { return Any(v); }

template <class T> inline Reference<T>::Reference(const Any& a, UnoReference_Query) : p_(nullptr) {
    Reference r;
    if (a.extract(r)) swap(r);
}

template <class T> inline Reference<T>::Reference(const Any& a, UnoReference_QueryThrow) : p_(nullptr) {
    Reference r;
    if (!a.extract(r) || !r.is()) throwUnsupportedInterface(T::static_type(), nullptr);
    swap(r);
}

[[noreturn]] void throwCannotConvert(const Type& from, const Type& to);

template <class T> T Any::get() const {
    T v{};
    if (!extract(v)) throwCannotConvert(type_, ::cppu::UnoType<T>::get());
    return v;
}

}  // namespace dez::ada::vivu::uno

namespace cppu {
template <> struct UnoType<::dez::ada::vivu::uno::Any> {
    static const ::dez::ada::vivu::uno::Type& get() {
        static const ::dez::ada::vivu::uno::Type t(::dez::ada::vivu::uno::TypeClass_ANY, ::rtl::OUString(u"any"));
        return t;
    }
};
}  // namespace cppu
