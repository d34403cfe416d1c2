// Creates objects of one implementation.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::lang {

class XSingleServiceFactory : public uno::XInterface {
public:
    virtual uno::Reference<uno::XInterface> createInstance() = 0;
    virtual uno::Reference<uno::XInterface> createInstanceWithArguments(const uno::Sequence<uno::Any>& arguments) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.lang.XSingleServiceFactory", uno::XInterface)
};

}  // namespace dez::ada::vivu::lang
