#include "officeservices.hxx"

#include <comphelper/processfactory.hxx>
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
