// Walks a set of elements once.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::container {

class XEnumeration : public uno::XInterface {
public:
    virtual sal_Bool hasMoreElements() = 0;
    // NoSuchElementException after the last element.
    virtual uno::Any nextElement() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.container.XEnumeration", uno::XInterface)
};

class XElementAccess : public uno::XInterface {
public:
    virtual uno::Type getElementType() = 0;
    virtual sal_Bool hasElements() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.container.XElementAccess", uno::XInterface)
};

class XEnumerationAccess : public XElementAccess {
public:
    virtual uno::Reference<XEnumeration> createEnumeration() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.container.XEnumerationAccess", XElementAccess)
};

class XNameAccess : public XElementAccess {
public:
    // NoSuchElementException for an unknown name.
    virtual uno::Any getByName(const ::rtl::OUString& name) = 0;
    virtual uno::Sequence<::rtl::OUString> getElementNames() = 0;
    virtual sal_Bool hasByName(const ::rtl::OUString& name) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.container.XNameAccess", XElementAccess)
};

// A set of objects; the service manager takes factories this way.
class XSet : public XEnumerationAccess {
public:
    virtual sal_Bool has(const uno::Any& element) = 0;
    // IllegalArgumentException for what the set cannot hold, ElementExistException twice.
    virtual void insert(const uno::Any& element) = 0;
    virtual void remove(const uno::Any& element) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.container.XSet", XEnumerationAccess)
};

// The factories that provide a service, by service name.
class XContentEnumerationAccess : public uno::XInterface {
public:
    virtual uno::Reference<XEnumeration> createContentEnumeration(const ::rtl::OUString& serviceName) = 0;
    virtual uno::Sequence<::rtl::OUString> getAvailableServiceNames() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.container.XContentEnumerationAccess", uno::XInterface)
};

}  // namespace dez::ada::vivu::container
