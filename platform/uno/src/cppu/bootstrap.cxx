// The initial component context of a process.
#include "cppuhelper/bootstrap.hxx"
#include "cppuhelper/component_context.hxx"
#include "dez/ada/vivu/beans/XPropertySet.hxx"

using namespace ::dez::ada::vivu;
using namespace ::dez::ada::vivu::uno;
using ::rtl::OUString;

namespace cppu {

Reference<XComponentContext> SAL_CALL defaultBootstrap_InitialComponentContext() {
    Reference<lang::XMultiComponentFactory> manager = createServiceManager();
    ContextEntry_Init entry(OUString(u"/singletons/dez.ada.vivu.lang.theServiceManager"), Any(manager));
    Reference<XComponentContext> context = createComponentContext(&entry, 1);
    Reference<beans::XPropertySet>(manager, UNO_QUERY_THROW)->setPropertyValue(OUString(u"DefaultContext"), Any(context));
    return context;
}

}  // namespace cppu
