// Printing a document.
#pragma once

#include "dez/ada/vivu/beans/PropertyValue.hxx"
#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::view {

class XPrintable : public uno::XInterface {
public:
    virtual uno::Sequence<beans::PropertyValue> getPrinter() = 0;
    // "Name" chooses the printer.
    virtual void setPrinter(const uno::Sequence<beans::PropertyValue>& printer) = 0;
    // "Silent", "Wait", "CopyCount", ...
    virtual void print(const uno::Sequence<beans::PropertyValue>& options) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.view.XPrintable", uno::XInterface)
};

}  // namespace dez::ada::vivu::view
