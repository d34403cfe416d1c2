// The initial component context of a process.
#include "cppuhelper/bootstrap.hxx"
#include "cppuhelper/component_context.hxx"
#include "cppuhelper/shlib.hxx"
#include "dez/ada/vivu/beans/XPropertySet.hxx"
#include "dez/ada/vivu/lang/XComponent.hxx"
#include "rtl/bootstrap.h"

using namespace ::dez::ada::vivu;
using namespace ::dez::ada::vivu::uno;
using ::rtl::OUString;

namespace {

// Builds a service manager and a component context that refer to each other, then registers the
// libraries listed in UNO_COMPONENTS with that manager. The manager comes first because it is an
// entry of the context, and the context is then set on it as DefaultContext before any library is
// registered. Both public overloads end here, one with a null handle and one with a handle opened
// from an ini file.
Reference<XComponentContext> bootstrap(rtlBootstrapHandle handle) {
    Reference<lang::XMultiComponentFactory> manager = cppu::createServiceManager();
    cppu::ContextEntry_Init entry(OUString(u"/singletons/dez.ada.vivu.lang.theServiceManager"), Any(manager));
    Reference<XComponentContext> context = cppu::createComponentContext(&entry, 1);
    Reference<beans::XPropertySet>(manager, UNO_QUERY_THROW)->setPropertyValue(OUString(u"DefaultContext"), Any(context));

    OUString components;
    rtl_bootstrap_get_from_handle(handle, OUString(u"UNO_COMPONENTS"), &components, nullptr);
    Reference<lang::XMultiServiceFactory> msf(manager, UNO_QUERY_THROW);
    try {
        sal_Int32 index = 0;
        // getToken sets `index` to -1 after the last token, which ends the loop. Doubled or
        // trailing spaces yield empty tokens, which are skipped.
        while (index >= 0) {
            OUString url = components.getToken(0, u' ', index).trim();
            if (!url.isEmpty()) cppu::registerSharedLibraryComponent(msf, url);
        }
    } catch (...) {
        Reference<lang::XComponent>(context, UNO_QUERY_THROW)->dispose();  // no half-made context
        throw;
    }
    return context;
}

}  // namespace

namespace cppu {

Reference<XComponentContext> SAL_CALL defaultBootstrap_InitialComponentContext() { return bootstrap(nullptr); }

Reference<XComponentContext> SAL_CALL defaultBootstrap_InitialComponentContext(const OUString& iniFile) {
    rtlBootstrapHandle handle = rtl_bootstrap_args_open(iniFile);
    if (!handle) throw lang::IllegalArgumentException(OUString(u"not an ini file location: ") + iniFile, {}, 0);
    try {
        Reference<XComponentContext> context = bootstrap(handle);
        // The handle is needed only while bootstrap reads the component list, so it is closed on
        // success and on failure alike.
        rtl_bootstrap_args_close(handle);
        return context;
    } catch (...) {
        rtl_bootstrap_args_close(handle);
        throw;
    }
}

}  // namespace cppu
