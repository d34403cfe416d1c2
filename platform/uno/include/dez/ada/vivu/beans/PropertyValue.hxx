// Name-value pairs passed as arguments and properties.
#pragma once

#include "dez/ada/vivu/uno/Any.hxx"

namespace dez::ada::vivu::beans {

enum PropertyState { PropertyState_DIRECT_VALUE, PropertyState_DEFAULT_VALUE, PropertyState_AMBIGUOUS_VALUE };

}  // namespace dez::ada::vivu::beans

SUITE_UNO_ENUM_TYPE(::dez::ada::vivu::beans::PropertyState, "dez.ada.vivu.beans.PropertyState")

namespace dez::ada::vivu::beans {

struct PropertyValue {
    ::rtl::OUString Name;
    sal_Int32 Handle = 0;
    uno::Any Value;
    PropertyState State = PropertyState_DIRECT_VALUE;
    PropertyValue() = default;
    PropertyValue(const ::rtl::OUString& name, sal_Int32 handle, const uno::Any& value, PropertyState state)
        : Name(name), Handle(handle), Value(value), State(state) {}
    bool operator==(const PropertyValue&) const = default;
    SUITE_UNO_TYPE(TypeClass_STRUCT, "dez.ada.vivu.beans.PropertyValue")
};

struct NamedValue {
    ::rtl::OUString Name;
    uno::Any Value;
    NamedValue() = default;
    NamedValue(const ::rtl::OUString& name, const uno::Any& value) : Name(name), Value(value) {}
    bool operator==(const NamedValue&) const = default;
    SUITE_UNO_TYPE(TypeClass_STRUCT, "dez.ada.vivu.beans.NamedValue")
};

}  // namespace dez::ada::vivu::beans
