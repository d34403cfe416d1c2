// A window of the office, as far as the launcher moves it: shown, hidden, brought to the front.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::awt {

class XWindow : public uno::XInterface {
public:
    virtual void setVisible(sal_Bool visible) = 0;
    virtual void setEnable(sal_Bool enable) = 0;
    virtual void setFocus() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.awt.XWindow", uno::XInterface)
};

// A window that has a place in the desktop's stacking order.
class XTopWindow : public uno::XInterface {
public:
    virtual void toFront() = 0;
    virtual void toBack() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.awt.XTopWindow", uno::XInterface)
};

}  // namespace dez::ada::vivu::awt
