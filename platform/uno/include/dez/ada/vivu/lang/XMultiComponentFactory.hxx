// Creates services by name within a component context.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::lang {

}  // namespace dez::ada::vivu::lang
namespace dez::ada::vivu::uno { class XComponentContext; }
namespace dez::ada::vivu::lang {

class XMultiComponentFactory : public uno::XInterface {
public:
    virtual uno::Reference<uno::XInterface> createInstanceWithContext(
        const ::rtl::OUString& serviceName, const uno::Reference<uno::XComponentContext>& context) = 0;
    virtual uno::Reference<uno::XInterface> createInstanceWithArgumentsAndContext(
        const ::rtl::OUString& serviceName, const uno::Sequence<uno::Any>& arguments,
        const uno::Reference<uno::XComponentContext>& context) = 0;
    virtual uno::Sequence<::rtl::OUString> getAvailableServiceNames() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.lang.XMultiComponentFactory", uno::XInterface)
};

}  // namespace dez::ada::vivu::lang
