// The process's service factory: the office's service manager, set once at start-up and
// reached from everywhere by service name.
#pragma once

#include <dez/ada/vivu/lang/XMultiServiceFactory.hxx>

namespace comphelper {

void setProcessServiceFactory(const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& factory);
dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory> getProcessServiceFactory();

}  // namespace comphelper
