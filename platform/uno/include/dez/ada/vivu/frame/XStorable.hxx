// Storing a document: in place, under another name, or as a copy that leaves it as it is.
#pragma once

#include "dez/ada/vivu/frame/XFrame.hxx"

namespace dez::ada::vivu::frame {

class XStorable : public uno::XInterface {
public:
    virtual sal_Bool hasLocation() = 0;
    virtual ::rtl::OUString getLocation() = 0;
    virtual sal_Bool isReadonly() = 0;
    virtual void store() = 0;
    virtual void storeAsURL(const ::rtl::OUString& url, const uno::Sequence<beans::PropertyValue>& arguments) = 0;
    // IOException when the copy cannot be written.
    virtual void storeToURL(const ::rtl::OUString& url, const uno::Sequence<beans::PropertyValue>& arguments) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.frame.XStorable", uno::XInterface)
};

}  // namespace dez::ada::vivu::frame
