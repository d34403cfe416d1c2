// Loads documents into frames.
#pragma once

#include "dez/ada/vivu/frame/XFrame.hxx"

namespace dez::ada::vivu::frame {

class XComponentLoader : public uno::XInterface {
public:
    // Empty when nothing was loaded; IllegalArgumentException for a URL that names nothing
    // loadable, IOException for one that cannot be read.
    virtual uno::Reference<lang::XComponent> loadComponentFromURL(const ::rtl::OUString& url, const ::rtl::OUString& targetFrameName,
                                                                  sal_Int32 searchFlags,
                                                                  const uno::Sequence<beans::PropertyValue>& arguments) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.frame.XComponentLoader", uno::XInterface)
};

}  // namespace dez::ada::vivu::frame
