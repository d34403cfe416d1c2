// The desktop: the root of all frames, which ends the office when its listeners agree.
#pragma once

#include "dez/ada/vivu/frame/XFrame.hxx"

namespace dez::ada::vivu::frame {

class XTerminateListener : public lang::XEventListener {
public:
    // TerminationVetoException keeps the office running.
    virtual void queryTermination(const lang::EventObject& event) = 0;
    // The office ends; told only once every listener agreed.
    virtual void notifyTermination(const lang::EventObject& event) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.frame.XTerminateListener", lang::XEventListener)
};

class XDesktop : public uno::XInterface {
public:
    // Asks every terminate listener, then closes the documents; false when a listener or a
    // document refused.
    virtual sal_Bool terminate() = 0;
    virtual void addTerminateListener(const uno::Reference<XTerminateListener>& listener) = 0;
    virtual void removeTerminateListener(const uno::Reference<XTerminateListener>& listener) = 0;
    virtual uno::Reference<lang::XComponent> getCurrentComponent() = 0;
    virtual uno::Reference<XFrame> getCurrentFrame() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.frame.XDesktop", uno::XInterface)
};

}  // namespace dez::ada::vivu::frame
