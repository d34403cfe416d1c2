// Arguments handed to a new object after its creation.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::lang {

class XInitialization : public uno::XInterface {
public:
    virtual void initialize(const uno::Sequence<uno::Any>& arguments) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.lang.XInitialization", uno::XInterface)
};

}  // namespace dez::ada::vivu::lang
