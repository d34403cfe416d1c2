// Commands (".uno:", "slot:", "macro:" URLs) carried out through dispatch objects.
#pragma once

#include "dez/ada/vivu/beans/PropertyValue.hxx"
#include "dez/ada/vivu/lang/XComponent.hxx"
#include "dez/ada/vivu/util/XURLTransformer.hxx"

namespace dez::ada::vivu::frame {

namespace DispatchResultState {
inline constexpr sal_Int16 FAILURE = 0;
inline constexpr sal_Int16 SUCCESS = 1;
inline constexpr sal_Int16 DONTKNOW = 2;
}  // namespace DispatchResultState

struct DispatchResultEvent : lang::EventObject {
    sal_Int16 State = DispatchResultState::DONTKNOW;
    uno::Any Result;
    DispatchResultEvent() = default;
    DispatchResultEvent(const uno::Reference<uno::XInterface>& source, sal_Int16 state, const uno::Any& result)
        : lang::EventObject(source), State(state), Result(result) {}
    bool operator==(const DispatchResultEvent&) const = default;
    SUITE_UNO_TYPE(TypeClass_STRUCT, "dez.ada.vivu.frame.DispatchResultEvent")
};

class XDispatchResultListener : public lang::XEventListener {
public:
    virtual void dispatchFinished(const DispatchResultEvent& result) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.frame.XDispatchResultListener", lang::XEventListener)
};

class XDispatch : public uno::XInterface {
public:
    virtual void dispatch(const util::URL& url, const uno::Sequence<beans::PropertyValue>& arguments) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.frame.XDispatch", uno::XInterface)
};

// A dispatch that tells a listener when the command is done.
class XNotifyingDispatch : public XDispatch {
public:
    virtual void dispatchWithNotification(const util::URL& url, const uno::Sequence<beans::PropertyValue>& arguments,
                                          const uno::Reference<XDispatchResultListener>& listener) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.frame.XNotifyingDispatch", XDispatch)
};

class XDispatchProvider : public uno::XInterface {
public:
    // Empty when nobody carries out `url` in the target.
    virtual uno::Reference<XDispatch> queryDispatch(const util::URL& url, const ::rtl::OUString& targetFrameName,
                                                    sal_Int32 searchFlags) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.frame.XDispatchProvider", uno::XInterface)
};

}  // namespace dez::ada::vivu::frame
