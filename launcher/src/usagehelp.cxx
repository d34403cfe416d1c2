#include "usagehelp.hxx"

#include <osl/file.h>
#include <osl/module.h>
#include <unotools/bootstrap.hxx>
#include <vcl/msgbox.hxx>

#include "officeservices.hxx"
#include "startupmessages.hxx"

namespace desktop {

namespace {

const char kHeader[] =
    "%PRODUCTNAME %PRODUCTVERSION %PRODUCTEXTENSION %BUILDID\n\nUsage: %CMDNAME [options] [documents...]\n\nOptions:\n";
const char kOptions[] =
    "-minimized    \n-invisible    \n-norestore    \n-quickstart   \n-nologo       \n-nolockcheck  \n-nodefault    \n"
    "-headless     \n-help/-h/-?   \n-writer       \n-calc         \n-draw         \n-impress      \n-math         \n"
    "-global       \n-web          \n-o            \n-n            \n";
const char kDescriptions[] =
    "keep startup bitmap minimized.\nno startup screen, no default document and no UI.\nsuppress restart/restore after "
    "fatal errors.\nstarts the quickstart service\ndon't show startup screen.\ndon't check for remote instances using "
    "the installation\ndon't start with an empty document\nlike invisible but no userinteraction at all.\nshow this "
    "message and exit.\ncreate new text document.\ncreate new spreadsheet document.\ncreate new drawing.\ncreate new "
    "presentation.\ncreate new formula.\ncreate new global document.\ncreate new HTML document.\nopen documents "
    "regardless whether they are templates or not.\nalways open documents as new files (use as template).\n";
const char kFurther[] =
    "-display <display>\n      Specify X-Display to use in Unix/X11 versions.\n-p <documents...>\n      print the "
    "specified documents on the default printer.\n-pt <printer> <documents...>\n      print the specified documents "
    "on the specified printer.\n-view <documents...>\n      open the specified documents in viewer-(readonly-)mode.\n"
    "-show <sxi-document>\n      open the specified presentation and start it immediately\n-accept=<accept-string>\n"
    "      Specify an UNO connect-string to create an UNO acceptor through which\n      other programs can connect to "
    "access the API\n-unaccept=<accept-sring>\n      Close an acceptor that was created with -accept=<accept-string>\n"
    "      Use -unnaccept=all to close all open acceptors\nRemaining arguments will be treated as filenames or URLs of "
    "documents to open.\n";

oslModule remoteControl = nullptr;

typedef void (*RemoteControlFunction)();

}  // namespace

String usageText() {
  String header = String::CreateFromAscii(kHeader);
  replaceProductMacros(header);
  header.SearchAndReplace(String::CreateFromAscii("%BUILDID"), String(utl::Bootstrap::getBuildIdData(rtl::OUString())));
  header.SearchAndReplace(String::CreateFromAscii("%CMDNAME"), String::CreateFromAscii("suitehost"));

  // The two columns side by side, as the usage dialog lays them out.
  String options = String::CreateFromAscii(kOptions);
  String descriptions = String::CreateFromAscii(kDescriptions);
  String text = header;
  for (xub_StrLen i = 0; i + 1 < options.GetTokenCount('\n'); ++i) {
    text += options.GetToken(i, '\n');
    text += descriptions.GetToken(i, '\n');
    text += sal_Unicode('\n');
  }
  text += String::CreateFromAscii(kFurther);
  return text;
}

void showUsageHelp() {
  // An information box carries the usage text.
  InfoDialog box(nullptr, usageText());
  box.Execute();
}

void loadRemoteControl() {
  rtl::OUString library = programFolderUrl() + rtl::OUString(u"sts645mi.DLL");
  if (osl_getDirectoryItem(library) != osl_File_E_None) return;
  remoteControl = osl_loadModule(library, SAL_LOADMODULE_DEFAULT);
  if (!remoteControl) return;
  if (auto create = reinterpret_cast<RemoteControlFunction>(osl_getAsciiFunctionSymbol(remoteControl, "CreateRemoteControl"))) {
    create();
  }
}

void unloadRemoteControl() {
  if (!remoteControl) return;
  if (auto destroy = reinterpret_cast<RemoteControlFunction>(osl_getAsciiFunctionSymbol(remoteControl, "DestroyRemoteControl"))) {
    destroy();
  }
  osl_unloadModule(remoteControl);
  remoteControl = nullptr;
}

}  // namespace desktop
