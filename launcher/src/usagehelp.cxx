#include "usagehelp.hxx"

#include <algorithm>

#include <osl/file.h>
#include <osl/module.h>
#include <unotools/bootstrap.hxx>
#include <vcl/msgbox.hxx>

#include "launcherresources.hxx"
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

UsageTexts usageTexts() {
  UsageTexts texts;
  texts.header = String::CreateFromAscii(kHeader);
  replaceProductMacros(texts.header);
  texts.header.SearchAndReplace(String::CreateFromAscii("%BUILDID"), String(utl::Bootstrap::getBuildIdData(rtl::OUString())));
  texts.header.SearchAndReplace(String::CreateFromAscii("%CMDNAME"), String::CreateFromAscii("suitehost"));
  texts.options = String::CreateFromAscii(kOptions);
  texts.descriptions = String::CreateFromAscii(kDescriptions);
  texts.further = String::CreateFromAscii(kFurther);
  return texts;
}

UsageHelpDialog::UsageHelpDialog(ResMgr* resources)
    : ModalDialog(nullptr, ResourceId(2101, resources)),
      header_(this, ResourceId(2102, resources)),
      options_(this, ResourceId(2103, resources)),
      descriptions_(this, ResourceId(2104, resources)),
      further_(this, ResourceId(2105, resources)),
      ok_(this, ResourceId(2106, resources)),
      fromResource_(GetResDialog() != nullptr) {
  FreeResource();
}

void UsageHelpDialog::SetTexts(const UsageTexts& texts) {
  header_.SetText(texts.header);
  options_.SetText(texts.options);
  descriptions_.SetText(texts.descriptions);
  further_.SetText(texts.further);
  if (fromResource_) return;
  // Without its resource the dialog still shows the whole usage, laid out as the resource
  // would: the header, the two columns side by side, the further options, OK at the end.
  constexpr long kMargin = 8, kGap = 12;
  ok_.SetText(String::CreateFromAscii("OK"));
  const Size header = header_.CalcMinimumSize(), options = options_.CalcMinimumSize(),
             descriptions = descriptions_.CalcMinimumSize(), further = further_.CalcMinimumSize(),
             button = ok_.CalcMinimumSize();
  const long columns = std::max(options.Height(), descriptions.Height());
  const long width = std::max({header.Width(), options.Width() + kGap + descriptions.Width(), further.Width()}) + 2 * kMargin;
  long y = kMargin;
  header_.SetPosSizePixel(Point(kMargin, y), header);
  y += header.Height();
  options_.SetPosSizePixel(Point(kMargin, y), options);
  descriptions_.SetPosSizePixel(Point(kMargin + options.Width() + kGap, y), descriptions);
  y += columns + kGap;
  further_.SetPosSizePixel(Point(kMargin, y), further);
  y += further.Height() + kGap;
  const Size okSize(std::max(button.Width(), 60L), button.Height());
  ok_.SetPosSizePixel(Point(width - kMargin - okSize.Width(), y), okSize);
  SetOutputSizePixel(Size(width, y + okSize.Height() + kMargin));
  for (Window* text : std::initializer_list<Window*>{&header_, &options_, &descriptions_, &further_, &ok_}) text->Show();
}

void showUsageHelp() {
  UsageHelpDialog dialog(launcherResources());
  dialog.SetTexts(usageTexts());
  dialog.Execute();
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
