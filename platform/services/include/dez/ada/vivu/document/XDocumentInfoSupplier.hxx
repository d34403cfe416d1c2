// The document information (title, description ...) of a model; its values are properties.
#pragma once

#include "dez/ada/vivu/beans/XPropertySet.hxx"

namespace dez::ada::vivu::document {

class XDocumentInfo : public uno::XInterface {
public:
    SUITE_UNO_INTERFACE("dez.ada.vivu.document.XDocumentInfo", uno::XInterface)
};

class XDocumentInfoSupplier : public uno::XInterface {
public:
    virtual uno::Reference<XDocumentInfo> getDocumentInfo() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.document.XDocumentInfoSupplier", uno::XInterface)
};

}  // namespace dez::ada::vivu::document
