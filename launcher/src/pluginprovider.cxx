#include "pluginprovider.hxx"

#include <vector>

#include <comphelper/processfactory.hxx>
#include <dez/ada/vivu/lang/XInitialization.hxx>
#include <osl/file.h>
#include <vcl/svapp.hxx>

namespace desktop {

using namespace dez::ada::vivu;
using rtl::OUString;

uno::Reference<uno::XInterface> PluginBridgeProvider::getInstance(const OUString& name) {
  osl::MutexGuard guard(mutex_);
  if (name.equalsAscii("PluginFactory")) {
    return uno::Reference<uno::XInterface>(static_cast<lang::XSingleServiceFactory*>(new BrowserPluginFactory(manager_)));
  }
  if (name.equalsAscii("ServiceManager")) return uno::Reference<uno::XInterface>(comphelper::getProcessServiceFactory().iface());
  throw container::NoSuchElementException(OUString());
}

uno::Reference<uno::XInterface> BrowserPluginFactory::createInstance() {
  osl::MutexGuard guard(mutex_);
  return manager_.is() ? manager_->createInstance(OUString(u"dez.ada.vivu.mozilla.Plugin")) : uno::Reference<uno::XInterface>();
}

uno::Reference<uno::XInterface> BrowserPluginFactory::createInstanceWithArguments(const uno::Sequence<uno::Any>& arguments) {
  uno::Reference<uno::XInterface> plugin = createInstance();
  uno::Reference<lang::XInitialization> init(plugin, uno::UNO_QUERY);
  if (init.is()) init->initialize(arguments);
  return plugin;
}

StartupBitmapWindow::StartupBitmapWindow(const Bitmap& bitmap) : WorkWindow(nullptr, WB_NOBORDER), bitmap_(bitmap) {
  FitAndShow();
  Application::AddEventListener(LINK(this, StartupBitmapWindow, OnAppEvent));
}

StartupBitmapWindow::~StartupBitmapWindow() {
  Application::RemoveEventListener(LINK(this, StartupBitmapWindow, OnAppEvent));
  Hide();
}

void StartupBitmapWindow::FitAndShow() {
  // Top levels here have no frame borders: the window is the picture's size.
  SetPosSizePixel(Point(0, 0), bitmap_.GetSizePixel());
  // Fewer colours would show the picture as noise.
  if (GetColorCount() > 15) {
    Show();
    Update();
  }
}

void StartupBitmapWindow::Paint(const Rectangle&) {
  DrawBitmap(Point(0, 0), bitmap_);
  Flush();
}

IMPL_LINK(StartupBitmapWindow, OnAppEvent, void*, data) {
  const auto* event = static_cast<const ToolkitEvent*>(data);
  if (event && event->id == TOOLKIT_EVENT_SETTINGS_CHANGED) Invalidate();
  return 0;
}

void fixFileNameCase(INetURLObject& url) {
  if (url.GetProtocol() != SCHEME_FILE) return;
  const String wanted = url.GetName();
  if (wanted.Len() == 0) return;
  INetURLObject folder(url);
  OUString folderUrl = folder.GetMainURL(INetURLObject::DECODE_NONE);
  folderUrl = folderUrl.copy(0, folderUrl.lastIndexOf(u'/'));
  std::vector<OUString> entries;
  if (osl_listDirectory(folderUrl, &entries) != osl_File_E_None) return;
  // The names are compared as the folder lists them, never as a search pattern: a "?" or
  // "*" in the URL names nothing but itself.
  const OUString exact = wanted;
  OUString match;
  int matches = 0;
  for (const OUString& entry : entries) {
    oslFileStatus status;
    if (osl_getFileStatus(entry, &status, osl_FileStatus_Mask_FileName) != osl_File_E_None) continue;
    const OUString& name = status.ustrFileName;
    if (name == exact) return;
    if (name.equalsIgnoreAsciiCase(exact)) {
      match = name;
      ++matches;
    }
  }
  if (matches == 1) url.SetName(String(match));
}

void doNothing() {}

void windowPlaced(Window& window) {
  window.Resize();
  window.Move();
}

}  // namespace desktop
