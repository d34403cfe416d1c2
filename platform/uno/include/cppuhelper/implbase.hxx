// WeakImplHelper<I...>: an OWeakObject implementing the interfaces I... and XTypeProvider.
// Queries are answered for each interface and its bases; the object's identity (its
// XInterface) is the one of the first interface.
#pragma once

#include "cppuhelper/weak.hxx"
#include "dez/ada/vivu/lang/XTypeProvider.hxx"

namespace cppu {

namespace detail {

template <class I, class Obj>
bool queryChain(const ::dez::ada::vivu::uno::Type& type, I* p, ::dez::ada::vivu::uno::Any& out) {
    if constexpr (std::is_same_v<I, ::dez::ada::vivu::uno::XInterface>) {
        return false;
    } else {
        if (type == I::static_type()) {
            out = ::dez::ada::vivu::uno::Any(::dez::ada::vivu::uno::Reference<I>(p));
            return true;
        }
        return queryChain<typename I::Base, Obj>(type, static_cast<typename I::Base*>(p), out);
    }
}

// 16 bytes that tell implementation classes apart: the address of a per-class object.
::dez::ada::vivu::uno::Sequence<sal_Int8> implementationIdFor(const void* classTag);

}  // namespace detail

// At least one interface is required, since `First` takes element 0 of the pack.
template <class... Ifc>
class WeakImplHelper : public OWeakObject, public ::dez::ada::vivu::lang::XTypeProvider, public Ifc... {
    using First = std::tuple_element_t<0, std::tuple<Ifc...>>;

public:
    ::dez::ada::vivu::uno::Any queryInterface(const ::dez::ada::vivu::uno::Type& type) override {
        using namespace ::dez::ada::vivu::uno;
        // The cast through First picks one of several XInterface subobjects, so repeated queries
        // give the same pointer and identity comparisons hold.
        if (type == XInterface::static_type())
            return Any(Reference<XInterface>(static_cast<XInterface*>(static_cast<First*>(this))));
        Any out;
        // The fold stops at the first match, so a base shared by two interfaces is reached through
        // the one listed earlier.
        if ((detail::queryChain<Ifc, WeakImplHelper>(type, static_cast<Ifc*>(this), out) || ...)) return out;
        if (detail::queryChain<::dez::ada::vivu::lang::XTypeProvider, WeakImplHelper>(
                type, static_cast<::dez::ada::vivu::lang::XTypeProvider*>(this), out))
            return out;
        // An empty Any means the type is not supported.
        return Any();
    }
    // One override serves every inherited interface, so references of different types share
    // OWeakObject's count.
    void acquire() noexcept override { OWeakObject::acquire(); }
    void release() noexcept override { OWeakObject::release(); }

    ::dez::ada::vivu::uno::Sequence<::dez::ada::vivu::uno::Type> getTypes() override {
        // Only the listed interfaces appear here, not their bases, though queryInterface answers
        // for those too.
        return {Ifc::static_type()..., ::dez::ada::vivu::lang::XTypeProvider::static_type()};
    }
    ::dez::ada::vivu::uno::Sequence<sal_Int8> getImplementationId() override {
        // There is one tag per instantiation, so its address stays the same across calls and
        // objects.
        static const char tag = 0;
        return detail::implementationIdFor(&tag);
    }
};

// These are aliases, not new classes: WeakImplHelper2<A, B> is the same type as WeakImplHelper<A,
// B>.
template <class I1> using WeakImplHelper1 = WeakImplHelper<I1>;
template <class I1, class I2> using WeakImplHelper2 = WeakImplHelper<I1, I2>;
template <class I1, class I2, class I3> using WeakImplHelper3 = WeakImplHelper<I1, I2, I3>;
template <class I1, class I2, class I3, class I4> using WeakImplHelper4 = WeakImplHelper<I1, I2, I3, I4>;
template <class I1, class I2, class I3, class I4, class I5>
using WeakImplHelper5 = WeakImplHelper<I1, I2, I3, I4, I5>;

}  // namespace cppu
