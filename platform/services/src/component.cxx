// nulloffice.uno: the null office as a component library. Its behaviour and log file come
// from the bootstrap variables nulloffice.hxx names, read when the first service is created.
#include <dez/ada/vivu/registry/XRegistryKey.hxx>
#include <uno/environment.h>

#include <mutex>
#include <set>

#include "objects.hxx"

namespace {

std::shared_ptr<nulloffice::Office> TheOffice() {
  static std::shared_ptr<nulloffice::Office> office = [] {
    std::shared_ptr<nulloffice::Office> made = nulloffice::Office::fromBootstrap();
    nulloffice::installHelp(made);
    return made;
  }();
  return office;
}

}  // namespace

extern "C" {

SAL_DLLPUBLIC_EXPORT void SAL_CALL component_getImplementationEnvironment(const sal_Char** ppEnvTypeName, uno_Environment**) {
  *ppEnvTypeName = CPPU_CURRENT_LANGUAGE_BINDING_NAME;
}

SAL_DLLPUBLIC_EXPORT sal_Bool SAL_CALL component_writeInfo(void*, void* pRegistryKey) {
  using namespace dez::ada::vivu;
  if (!pRegistryKey) return false;
  try {
    auto* root = static_cast<registry::XRegistryKey*>(pRegistryKey);
    for (const nulloffice::ServiceEntry& e : nulloffice::serviceEntries()) {
      uno::Reference<registry::XRegistryKey> services =
          root->createKey(rtl::OUString(u"/") + rtl::OUString::createFromAscii(e.implementationName) + rtl::OUString(u"/UNO/SERVICES"));
      if (!services.is()) return false;
      services->createKey(rtl::OUString::createFromAscii(e.serviceName));
    }
    return true;
  } catch (const registry::InvalidRegistryException&) {
    return false;
  }
}

SAL_DLLPUBLIC_EXPORT void* SAL_CALL component_getFactory(const sal_Char* pImplName, void* pServiceManager, void*) {
  if (!pImplName) return nullptr;
  if (pServiceManager) {
    // Once per manager: its end ends the office's desktop with it.
    static std::mutex mutex;
    static std::set<void*> managers;
    std::lock_guard<std::mutex> guard(mutex);
    if (managers.insert(pServiceManager).second)
      nulloffice::endWith(dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XInterface>(
                              static_cast<dez::ada::vivu::lang::XMultiServiceFactory*>(pServiceManager)),
                          TheOffice());
  }
  for (const nulloffice::ServiceEntry& e : nulloffice::serviceEntries()) {
    if (std::string(pImplName) != e.implementationName) continue;
    dez::ada::vivu::uno::Reference<dez::ada::vivu::uno::XInterface> factory = nulloffice::createFactory(e, TheOffice());
    factory->acquire();  // the caller's reference
    return factory.get();
  }
  return nullptr;
}

}
