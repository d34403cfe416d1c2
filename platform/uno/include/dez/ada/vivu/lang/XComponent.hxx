// Explicit end of life of an object, told to its listeners.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::lang {

struct EventObject {
    uno::Reference<uno::XInterface> Source;
    EventObject() = default;
    explicit EventObject(const uno::Reference<uno::XInterface>& source) : Source(source) {}
    bool operator==(const EventObject&) const = default;
    SUITE_UNO_TYPE(TypeClass_STRUCT, "dez.ada.vivu.lang.EventObject")
};

class XEventListener : public uno::XInterface {
public:
    virtual void disposing(const EventObject& source) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.lang.XEventListener", uno::XInterface)
};

class XComponent : public uno::XInterface {
public:
    virtual void dispose() = 0;
    virtual void addEventListener(const uno::Reference<XEventListener>& listener) = 0;
    virtual void removeEventListener(const uno::Reference<XEventListener>& listener) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.lang.XComponent", uno::XInterface)
};

}  // namespace dez::ada::vivu::lang
