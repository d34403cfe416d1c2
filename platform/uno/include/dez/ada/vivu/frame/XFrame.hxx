// Frames, the controllers shown in them and the documents (models) behind those.
#pragma once

#include "dez/ada/vivu/awt/XWindow.hxx"
#include "dez/ada/vivu/beans/PropertyValue.hxx"
#include "dez/ada/vivu/container/XIndexAccess.hxx"
#include "dez/ada/vivu/lang/XComponent.hxx"

namespace dez::ada::vivu::frame {

class XFrame;
class XModel;

class XController : public uno::XInterface {
public:
    virtual void attachFrame(const uno::Reference<XFrame>& frame) = 0;
    virtual uno::Reference<XFrame> getFrame() = 0;
    // Empty for a controller without a document (the start page).
    virtual uno::Reference<XModel> getModel() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.frame.XController", uno::XInterface)
};

class XModel : public lang::XComponent {
public:
    // Gives the document another location and media descriptor.
    virtual sal_Bool attachResource(const ::rtl::OUString& url, const uno::Sequence<beans::PropertyValue>& arguments) = 0;
    // Empty for a document that was never stored.
    virtual ::rtl::OUString getURL() = 0;
    // The media descriptor the document was loaded with ("FilterName", "Password", "Title", ...).
    virtual uno::Sequence<beans::PropertyValue> getArgs() = 0;
    virtual uno::Reference<XController> getCurrentController() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.frame.XModel", lang::XComponent)
};

// Search flags of findFrame and loadComponentFromURL.
namespace FrameSearchFlag {
inline constexpr sal_Int32 AUTO = 0;
inline constexpr sal_Int32 CREATE = 8;
inline constexpr sal_Int32 ALL = 23;
}  // namespace FrameSearchFlag

class XFrame : public lang::XComponent {
public:
    virtual uno::Reference<awt::XWindow> getContainerWindow() = 0;
    virtual uno::Reference<awt::XWindow> getComponentWindow() = 0;
    virtual uno::Reference<XController> getController() = 0;
    // Shows `componentWindow` in the frame with `controller` in charge; false when refused.
    virtual sal_Bool setComponent(const uno::Reference<awt::XWindow>& componentWindow,
                                  const uno::Reference<XController>& controller) = 0;
    virtual ::rtl::OUString getName() = 0;
    virtual void setName(const ::rtl::OUString& name) = 0;
    // "_blank" makes a new frame; other special names are "_self", "_top", "_default".
    virtual uno::Reference<XFrame> findFrame(const ::rtl::OUString& targetName, sal_Int32 searchFlags) = 0;
    virtual void activate() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.frame.XFrame", lang::XComponent)
};

// The frames of a frame container, by position.
class XFrames : public container::XIndexAccess {
public:
    virtual void append(const uno::Reference<XFrame>& frame) = 0;
    virtual void remove(const uno::Reference<XFrame>& frame) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.frame.XFrames", container::XIndexAccess)
};

class XFramesSupplier : public XFrame {
public:
    virtual uno::Reference<XFrames> getFrames() = 0;
    // Empty when no frame is active.
    virtual uno::Reference<XFrame> getActiveFrame() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.frame.XFramesSupplier", XFrame)
};

}  // namespace dez::ada::vivu::frame
