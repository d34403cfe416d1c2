#include "officeservices.hxx"

#include <comphelper/processfactory.hxx>
#include <dez/ada/vivu/frame/XFrame.hxx>
#include <osl/file.h>
#include <vos/process.hxx>

namespace desktop {

using namespace dez::ada::vivu;

uno::Reference<uno::XInterface> createOfficeService(const char16_t* name) {
  uno::Reference<lang::XMultiServiceFactory> factory = comphelper::getProcessServiceFactory();
  return factory.is() ? factory->createInstance(rtl::OUString(name)) : uno::Reference<uno::XInterface>();
}

uno::Reference<uno::XInterface> createOfficeService(const char16_t* name, const uno::Sequence<uno::Any>& arguments) {
  uno::Reference<lang::XMultiServiceFactory> factory = comphelper::getProcessServiceFactory();
  return factory.is() ? factory->createInstanceWithArguments(rtl::OUString(name), arguments)
                      : uno::Reference<uno::XInterface>();
}

uno::Reference<uno::XInterface> officeDesktop() { return createOfficeService(u"dez.ada.vivu.frame.Desktop"); }

bool officeHasFrames() {
  uno::Reference<frame::XFramesSupplier> desktop(officeDesktop(), uno::UNO_QUERY);
  uno::Reference<frame::XFrames> frames = desktop.is() ? desktop->getFrames() : uno::Reference<frame::XFrames>();
  return frames.is() && frames->hasElements();
}

beans::PropertyValue makeProperty(const char16_t* name, const uno::Any& value) {
  return beans::PropertyValue(rtl::OUString(name), 0, value, beans::PropertyState_DIRECT_VALUE);
}

namespace {
rtl::OUString SystemPath(const rtl::OUString& url) {
  rtl::OUString path;
  return osl_getSystemPathFromFileURL(url, &path) == osl_File_E_None ? path : rtl::OUString();
}
bool IsSeparator(sal_Unicode c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}
}  // namespace

bool isDirectChildOf(const rtl::OUString& url, const rtl::OUString& folderUrl) {
  rtl::OUString entry = SystemPath(url);
  rtl::OUString folder = SystemPath(folderUrl);
  if (entry.isEmpty() || folder.isEmpty()) return false;
  while (folder.getLength() > 1 && IsSeparator(folder[folder.getLength() - 1])) folder = folder.copy(0, folder.getLength() - 1);
  sal_Int32 cut = entry.getLength() - 1;
  while (cut >= 0 && !IsSeparator(entry[cut])) --cut;
  if (cut < 0) return false;
  rtl::OUString name = entry.copy(cut + 1);
  if (name.isEmpty() || name.equalsAscii(".") || name.equalsAscii("..")) return false;
  rtl::OUString parent = cut == 0 ? entry.copy(0, 1) : entry.copy(0, cut);
#ifdef _WIN32
  return parent.equalsIgnoreAsciiCase(folder);
#else
  return parent == folder;
#endif
}

rtl::OUString executableUrl() {
  rtl::OUString url;
  vos::StartupInfo().getExecutableFile(url);
  return url;
}

rtl::OUString programFolderUrl() {
  rtl::OUString url = executableUrl();
  return url.copy(0, url.lastIndexOf(u'/') + 1);
}

}  // namespace desktop
