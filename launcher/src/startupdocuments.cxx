// First bodies: the command line's open list and the default document. Help start pages,
// recovery, the request executor's view, print and template modes come with the document
// request work.
#include "startupdocuments.hxx"

#include <dez/ada/vivu/frame/XComponentLoader.hxx>
#include <osl/file.h>
#include <svtools/moduleoptions.hxx>
#include <tools/urlobj.hxx>

#include "launcharguments.hxx"
#include "officeapp.hxx"
#include "officeservices.hxx"
#include "usagehelp.hxx"

namespace desktop {

namespace {

using namespace dez::ada::vivu;
using rtl::OUString;

uno::Reference<frame::XComponentLoader> Loader() {
  return uno::Reference<frame::XComponentLoader>(createOfficeService(u"dez.ada.vivu.frame.Desktop"), uno::UNO_QUERY);
}

bool Load(const uno::Reference<frame::XComponentLoader>& loader, const OUString& url) {
  try {
    return loader->loadComponentFromURL(url, OUString(u"_default"), 0, {}).is();
  } catch (const uno::Exception&) {
    return false;
  }
}

// Opens each line of a line-feed separated list; tells whether any opened.
bool OpenList(const OUString& list) {
  uno::Reference<frame::XComponentLoader> loader = Loader();
  if (!loader.is() || list.isEmpty()) return false;
  bool opened = false;
  sal_Int32 index = 0;
  while (index >= 0) {
    OUString line = list.getToken(0, u'\n', index);
    if (!line.isEmpty()) opened |= Load(loader, makeAbsoluteUrl(String(line)));
  }
  return opened;
}

}  // namespace

String makeAbsoluteUrl(const String& path) {
  OUString working;
  osl_getProcessWorkingDir(&working);
  INetURLObject base(working + OUString(u"/"));
  INetURLObject absolute;
  bool wasAbsolute = false;
  if (!base.smartRel2Abs(path, absolute, wasAbsolute)) return path;
  return absolute.GetMainURL();
}

void openStartupDocuments() {
  LaunchArguments& arguments = commandLineArguments();
  if (OpenList(arguments.GetStringParam(LaunchArguments::CMD_STRINGPARAM_OPENLIST))) return;
  if (!arguments.IsNoDefault() && !arguments.IsInvisible() && !arguments.IsQuickstart() &&
      !arguments.HasPrintRequests()) {
    openDefaultDocument();
  }
}

void openDefaultDocument() {
  if (startPageShown) return;
  struct Module {
    bool (LaunchArguments::*given)() const;
    ModuleOptions::Module module;
    ModuleOptions::Factory factory;
  };
  static const Module modules[] = {
      {&LaunchArguments::IsWriter, ModuleOptions::Module::Writer, ModuleOptions::Factory::Writer},
      {&LaunchArguments::IsCalc, ModuleOptions::Module::Calc, ModuleOptions::Factory::Calc},
      {&LaunchArguments::IsImpress, ModuleOptions::Module::Impress, ModuleOptions::Factory::Impress},
      {&LaunchArguments::IsDraw, ModuleOptions::Module::Draw, ModuleOptions::Factory::Draw},
      {&LaunchArguments::IsMath, ModuleOptions::Module::Math, ModuleOptions::Factory::Math},
      {&LaunchArguments::IsGlobal, ModuleOptions::Module::Writer, ModuleOptions::Factory::WriterGlobal},
      {&LaunchArguments::IsWeb, ModuleOptions::Module::Writer, ModuleOptions::Factory::WriterWeb},
  };
  LaunchArguments& arguments = commandLineArguments();
  ModuleOptions options;
  OUString url;
  for (const Module& m : modules) {
    if ((arguments.*m.given)() && options.IsModuleInstalled(m.module)) {
      url = options.GetFactoryEmptyDocumentURL(m.factory);
      break;
    }
  }
  if (url.isEmpty()) {
    for (const Module& m : modules) {
      if (options.IsModuleInstalled(m.module)) {
        url = options.GetFactoryEmptyDocumentURL(m.factory);
        break;
      }
    }
  }
  uno::Reference<frame::XComponentLoader> loader = Loader();
  if (url.isEmpty() || !loader.is() || !Load(loader, url)) {
    // Nothing to show: the office would sit there without a window.
    Application::PostUserEvent(STATIC_LINK(nullptr, OfficeApplication, terminateDesktopEvent));
  }
}

void handleApplicationEvent(const ApplicationEvent& event) {
  if (event.GetEvent().Equals("HELP")) {
    showUsageHelp();
  } else if (event.GetEvent().Equals("Open")) {
    OpenList(OUString(event.GetData()));
  }
}

}  // namespace desktop
