// Elements by position, and names whose values can be replaced.
#pragma once

#include "dez/ada/vivu/container/XEnumeration.hxx"

namespace dez::ada::vivu::container {

class XIndexAccess : public XElementAccess {
public:
    virtual sal_Int32 getCount() = 0;
    // IndexOutOfBoundsException outside 0 .. getCount() - 1.
    virtual uno::Any getByIndex(sal_Int32 index) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.container.XIndexAccess", XElementAccess)
};

class XNameReplace : public XNameAccess {
public:
    // NoSuchElementException for an unknown name, IllegalArgumentException for a value the
    // element cannot take.
    virtual void replaceByName(const ::rtl::OUString& name, const uno::Any& element) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.container.XNameReplace", XNameAccess)
};

}  // namespace dez::ada::vivu::container
