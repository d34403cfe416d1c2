#include "servicebootstrap.hxx"

#include <comphelper/processfactory.hxx>
#include <cppuhelper/bootstrap.hxx>
#include <dez/ada/vivu/beans/XPropertySet.hxx>
#include <dez/ada/vivu/container/XEnumeration.hxx>
#include <dez/ada/vivu/lang/Exceptions.hxx>
#include <dez/ada/vivu/lang/XComponent.hxx>
#include <osl/file.h>
#include <osl/module.h>
#include <rtl/bootstrap.h>
#include <svtools/internaloptions.hxx>
#include <svtools/pathoptions.hxx>
#include <svtools/startoptions.hxx>
#include <unotools/contenthub.hxx>
#include <unotools/tempfiles.hxx>
#include <vcl/svapp.hxx>
#include <vos/security.hxx>

#include "acceptors.hxx"
#include "launcharguments.hxx"
#include "officeservices.hxx"

namespace desktop {

namespace {

using namespace dez::ada::vivu;
using rtl::OUString;

OUString& sessionTempUrl() {
  static OUString url;
  return url;
}

OUString WithoutTrailingSlash(OUString url) {
  if (url.endsWithAsciiL("/", 1)) url = url.copy(0, url.getLength() - 1);
  return url;
}

OUString SystemTempFolder() {
  OUString system;
  osl_getTempDirURL(&system);
  return WithoutTrailingSlash(system);
}

// The folder an earlier session recorded goes only when it is what a session makes: a real
// folder (not a link) right inside the configured or the system's temporary folder. Anything
// else the configuration names stays where it is; only the record is replaced.
void DeletePreviousSessionFolder(const OUString& recorded, const OUString& configured) {
  if (recorded.isEmpty()) return;
  if (!isDirectChildOf(recorded, configured) && !isDirectChildOf(recorded, SystemTempFolder())) return;
  oslFileStatus status;
  if (osl_getFileStatus(recorded, &status, osl_FileStatus_Mask_Type) != osl_File_E_None ||
      status.eType != osl_File_Type_Directory) {
    return;
  }
  utl::DeleteContent(recorded);
}

// The session folder inside `folder`, as a URL; empty when none could be made there.
OUString MakeSessionFolder(const OUString& folder) {
  OUString path, url;
  if (folder.isEmpty() || osl_getSystemPathFromFileURL(folder, &path) != osl_File_E_None ||
      osl_getFileURLFromSystemPath(path, &url) != osl_File_E_None) {
    return OUString();
  }
  OUString made = utl::TempFileService::SetBaseFolder(url);
  OUString madeUrl;
  if (made.isEmpty() || osl_getFileURLFromSystemPath(made, &madeUrl) != osl_File_E_None) return OUString();
  return madeUrl;
}

}  // namespace

void createSessionTempDir() {
  OUString configured = WithoutTrailingSlash(PathOptions().GetTempPath());
  InternalOptions internal;
  DeletePreviousSessionFolder(internal.GetCurrentTempURL(), configured);
  osl_createDirectoryPath(configured);
  OUString made = MakeSessionFolder(configured);
  if (made.isEmpty()) made = MakeSessionFolder(SystemTempFolder());
  internal.SetCurrentTempURL(made);
  sessionTempUrl() = made;
}

void removeSessionTempDir() {
  if (sessionTempUrl().isEmpty()) return;
  // A folder that stays keeps its record: the next start deletes it.
  if (utl::DeleteContent(sessionTempUrl())) InternalOptions().SetCurrentTempURL(OUString());
  sessionTempUrl() = OUString();
}

OUString sessionTempDirUrl() { return sessionTempUrl(); }

uno::Reference<lang::XMultiServiceFactory> createServiceManager() { return createServiceManager(commandLineArguments()); }

uno::Reference<lang::XMultiServiceFactory> createServiceManager(const LaunchArguments& arguments) {
  OUString userDir;
  if (arguments.GetUserDir(userDir)) {
    OUString url, working, absolute;
    if (osl_getFileURLFromSystemPath(userDir, &url) == osl_File_E_None && osl_getProcessWorkingDir(&working) == osl_File_E_None &&
        osl_getAbsoluteFileURL(working, url, &absolute) == osl_File_E_None) {
      rtl_bootstrap_set(OUString(u"UserInstallation"), absolute);
    }
  }
  try {
    uno::Reference<uno::XComponentContext> context = cppu::defaultBootstrap_InitialComponentContext();
    return uno::Reference<lang::XMultiServiceFactory>(context->getServiceManager(), uno::UNO_QUERY);
  } catch (const uno::Exception&) {
    return {};
  }
}

void disposeServiceManager(const uno::Reference<lang::XMultiServiceFactory>& factory) {
  uno::Reference<beans::XPropertySet> properties(factory, uno::UNO_QUERY);
  if (!properties.is()) return;
  try {
    uno::Reference<lang::XComponent> context(properties->getPropertyValue(OUString(u"DefaultContext")), uno::UNO_QUERY);
    if (context.is()) context->dispose();
  } catch (const beans::UnknownPropertyException&) {
  }
}

bool runInstallerHook(const OUString& programPath) {
  OUString url;
  if (osl_getFileURLFromSystemPath(programPath, &url) != osl_File_E_None) return false;
  sal_Int32 slash = url.lastIndexOf(u'/');
  OUString folder = slash < 0 ? url : url.copy(0, slash);
  if (osl_getDirectoryItem(folder + OUString(u"/initialize.ini")) != osl_File_E_None) return false;
  // The setup engine lies in the program's folder. Loading it by bare name would let the
  // system's library search pick up a library of that name from anywhere, the current
  // folder included.
  oslModule engine = osl_loadModule(folder + OUString(u"/set645mi.DLL"), SAL_LOADMODULE_DEFAULT);
  if (engine) {
    typedef void (*Initialize)(const sal_Unicode*);
    if (auto initialize = reinterpret_cast<Initialize>(osl_getAsciiFunctionSymbol(engine, "InstallerInitializeInstallation"))) {
      initialize(programPath.getStr());
    }
    osl_unloadModule(engine);
  }
  return true;
}

void RegisterServices(const uno::Reference<lang::XMultiServiceFactory>& factory) {
  RegisterServices(factory, commandLineArguments());
}

void RegisterServices(const uno::Reference<lang::XMultiServiceFactory>& factory, LaunchArguments& arguments) {
  OUString accept;
  if (!Application::IsRemoteServer()) accept = StartOptions().GetConnectionURL();
  OUString given;
  if (arguments.GetAcceptString(given)) accept = given;
  if (arguments.IsHeadless()) Application::EnableHeadlessMode();
  if (!accept.isEmpty()) startAcceptor(accept);

  const OUString installUser(u"dez.ada.vivu.portal.InstallUser");
  if (Application::IsRemoteServer()) {
    if (factory.is()) factory->createInstanceWithArguments(installUser, uno::Sequence<uno::Any>{uno::Any()});
  } else if (arguments.IsServer()) {
    uno::Reference<container::XContentEnumerationAccess> registered(factory, uno::UNO_QUERY);
    uno::Reference<container::XEnumeration> implementations =
        registered.is() ? registered->createContentEnumeration(installUser) : uno::Reference<container::XEnumeration>();
    if (!implementations.is() || !implementations->hasMoreElements()) {
      arguments.SetBoolParam(LaunchArguments::FLAG_SERVER, false);
    }
  }

  OUString portal;
  arguments.GetPortalConnectString(portal);
  if (!configureUcb(arguments.IsServer(), portal)) throw uno::Exception(OUString(u"RegisterServices, configureUcb"));
  createSessionTempDir();
}

bool configureUcb(bool server, const OUString& portal) {
  uno::Reference<lang::XMultiServiceFactory> factory = comphelper::getProcessServiceFactory();
  if (!factory.is()) return false;
  OUString identity;
  vos::Security().getUserIdent(identity);
  uno::Sequence<uno::Any> arguments{uno::Any(OUString(server ? u"Server" : u"Local")), uno::Any(OUString(u"Office")),
                                    uno::Any(OUString(u"PIPE")),                       uno::Any(identity),
                                    uno::Any(OUString(u"PORTAL")),
                                    uno::Any(portal.isEmpty() ? OUString() : OUString(u",") + portal)};
  return utl::ContentHub::Start(factory, arguments);
}

}  // namespace desktop
