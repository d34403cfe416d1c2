// The first component context of a process: a service manager and the bootstrap values.
#pragma once

#include "dez/ada/vivu/lang/XMultiServiceFactory.hxx"
#include "dez/ada/vivu/uno/XComponentContext.hxx"

namespace cppu {

// A fresh service manager, not yet in any context; it supports XMultiServiceFactory,
// XMultiComponentFactory, XSet (of factories), XContentEnumerationAccess, XPropertySet
// ("DefaultContext") and XComponent.
::dez::ada::vivu::uno::Reference<::dez::ada::vivu::lang::XMultiComponentFactory> SAL_CALL createServiceManager();

// A context around a new service manager (which gets it as its "DefaultContext"), with
// the component libraries that the bootstrap variable "UNO_COMPONENTS" lists (file URLs
// separated by spaces, macros expanded) registered in it. The bootstrap variables come from
// the program's ini file (rtl/bootstrap.h), or from `iniFile` when given. A library that
// cannot be registered is a CannotActivateFactoryException, which is also how a test makes
// the bootstrap fail: rtl_bootstrap_set("UNO_COMPONENTS", a library that is not there).
// Dispose the context to end both it and the manager.
::dez::ada::vivu::uno::Reference<::dez::ada::vivu::uno::XComponentContext> SAL_CALL defaultBootstrap_InitialComponentContext();
::dez::ada::vivu::uno::Reference<::dez::ada::vivu::uno::XComponentContext> SAL_CALL defaultBootstrap_InitialComponentContext(
    const ::rtl::OUString& iniFile);

}  // namespace cppu
