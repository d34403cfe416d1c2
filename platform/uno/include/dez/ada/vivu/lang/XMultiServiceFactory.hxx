// Creates services by name.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::lang {

class XMultiServiceFactory : public uno::XInterface {
public:
    // An empty reference when no factory is registered under the name.
    virtual uno::Reference<uno::XInterface> createInstance(const ::rtl::OUString& serviceName) = 0;
    virtual uno::Reference<uno::XInterface> createInstanceWithArguments(const ::rtl::OUString& serviceName,
                                                                         const uno::Sequence<uno::Any>& arguments) = 0;
    virtual uno::Sequence<::rtl::OUString> getAvailableServiceNames() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.lang.XMultiServiceFactory", uno::XInterface)
};

}  // namespace dez::ada::vivu::lang
