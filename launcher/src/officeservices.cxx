#include "officeservices.hxx"

#include <comphelper/processfactory.hxx>
#include <dez/ada/vivu/frame/XFrame.hxx>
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
