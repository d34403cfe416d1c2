// Hands out the objects a bridge offers its peer, by name.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::bridge {

class XInstanceProvider : public uno::XInterface {
public:
    // NoSuchElementException for a name it does not serve.
    virtual uno::Reference<uno::XInterface> getInstance(const ::rtl::OUString& name) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.bridge.XInstanceProvider", uno::XInterface)
};

}  // namespace dez::ada::vivu::bridge
