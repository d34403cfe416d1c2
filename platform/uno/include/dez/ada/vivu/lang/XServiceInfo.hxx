// What an implementation is called and which services it provides.
#pragma once

#include "dez/ada/vivu/uno/Any.hxx"

namespace dez::ada::vivu::lang {

class XServiceInfo : public uno::XInterface {
public:
    virtual ::rtl::OUString getImplementationName() = 0;
    virtual sal_Bool supportsService(const ::rtl::OUString& serviceName) = 0;
    virtual uno::Sequence<::rtl::OUString> getSupportedServiceNames() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.lang.XServiceInfo", uno::XInterface)
};

}  // namespace dez::ada::vivu::lang
