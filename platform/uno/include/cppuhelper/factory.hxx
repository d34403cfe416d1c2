// Factories for implementation classes: what a component hands to the service manager.
#pragma once

#include "dez/ada/vivu/lang/XSingleComponentFactory.hxx"

struct rtl_ModuleCount;  // kept for the shape of the helpers; the runtime never unloads components

namespace cppu {

typedef ::dez::ada::vivu::uno::Reference<::dez::ada::vivu::uno::XInterface>(SAL_CALL* ComponentFactoryFunc)(
    const ::dez::ada::vivu::uno::Reference<::dez::ada::vivu::uno::XComponentContext>& context);

// A factory that creates objects with `fptr` and answers XServiceInfo with the given names.
// Created with arguments, the new object gets them through XInitialization::initialize;
// arguments for an object without XInitialization are an IllegalArgumentException.
::dez::ada::vivu::uno::Reference<::dez::ada::vivu::lang::XSingleComponentFactory> SAL_CALL createSingleComponentFactory(
    ComponentFactoryFunc fptr, const ::rtl::OUString& implementationName,
    const ::dez::ada::vivu::uno::Sequence<::rtl::OUString>& serviceNames, rtl_ModuleCount* moduleCount = nullptr);

}  // namespace cppu
