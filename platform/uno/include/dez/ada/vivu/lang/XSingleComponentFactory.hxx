// Creates objects of one implementation within a component context.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"
#include "dez/ada/vivu/uno/XComponentContext.hxx"

namespace dez::ada::vivu::lang {

class XSingleComponentFactory : public uno::XInterface {
public:
    virtual uno::Reference<uno::XInterface> createInstanceWithContext(const uno::Reference<uno::XComponentContext>& context) = 0;
    virtual uno::Reference<uno::XInterface> createInstanceWithArgumentsAndContext(
        const uno::Sequence<uno::Any>& arguments, const uno::Reference<uno::XComponentContext>& context) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.lang.XSingleComponentFactory", uno::XInterface)
};

}  // namespace dez::ada::vivu::lang
