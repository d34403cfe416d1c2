// A component library for the loader tests: a greeter, and an implementation whose
// construction fails, so that exceptions are seen crossing the library boundary.
#include "cppuhelper/implbase.hxx"
#include "cppuhelper/implementationentry.hxx"
#include "cppuhelper/supportsservice.hxx"
#include "dez/ada/vivu/lang/XInitialization.hxx"
#include "dez/ada/vivu/lang/XServiceInfo.hxx"
#include "test_greeter.hxx"
#include "uno/environment.h"

#ifndef TEST_COMPONENT_ENVIRONMENT
// Exports two test implementations through a static table of entries. The exported functions give
// the caller an environment name and pass the table to the cppu helpers, which reach an
// implementation through the create function in its row. One row builds a Greeter, which keeps the
// component context and reads its salutation on each greeting; the other row's create function
// throws instead of returning an object.
#define TEST_COMPONENT_ENVIRONMENT CPPU_CURRENT_LANGUAGE_BINDING_NAME
#endif

using namespace ::dez::ada::vivu;
using namespace ::dez::ada::vivu::uno;
using ::rtl::OUString;

namespace {

class Greeter : public cppu::WeakImplHelper3<test::XGreeter, lang::XInitialization, lang::XServiceInfo> {
public:
    explicit Greeter(const Reference<XComponentContext>& context) : context_(context) {}
    OUString greet(const OUString& name) override {
        OUString salutation(u"Hello");
        // A failed extraction leaves its target alone, so "Hello" stays when the context has no
        // string under this name.
        if (context_.is()) context_->getValueByName(OUString(u"test.Salutation")) >>= salutation;
        return salutation + OUString(u", ") + name;
    }
    Sequence<Any> getArguments() override { return arguments_; }
    sal_Int32 getInitializeCount() override { return initialized_; }
    void initialize(const Sequence<Any>& arguments) override {
        // The whole list is checked before anything is stored: {1, true} throws and leaves the
        // earlier arguments and the count as they were.
        for (const Any& a : arguments)
            if (a.getValueTypeClass() == TypeClass_BOOLEAN)
                throw lang::IllegalArgumentException(OUString(u"no booleans, please"), {}, 0);
        arguments_ = arguments;
        ++initialized_;
    }
    OUString getImplementationName() override { return OUString(u"test.comp.Greeter"); }
    sal_Bool supportsService(const OUString& name) override { return cppu::supportsService(this, name); }
    Sequence<OUString> getSupportedServiceNames() override { return {OUString(u"test.Greeter")}; }

private:
    Reference<XComponentContext> context_;
    Sequence<Any> arguments_;
    sal_Int32 initialized_ = 0;
};

Reference<XInterface> SAL_CALL createGreeter(const Reference<XComponentContext>& context) {
    // XInterface is reachable through several bases of Greeter, so the cast picks one path; a
    // direct conversion would be ambiguous.
    return Reference<XInterface>(static_cast<test::XGreeter*>(new Greeter(context)));
}
OUString SAL_CALL greeterName() { return OUString(u"test.comp.Greeter"); }
Sequence<OUString> SAL_CALL greeterServices() { return {OUString(u"test.Greeter"), OUString(u"test.Salute")}; }

Reference<XInterface> SAL_CALL createThrower(const Reference<XComponentContext>&) {
    // The 42 travels in an Any, giving the catcher a typed payload to check besides the message.
    throw lang::WrappedTargetRuntimeException(OUString(u"thrower refuses"), {}, Any(sal_Int32(42)));
}
OUString SAL_CALL throwerName() { return OUString(u"test.comp.Thrower"); }
Sequence<OUString> SAL_CALL throwerServices() { return {OUString(u"test.Thrower")}; }

// The helpers get no row count, so the all-null row must stay last, and new implementations go
// above it.
const cppu::ImplementationEntry entries[] = {
    {createGreeter, greeterName, greeterServices, cppu::createSingleComponentFactory, nullptr, 0},
    {createThrower, throwerName, throwerServices, cppu::createSingleComponentFactory, nullptr, 0},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};

}  // namespace

extern "C" {

// Hands out a pointer to a string constant, which the caller must not free; the second parameter
// is left untouched.
SAL_DLLPUBLIC_EXPORT void SAL_CALL component_getImplementationEnvironment(const sal_Char** ppEnvTypeName, uno_Environment**) {
    *ppEnvTypeName = TEST_COMPONENT_ENVIRONMENT;
}

SAL_DLLPUBLIC_EXPORT sal_Bool SAL_CALL component_writeInfo(void* pServiceManager, void* pRegistryKey) {
    return cppu::component_writeInfoHelper(pServiceManager, pRegistryKey, entries);
}

SAL_DLLPUBLIC_EXPORT void* SAL_CALL component_getFactory(const sal_Char* pImplName, void* pServiceManager, void* pRegistryKey) {
    return cppu::component_getFactoryHelper(pImplName, pServiceManager, pRegistryKey, entries);
}

}
