/*
 * Decides what the office shows once start-up ends, and carries out the events that reach it while
 * it runs. openStartupDocuments keeps a fixed order: a help page ends the start at once, then
 * saved documents are offered back, then the command line's lists go to
 * executeDocumentListRequest, and the default document comes only when neither of those two
 * applied. handleApplicationEvent picks a handler by event name, such as OpenOrPrint or
 * BringToFront. Documents load through the desktop's component loader, where a null loader or
 * document means that nothing was opened.
 */
#include "startupdocuments.hxx"

#include <dez/ada/vivu/awt/XWindow.hxx>
#include <dez/ada/vivu/frame/XComponentLoader.hxx>
#include <dez/ada/vivu/frame/XDispatch.hxx>
#include <dez/ada/vivu/lang/XComponent.hxx>
#include <dez/ada/vivu/util/XModifiable.hxx>
#include <dez/ada/vivu/view/XPrintable.hxx>
#include <osl/file.h>
#include <svtools/moduleoptions.hxx>
#include <svtools/pathoptions.hxx>
#include <svtools/recoverylist.hxx>
#include <tools/urlobj.hxx>
#include <unotools/configmgr.hxx>
#include <vcl/help.hxx>
#include <vcl/msgbox.hxx>

#include "acceptors.hxx"
#include "documentrequests.hxx"
#include "emergencysave.hxx"
#include "launcharguments.hxx"
#include "launcherresources.hxx"
#include "officeapp.hxx"
#include "officeservices.hxx"
#include "usagehelp.hxx"

