// The library's three entry points, over its one implementation.
#include <exception>

#include "cppuhelper/implementationentry.hxx"
#include "gb6helper.hxx"
#include "uno/environment.h"

namespace {

using namespace ::dez::ada::vivu;

uno::Reference<uno::XInterface> SAL_CALL GB6Helper_createInstance(const uno::Reference<uno::XComponentContext>&) {
    try {
        // The cast names one interface base as the way to XInterface, the same one the helper uses
        // when it passes itself as an exception's context. The reference takes hold of the new
        // object at once.
        return uno::Reference<uno::XInterface>(static_cast<Tollaby::XML::XGB6Exchange*>(new xmlexchange::GB6Helper));
    } catch (const uno::Exception&) {
        throw;
    } catch (const std::exception& e) {
        throw uno::RuntimeException(rtl::OUString::fromUtf8(e.what()));  // e.g. out of memory
    }
}

rtl::OUString SAL_CALL GB6Helper_getImplementationName() {
    // Built on the first call and then shared; the language makes this initialisation thread-safe.
    static const rtl::OUString name = xmlexchange::GB6Helper::getImplementationName_static();
    return name;
}

uno::Sequence<rtl::OUString> SAL_CALL GB6Helper_getSupportedServiceNames() {
    static const uno::Sequence<rtl::OUString> names = xmlexchange::GB6Helper::getSupportedServiceNames_static();
    return names;
}

// The helpers below read this table row by row until the all-null row, so that row has to stay
// last.
const cppu::ImplementationEntry kEntries[] = {
    {GB6Helper_createInstance, GB6Helper_getImplementationName, GB6Helper_getSupportedServiceNames,
     cppu::createSingleComponentFactory, nullptr, 0},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};

}  // namespace

extern "C" {

// Tells the loader which C++ binding the library was built for, so that it can bridge calls if its
// own differs.
SAL_DLLPUBLIC_EXPORT void SAL_CALL component_getImplementationEnvironment(const sal_Char** envTypeName, uno_Environment**) {
    *envTypeName = CPPU_CURRENT_LANGUAGE_BINDING_NAME;
}

SAL_DLLPUBLIC_EXPORT sal_Bool SAL_CALL component_writeInfo(void* serviceManager, void* registryKey) {
    try {
        return cppu::component_writeInfoHelper(serviceManager, registryKey, kEntries);
    } catch (...) {
        return false;  // nothing may unwind into the loader
    }
}

// An implementation name that is not in the table gives null, and so does an exception.
SAL_DLLPUBLIC_EXPORT void* SAL_CALL component_getFactory(const sal_Char* implName, void* serviceManager, void* registryKey) {
    try {
        return cppu::component_getFactoryHelper(implName, serviceManager, registryKey, kEntries);
    } catch (...) {
        return nullptr;
    }
}

}  // extern "C"
