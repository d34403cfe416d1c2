// Named values and the service manager a component lives with.
#pragma once

#include "dez/ada/vivu/lang/XMultiComponentFactory.hxx"

namespace dez::ada::vivu::uno {

class XComponentContext : public XInterface {
public:
    // A void Any for a name the context does not know.
    virtual Any getValueByName(const ::rtl::OUString& name) = 0;
    virtual Reference<lang::XMultiComponentFactory> getServiceManager() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.uno.XComponentContext", XInterface)
};

}  // namespace dez::ada::vivu::uno
