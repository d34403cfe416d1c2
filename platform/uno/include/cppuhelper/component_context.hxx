// Component contexts made from named entries, falling back to a delegate for the rest.
#pragma once

#include "dez/ada/vivu/uno/XComponentContext.hxx"

namespace cppu {

struct ContextEntry_Init {
    // When set, `value` names a service (a string) or holds an XSingleComponentFactory,
    // and the entry is created with the context on its first look-up.
    sal_Bool bLateInitService = false;
    ::rtl::OUString name;
    ::dez::ada::vivu::uno::Any value;
    ContextEntry_Init() = default;
    ContextEntry_Init(const ::rtl::OUString& name_, const ::dez::ada::vivu::uno::Any& value_, sal_Bool lateInit = false)
        : bLateInitService(lateInit), name(name_), value(value_) {}
};

// The context's service manager is the entry "/singletons/dez.ada.vivu.lang.theServiceManager"
// or, without it, the delegate's. Names the entries lack are asked of the delegate. The
// context supports XComponent: dispose() disposes the entries that are components (the
// service manager among them) and lets go of the delegate.
::dez::ada::vivu::uno::Reference<::dez::ada::vivu::uno::XComponentContext> SAL_CALL createComponentContext(
    const ContextEntry_Init* entries, sal_Int32 entryCount,
    const ::dez::ada::vivu::uno::Reference<::dez::ada::vivu::uno::XComponentContext>& delegate =
        ::dez::ada::vivu::uno::Reference<::dez::ada::vivu::uno::XComponentContext>());

}  // namespace cppu