namespace desktop {

namespace {

using namespace dez::ada::vivu;
using rtl::OUString;

// UNO_QUERY gives an empty reference instead of throwing when the desktop has no loader interface,
// so callers test is() first.
uno::Reference<frame::XComponentLoader> Loader() {
  return uno::Reference<frame::XComponentLoader>(officeDesktop(), uno::UNO_QUERY);
}

// A document that cannot be loaded is no document, whatever the loader throws.
uno::Reference<lang::XComponent> Load(const uno::Reference<frame::XComponentLoader>& loader, const OUString& url,
                                      const OUString& target, const uno::Sequence<beans::PropertyValue>& arguments) {
  try {
    return loader->loadComponentFromURL(url, target, 0, arguments);
  } catch (const uno::Exception&) {
    // Null lets callers use one test for a load that threw and a load that simply gave nothing.
    return uno::Reference<lang::XComponent>();
  }
}

// The module options, as the command line names them: which module must be installed, and
// which empty document it opens.
struct ModuleChoice {
  // Null in kFallbacks, whose loop looks only at the installed module and must not call through
  // this pointer.
  bool (LaunchArguments::*given)() const;
  ModuleOptions::Module module;
  ModuleOptions::Factory factory;
};
// Order matters: the first option given wins and the search stops there. The last two rows open
// other kinds of document but belong to the Writer module, so that is the one checked.
const ModuleChoice kModuleChoices[] = {
    {&LaunchArguments::IsWriter, ModuleOptions::Module::Writer, ModuleOptions::Factory::Writer},
    {&LaunchArguments::IsCalc, ModuleOptions::Module::Calc, ModuleOptions::Factory::Calc},
    {&LaunchArguments::IsImpress, ModuleOptions::Module::Impress, ModuleOptions::Factory::Impress},
    {&LaunchArguments::IsDraw, ModuleOptions::Module::Draw, ModuleOptions::Factory::Draw},
    {&LaunchArguments::IsMath, ModuleOptions::Module::Math, ModuleOptions::Factory::Math},
    {&LaunchArguments::IsGlobal, ModuleOptions::Module::Writer, ModuleOptions::Factory::WriterGlobal},
    {&LaunchArguments::IsWeb, ModuleOptions::Module::Writer, ModuleOptions::Factory::WriterWeb},
};
// Without a module option: text, spreadsheet, presentation, drawing, whichever is installed
// first.
const ModuleChoice kFallbacks[] = {
    {nullptr, ModuleOptions::Module::Writer, ModuleOptions::Factory::Writer},
    {nullptr, ModuleOptions::Module::Calc, ModuleOptions::Factory::Calc},
    {nullptr, ModuleOptions::Module::Impress, ModuleOptions::Factory::Impress},
    {nullptr, ModuleOptions::Module::Draw, ModuleOptions::Factory::Draw},
};

// A backup may only be deleted where the emergency save puts its copies: right in the
// backup folder. The recovery list lives in the user's configuration, which may say
// anything; a document kept as it was (backup = source) is the user's own file.
void DeleteBackup(const RecoveryEntry& entry) {
  if (entry.backupUrl.isEmpty() || entry.backupUrl == entry.sourceUrl) return;
  if (isDirectChildOf(entry.backupUrl, PathOptions().GetBackupPath())) osl_removeFile(entry.backupUrl);
}

// Returns the box's raw result, which RecoverDocuments tells apart as yes, no, cancel or anything
// else. The source takes the place of "$1", and Yes is the default button.
short AskRecovery(const OUString& source) {
  String text = LauncherResId(10000).toString();
  text.SearchAndReplace(String::CreateFromAscii("$1"), String(source));
  QuestionDialog box(nullptr, WB_YES_NO_CANCEL | WB_DEF_YES, text);
  box.SetText(LauncherResId(10001).toString());
  return box.Execute();
}

// Offers each saved document back; true when one of them was opened.
bool RecoverDocuments() {
  RecoveryList recovery;
  if (recovery.IsEmpty()) return false;
  uno::Reference<frame::XComponentLoader> loader = Loader();
  // No entry has been taken yet, so a missing loader costs no backup.
  if (!loader.is()) return false;
  bool restored = false;
  RecoveryEntry entry;
  while (recovery.TakeNext(entry)) {
    INetURLObject source(String(entry.sourceUrl));
    bool valid = !source.HasError();
    // Stays empty when the source is not a URL, as with the title of a document that was never
    // saved.
    OUString salvaged = valid ? OUString(source.GetMainURL(INetURLObject::DECODE_NONE)) : OUString();
    // A document kept where it was is reopened without a question and with the Referer argument
    // alone.
    bool same = entry.sourceUrl == entry.backupUrl;
    // The list keeps URLs as the documents had them, escapes and all; the question shows
    // them as a person reads them.
    short answer = same ? RET_YES : AskRecovery(valid ? OUString(source.GetMainURL(INetURLObject::DECODE_ALL)) : entry.sourceUrl);
    if (answer == RET_CANCEL) {
      // Cancel stands for all that remain: this backup goes, then each entry still in the list is
      // taken and its backup deleted too. Documents already reopened stay open.
      DeleteBackup(entry);
      while (recovery.TakeNext(entry)) DeleteBackup(entry);
      break;
    }
    if (answer == RET_NO) {
      DeleteBackup(entry);
      continue;
    }
    // Any result other than yes, no or cancel skips the document but leaves its backup on disk.
    if (answer != RET_YES) continue;
    uno::Sequence<beans::PropertyValue> arguments{makeProperty(u"Referer", uno::Any(OUString(u"private:user")))};
    if (!same) {
      // A saved new document has its title for a source: it comes back as a new document.
      arguments = {arguments[0], makeProperty(u"AsTemplate", uno::Any(!valid)), makeProperty(u"SalvagedFile", uno::Any(salvaged))};
    }
    try {
      uno::Reference<lang::XComponent> document = loader->loadComponentFromURL(entry.backupUrl, OUString(u"_default"), 0, arguments);
      if (!document.is()) continue;
      // Set before filter and location are put back, so a failure in those steps still counts as
      // an opened document and keeps the default document away.
      restored = true;
      // An entry without a filter name, or with a title for a source, lacks what the steps below
      // need; its document stays as it was loaded.
      if (entry.filterName.isEmpty() || !valid) continue;
      // The copy carries its source's location and filter again, so a save goes back there.
      uno::Reference<frame::XModel> model(document, uno::UNO_QUERY);
      if (!model.is()) continue;
      uno::Sequence<beans::PropertyValue> current = model->getArgs();
      bool set = false;
      // Overwrites a filter name the model already lists, so that the arguments do not end up with
      // two; only when none is found is one appended.
      for (sal_Int32 i = 0; i < current.getLength(); ++i) {
        if (current[i].Name.equalsAscii("FilterName")) {
          current[i].Value = uno::Any(entry.filterName);
          set = true;
        }
      }
      if (!set) {
        current.realloc(current.getLength() + 1);
        current[current.getLength() - 1] = makeProperty(u"FilterName", uno::Any(entry.filterName));
      }
      // This is the source's URL with its escapes kept: a name shown as "My Text.odt" in the
      // question goes back here as "My%20Text.odt".
      model->attachResource(salvaged, current);
    } catch (const uno::Exception&) {
      // This document stays lost; the next one is offered.
    }
  }
  return restored;
}

// "Open" and "Print" events: one entry per line, "@name" choosing the printer for those
// after it.
void OpenOrPrint(const OUString& data, bool print) {
  uno::Reference<frame::XComponentLoader> loader = Loader();
  if (!loader.is()) return;
  const uno::Any yes(true);
  uno::Sequence<beans::PropertyValue> arguments{makeProperty(u"Referer", uno::Any(OUString(u"private:OpenEvent")))};
  if (print) {
    // A print job works on a hidden, read-only view of its own. The Referer from the first list is
    // carried over.
    arguments = {arguments[0], makeProperty(u"ReadOnly", yes), makeProperty(u"OpenNewView", yes),
                 makeProperty(u"Hidden", yes), makeProperty(u"Silent", yes)};
  }
  OUString printer;
  sal_Int32 index = 0;
  // getToken moves index behind the next line break and sets it to -1 after the last entry, which
  // ends the loop. Printing "@Laser\na.odt\nb.odt", the first round only stores Laser, and the
  // next two print both files there.
  while (index >= 0 && !data.isEmpty()) {
    OUString entry = data.getToken(0, u'\n', index);
    if (entry.isEmpty()) continue;
    // A lone "@" names no printer and goes on as a path.
    if (entry.getLength() > 1 && entry[0] == '@') {
      printer = entry.copy(1);
      continue;
    }
    OUString url = makeAbsoluteUrl(entry);
    // A command leaves no document to print or close, so its round ends here for both events.
    if (isCommandUrl(url)) {
      try {
        util::URL command;
        uno::Reference<frame::XDispatch> dispatch = queryCommandDispatch(url, command);
        // The notifying interface is preferred because RequestExecutor is then told when the
        // command has finished. Plain dispatch comes second, and without a dispatcher the entry is
        // dropped.
        uno::Reference<frame::XNotifyingDispatch> notifying(dispatch, uno::UNO_QUERY);
        if (notifying.is()) {
          notifying->dispatchWithNotification(command, arguments, RequestExecutor::GetInstance().get());
        } else if (dispatch.is()) {
          dispatch->dispatch(command, arguments);
        }
      } catch (const uno::Exception&) {
      }
      continue;
    }
    OUString target(print ? u"_blank" : u"_default");
    // Private URLs, such as those for new empty documents, get a frame of their own for "Open"
    // too.
    if (INetURLObject(String(url)).GetProtocol() == SCHEME_PRIVATE) target = OUString(u"_blank");
    uno::Reference<lang::XComponent> document = Load(loader, url, target, arguments);
    // Querying a null document gives a null printable, so one test covers a failed load and a
    // component that cannot print.
    uno::Reference<view::XPrintable> printable(document, uno::UNO_QUERY);
    if (!printable.is()) {
      // Nothing came of it: an office left without any window ends.
      if (!officeHasFrames()) {
        // The remaining entries are given up as well, since no further load should begin in an
        // office that is ending.
        terminateDesktop();
        return;
      }
      continue;
    }
    // For "Open" the work ends with the load; the steps below print the document and take it away
    // again.
    if (!print) continue;
    try {
      if (!printer.isEmpty()) printable->setPrinter({makeProperty(u"Name", uno::Any(printer))});
      // The document goes only once its job is out.
      printable->print({makeProperty(u"Silent", yes), makeProperty(u"Wait", yes)});
    } catch (const uno::Exception&) {
    }
    // A separate try, so that the hidden document is closed even when setting the printer or
    // printing threw.
    try {
      uno::Reference<util::XCloseable> closeable(document, uno::UNO_QUERY);
      if (closeable.is()) {
        // With true, whoever vetoes the closing takes over the duty to close the document later,
        // which is why the veto can be ignored below.
        closeable->close(true);
      } else {
        document->dispose();
      }
    } catch (const util::CloseVetoException&) {
    } catch (const uno::Exception&) {
    }
  }
}

// Tries the active frame, then the first frame in the desktop's list, and turns to the default
// document only when neither exists.
void BringToFront() {
  uno::Reference<frame::XFramesSupplier> desktop(officeDesktop(), uno::UNO_QUERY);
  if (!desktop.is()) return;
  uno::Reference<frame::XFrame> frame = desktop->getActiveFrame();
  if (!frame.is()) {
    uno::Reference<frame::XFrames> frames = desktop->getFrames();
    if (frames.is() && frames->getCount() > 0) frames->getByIndex(0) >>= frame;
  }
  if (!frame.is()) {
    openDefaultDocument();
    return;
  }
  uno::Reference<awt::XTopWindow> window(frame->getContainerWindow(), uno::UNO_QUERY);
  if (window.is()) window->toFront();
}

}  // namespace

bool isCommandUrl(const OUString& url) {
  return url.startsWithAscii(".uno") || url.startsWithAscii("slot:") || url.startsWithAscii("macro:");
}

OUString makeAbsoluteUrl(const OUString& path) {
  // Must come before the path handling, which could take a command such as ".uno:Save" for a
  // relative file name.
  if (isCommandUrl(path)) return path;
  OUString working;
  osl_getProcessWorkingDir(&working);
  INetURLObject base{String(working)};
  // Without the final slash the folder's last part would count as a file name: "a.odt" against
  // C:/work would become C:/a.odt instead of C:/work/a.odt.
  base.setFinalSlash();
  INetURLObject absolute;
  bool wasAbsolute = false;
  // A path that cannot be resolved goes back unchanged, and the later load decides what becomes of
  // it.
  if (!base.smartRel2Abs(String(path), absolute, wasAbsolute)) return path;
  OUString url = absolute.GetMainURL(INetURLObject::DECODE_NONE);
  oslFileStatus status;
  // Where the file is missing, the URL is not a local one or the field is not filled, the URL
  // computed above stands.
  if (osl_getFileStatus(url, &status, osl_FileStatus_Mask_FileURL) == osl_File_E_None &&
      (status.uValidFields & osl_FileStatus_Mask_FileURL) && !status.ustrFileURL.isEmpty()) {
    return status.ustrFileURL;
  }
  return url;
}

OUString helpStartPageUrl(const LaunchArguments& arguments) {
  struct HelpPage {
    bool (LaunchArguments::*given)() const;
    const char16_t* url;
  };
  static const HelpPage pages[] = {
      {&LaunchArguments::IsHelpWriter, u"vnd.ded.aved.help://swriter/start"},
      {&LaunchArguments::IsHelpCalc, u"vnd.ded.aved.help://scalc/start"},
      {&LaunchArguments::IsHelpDraw, u"vnd.ded.aved.help://sdraw/start"},
      {&LaunchArguments::IsImpressHelp, u"vnd.ded.aved.help://simpress/start"},
      {&LaunchArguments::IsHelpBasic, u"vnd.ded.aved.help://sbasic/start"},
      {&LaunchArguments::IsHelpMath, u"vnd.ded.aved.help://smath/start"},
  };
  // Table order decides when several help options are given. With the locale "de" the page's URL
  // ends in "?Language=de&System=WIN"; a locale that cannot be read leaves the Language value
  // empty.
  for (const HelpPage& page : pages) {
    if (!(arguments.*page.given)()) continue;
    OUString locale;
    utl::ConfigurationManager::GetDirectConfigProperty(utl::ConfigurationManager::LOCALE) >>= locale;
    return OUString(page.url) + OUString(u"?Language=") + locale + OUString(u"&System=WIN");
  }
  return OUString();
}

void openStartupDocuments() { openStartupDocuments(commandLineArguments()); }

void openDefaultDocument() { openDefaultDocument(commandLineArguments()); }

void openStartupDocuments(const LaunchArguments& arguments) {
  // With quickstart the help options are not looked at. Otherwise a help page ends the start: no
  // recovery, no lists, no default document.
  if (!arguments.IsQuickstart()) {
    OUString help = helpStartPageUrl(arguments);
    if (!help.isEmpty()) {
      Help::Get().Start(String(help), nullptr);
      return;
    }
  }

  bool restored = false;
  if (!arguments.IsServer() && !arguments.IsNoRestore()) restored = RecoverDocuments();

  bool requested = false;
  if (!arguments.IsServer()) {
    DocumentListRequest request;
    arguments.GetOpenList(request.openList);
    arguments.GetViewList(request.viewList);
    arguments.GetStartList(request.startList);
    arguments.GetPrintList(request.printList);
    arguments.GetForceOpenList(request.forceOpenList);
    arguments.GetForceNewList(request.forceNewList);
    arguments.GetPrinterName(request.printerName);
    arguments.GetPrintToList(request.printToList);
    // Print-to files count only together with a printer name; without one they leave requested
    // false, and the default document may open instead. The outcome of the request is not looked
    // at, so a list whose files all fail still keeps the default document away.
    requested = !request.openList.isEmpty() || !request.viewList.isEmpty() || !request.startList.isEmpty() ||
                !request.printList.isEmpty() || !request.forceOpenList.isEmpty() || !request.forceNewList.isEmpty() ||
                (!request.printToList.isEmpty() && !request.printerName.isEmpty());
    if (requested) executeDocumentListRequest(request);
  }

  if (!requested && !restored && !arguments.IsServer() && !arguments.IsQuickstart() && !arguments.IsInvisible() &&
      !arguments.IsBean()) {
    openDefaultDocument(arguments);
  }
}

void openDefaultDocument(const LaunchArguments& arguments) {
  // Guards both routes into this function, from start-up and from BringToFront.
  if (startPageShown || arguments.IsNoDefault()) return;
  ModuleOptions options;
  OUString url;
  if (arguments.IsModuleOptionSet()) {
    for (const ModuleChoice& choice : kModuleChoices) {
      if (!(arguments.*choice.given)()) continue;
      if (options.IsModuleInstalled(choice.module)) url = options.GetFactoryEmptyDocumentURL(choice.factory);
      // Leaves at the first option given, installed or not; if not, url is still empty and the
      // fallbacks take over.
      break;
    }
  }
  // Ends at once when the option above gave a URL. If Math is asked for but neither Math nor
  // Writer is installed, the second row supplies a spreadsheet, provided Calc is there.
  for (const ModuleChoice& choice : kFallbacks) {
    if (!url.isEmpty()) break;
    if (options.IsModuleInstalled(choice.module)) url = options.GetFactoryEmptyDocumentURL(choice.factory);
  }
  if (url.isEmpty()) return;  // no module installed: nothing to open
  uno::Reference<frame::XComponentLoader> loader = Loader();
  if (!loader.is()) return;
  // The end is posted as a user event, so it runs from the event loop after this call has returned
  // and not inside it.
  if (!Load(loader, url, OUString(u"_default"), {}).is()) {
    // Nothing to show: the office would sit there without a window.
    Application::PostUserEvent(STATIC_LINK(nullptr, OfficeApplication, terminateDesktopEvent));
  }
}

// Names are compared whole, and an unknown one does nothing. What data holds depends on the name:
// a list of entries for "Open" and "Print", a URL for "OPENHELPURL".
void handleApplicationEvent(const ApplicationEvent& event) {
  const ByteString& name = event.GetEvent();
  OUString data = event.GetData();
  bool invisible = commandLineArguments().IsInvisible();
  if (name.Equals("Open") || name.Equals("Print")) {
    OpenOrPrint(data, name.Equals("Print"));
  } else if (name.Equals("APPEAR")) {
    if (!invisible) BringToFront();
  } else if (name.Equals("QUICKSTART")) {
    if (!invisible) {
      try {
        // A quickstart service that cannot be created is ignored, and the office runs on without
        // it.
        createOfficeService(u"dez.ada.vivu.office.Quickstart", uno::Sequence<uno::Any>{uno::Any(true)});
      } catch (const uno::Exception&) {
      }
    }
  } else if (name.Equals("ACCEPT")) {
    startAcceptor(data);
  } else if (name.Equals("UNACCEPT")) {
    removeAcceptor(data);
  } else if (name.Equals("SaveDocuments")) {
    // Cleared first, so that the result of an earlier save cannot pass for this one while it is
    // still running.
    setEmergencySaveDone(false);
    setEmergencySaveDone(emergencySave(3));
  } else if (name.Equals("OPENHELPURL")) {
    Help::Get().Start(String(data), nullptr);
  } else if (name.Equals("HELP")) {
    showUsageHelp();
  }
}

}  // namespace desktop
