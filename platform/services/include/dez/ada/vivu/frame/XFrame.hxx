// Frames, their controllers and the document models behind them: as far as a client that is
// handed a frame walks them.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::frame {

class XModel : public uno::XInterface {
public:
    SUITE_UNO_INTERFACE("dez.ada.vivu.frame.XModel", uno::XInterface)
};

class XController : public uno::XInterface {
public:
    // Null when the controller shows no model.
    virtual uno::Reference<XModel> getModel() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.frame.XController", uno::XInterface)
};

class XFrame : public uno::XInterface {
public:
    // Null while the frame shows nothing.
    virtual uno::Reference<XController> getController() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.frame.XFrame", uno::XInterface)
};

}  // namespace dez::ada::vivu::frame
