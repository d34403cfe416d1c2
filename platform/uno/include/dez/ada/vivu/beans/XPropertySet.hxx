// Named properties of an object.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::beans {

class XPropertySet : public uno::XInterface {
public:
    // UnknownPropertyException for a name the object does not have.
    virtual void setPropertyValue(const ::rtl::OUString& name, const uno::Any& value) = 0;
    virtual uno::Any getPropertyValue(const ::rtl::OUString& name) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.beans.XPropertySet", uno::XInterface)
};

}  // namespace dez::ada::vivu::beans
