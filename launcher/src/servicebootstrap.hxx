// The office's services before its first document: the service manager, the setup engine's
// installation hook, the services registered after the configuration start, the content
// hub, and the session's own temporary folder.
#pragma once

#include <dez/ada/vivu/lang/XMultiServiceFactory.hxx>
#include <rtl/ustring.hxx>

namespace desktop {

class LaunchArguments;

// The process's service manager from the office's bootstrap data (with "-userid" naming the
// user installation); empty when it cannot be made.
dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory> createServiceManager();
dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory> createServiceManager(
    const LaunchArguments& arguments);
void disposeServiceManager(const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& factory);

// When "initialize.ini" lies beside the program, lets the setup engine finish the
// installation. True when the marker was there.
bool runInstallerHook(const rtl::OUString& programPath);

// The acceptor of the command line or the start options, the headless switch, the portal
// user installation, the content hub and the session's temporary folder, in this order;
// throws a UNO exception when a step fails. "-server" reads false afterwards when no portal
// user installation is registered.
void RegisterServices(const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& factory);
void RegisterServices(const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& factory,
                      LaunchArguments& arguments);
// Starts the content hub through the process service factory, as a server ("Server") or
// not ("Local"), with the "-portal," value; false when it does not run.
bool configureUcb(bool server, const rtl::OUString& portal);

// A new temporary folder for this session inside the configured temporary folder (else the
// system's), recorded in the office configuration; the folder an earlier session recorded
// is deleted first.
void createSessionTempDir();
// Deletes this session's folder; its record goes only when the folder went.
void removeSessionTempDir();
// This session's folder as a URL; empty before createSessionTempDir or when none was made.
rtl::OUString sessionTempDirUrl();

}  // namespace desktop
