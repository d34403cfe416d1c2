#include "servicebootstrap.hxx"

#include <cppuhelper/bootstrap.hxx>
#include <dez/ada/vivu/beans/XPropertySet.hxx>
#include <dez/ada/vivu/lang/Exceptions.hxx>
#include <dez/ada/vivu/lang/XComponent.hxx>
#include <osl/file.h>
#include <osl/module.h>
#include <rtl/bootstrap.h>
#include <rtl/random.h>
#include <svtools/pathoptions.hxx>
#include <vcl/svapp.hxx>

#include "acceptors.hxx"
#include "launcharguments.hxx"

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

// A new folder of this session inside `folder`; empty when none could be made.
OUString MakeSessionFolder(const OUString& folder) {
  if (folder.isEmpty() || osl_getDirectoryItem(folder) != osl_File_E_None) return OUString();
  rtlRandomPool pool = rtl_random_createPool();
  OUString made;
  for (int attempt = 0; attempt < 16 && made.isEmpty(); ++attempt) {
    sal_uInt32 number = 0;
    rtl_random_getBytes(pool, &number, sizeof number);
    OUString candidate = folder + OUString(u"/sv") + OUString::number(sal_Int64(number % 100000)) + OUString(u".tmp");
    if (osl_createDirectory(candidate) == osl_File_E_None) made = candidate;
  }
  rtl_random_destroyPool(pool);
  return made;
}

void RemoveTree(const OUString& url) {
  std::vector<OUString> entries;
  if (osl_listDirectory(url, &entries) == osl_File_E_None) {
    for (const OUString& entry : entries) {
      oslFileStatus status;
      if (osl_getFileStatus(entry, &status, osl_FileStatus_Mask_Type) == osl_File_E_None &&
          status.eType == osl_File_Type_Directory) {
        RemoveTree(entry);
      } else {
        osl_removeFile(entry);
      }
    }
  }
  osl_removeDirectory(url);
}

void createSessionTempDir() {
  OUString configured = WithoutTrailingSlash(PathOptions().GetTempPath());
  osl_createDirectoryPath(configured);
  OUString made = MakeSessionFolder(configured);
  if (made.isEmpty()) {
    OUString system;
    osl_getTempDirURL(&system);
    made = MakeSessionFolder(WithoutTrailingSlash(system));
  }
  sessionTempUrl() = made;
}

}  // namespace

uno::Reference<lang::XMultiServiceFactory> createServiceManager() {
  OUString userDir;
  if (commandLineArguments().GetUserDir(userDir)) {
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

void RegisterServices(const uno::Reference<lang::XMultiServiceFactory>&) {
  LaunchArguments& arguments = commandLineArguments();
  OUString accept;
  arguments.GetAcceptString(accept);
  if (arguments.IsHeadless()) Application::EnableHeadlessMode();
  if (!accept.isEmpty()) startAcceptor(accept);
  createSessionTempDir();
}

void removeSessionTempDir() {
  if (sessionTempUrl().isEmpty()) return;
  RemoveTree(sessionTempUrl());
  sessionTempUrl() = OUString();
}

}  // namespace desktop
