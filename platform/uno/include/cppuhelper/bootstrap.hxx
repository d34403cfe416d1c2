// The first component context of a process: a service manager and the bootstrap values.
#pragma once

#include "dez/ada/vivu/lang/XMultiServiceFactory.hxx"
#include "dez/ada/vivu/uno/XComponentContext.hxx"

namespace cppu {

// A fresh service manager, not yet in any context; it supports XMultiServiceFactory,
// XMultiComponentFactory, XSet (of factories), XContentEnumerationAccess, XPropertySet
// ("DefaultContext") and XComponent.
::dez::ada::vivu::uno::Reference<::dez::ada::vivu::lang::XMultiComponentFactory> SAL_CALL createServiceManager();

// A context around a new service manager (which gets it as its "DefaultContext"). Dispose
// the context to end both.
::dez::ada::vivu::uno::Reference<::dez::ada::vivu::uno::XComponentContext> SAL_CALL defaultBootstrap_InitialComponentContext();

}  // namespace cppu
