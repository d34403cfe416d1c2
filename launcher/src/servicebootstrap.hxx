// The office's services before its first document: the service manager, the setup engine's
// installation hook, and the services registered after the configuration start.
#pragma once

#include <dez/ada/vivu/lang/XMultiServiceFactory.hxx>
#include <rtl/ustring.hxx>

namespace desktop {

// The process's service manager from the office's bootstrap data (with "-userid" naming the
// user installation); empty when it cannot be made.
dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory> createServiceManager();
void disposeServiceManager(const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& factory);

// When "initialize.ini" lies beside the program, lets the setup engine finish the
// installation. True when the marker was there.
bool runInstallerHook(const rtl::OUString& programPath);

// Acceptors, the headless switch and the session's temporary folder; throws a UNO exception
// when a step fails.
void RegisterServices(const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& factory);
void removeSessionTempDir();

}  // namespace desktop
