// URLs reach the URL transformer from other programs' command lines: it must take any text
// apart without reading past it, and what it says is the URL must be the URL.
#include <cstdint>
#include <cstdlib>

#include <cppuhelper/bootstrap.hxx>
#include <dez/ada/vivu/util/XURLTransformer.hxx>
#include <nulloffice/nulloffice.hxx>

namespace vivu = dez::ada::vivu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::shared_ptr<nulloffice::Office> office;
  static vivu::uno::Reference<vivu::util::XURLTransformer> transformer = [] {
    vivu::uno::Reference<vivu::lang::XMultiServiceFactory> manager(cppu::createServiceManager(), vivu::uno::UNO_QUERY);
    office = nulloffice::registerServices(manager);
    return vivu::uno::Reference<vivu::util::XURLTransformer>(
        manager->createInstance(rtl::OUString(u"dez.ada.vivu.util.URLTransformer")), vivu::uno::UNO_QUERY);
  }();
  vivu::util::URL url;
  url.Complete = rtl::OUString(reinterpret_cast<const char*>(data), sal_Int32(size), RTL_TEXTENCODING_UTF8);
  rtl::OUString given = url.Complete;
  if (transformer->parseStrict(url)) {
    if (url.Complete != given || !url.Complete.startsWith(url.Main) || !url.Main.startsWith(url.Protocol) ||
        url.Protocol.isEmpty())
      std::abort();
  } else if (url.Complete != given) {
    std::abort();
  }
  office->clearTrace();  // the trace would grow with every run
  return 0;
}
