// Type descriptions: a type class and a full name. Types compare by class and name, so a
// type made in a loaded component equals the program's.
#pragma once

#include "rtl/ustring.hxx"

namespace dez::ada::vivu::uno {

enum TypeClass {
    TypeClass_VOID, TypeClass_CHAR, TypeClass_BOOLEAN, TypeClass_BYTE, TypeClass_SHORT,
    TypeClass_UNSIGNED_SHORT, TypeClass_LONG, TypeClass_UNSIGNED_LONG, TypeClass_HYPER,
    TypeClass_UNSIGNED_HYPER, TypeClass_FLOAT, TypeClass_DOUBLE, TypeClass_STRING, TypeClass_TYPE,
    TypeClass_ANY, TypeClass_ENUM, TypeClass_STRUCT, TypeClass_EXCEPTION, TypeClass_SEQUENCE,
    TypeClass_INTERFACE,
};

class Type {
public:
    Type() : eTypeClass(TypeClass_VOID), aName(u"void") {}
    Type(TypeClass cls, const ::rtl::OUString& name) : eTypeClass(cls), aName(name) {}
    TypeClass getTypeClass() const { return eTypeClass; }
    const ::rtl::OUString& getTypeName() const { return aName; }
    bool equals(const Type& o) const { return eTypeClass == o.eTypeClass && aName == o.aName; }
    bool operator==(const Type& o) const { return equals(o); }
    bool operator!=(const Type& o) const { return !equals(o); }

private:
    TypeClass eTypeClass;
    ::rtl::OUString aName;
};

}  // namespace dez::ada::vivu::uno

namespace cppu {

// The description of a C++ type: basic types below, Sequence<T> in Sequence.hxx,
// Reference<T> in Reference.hxx, and every struct, exception, enum and interface through its
// static_type().
template <class T> struct UnoType {
    static const ::dez::ada::vivu::uno::Type& get() { return T::static_type(); }
};

struct UnoVoidType {};

#define SUITE_UNO_BASIC_TYPE(cxx, cls, name)                                                      \
    template <> struct UnoType<cxx> {                                                             \
        static const ::dez::ada::vivu::uno::Type& get() {                                          \
            static const ::dez::ada::vivu::uno::Type t(::dez::ada::vivu::uno::cls, ::rtl::OUString(u"" name)); \
            return t;                                                                              \
        }                                                                                          \
    };
SUITE_UNO_BASIC_TYPE(UnoVoidType, TypeClass_VOID, "void")
SUITE_UNO_BASIC_TYPE(bool, TypeClass_BOOLEAN, "boolean")
SUITE_UNO_BASIC_TYPE(sal_Unicode, TypeClass_CHAR, "char")
SUITE_UNO_BASIC_TYPE(sal_Int8, TypeClass_BYTE, "byte")
SUITE_UNO_BASIC_TYPE(sal_Int16, TypeClass_SHORT, "short")
SUITE_UNO_BASIC_TYPE(sal_uInt16, TypeClass_UNSIGNED_SHORT, "unsigned short")
SUITE_UNO_BASIC_TYPE(sal_Int32, TypeClass_LONG, "long")
SUITE_UNO_BASIC_TYPE(sal_uInt32, TypeClass_UNSIGNED_LONG, "unsigned long")
SUITE_UNO_BASIC_TYPE(sal_Int64, TypeClass_HYPER, "hyper")
SUITE_UNO_BASIC_TYPE(sal_uInt64, TypeClass_UNSIGNED_HYPER, "unsigned hyper")
SUITE_UNO_BASIC_TYPE(float, TypeClass_FLOAT, "float")
SUITE_UNO_BASIC_TYPE(double, TypeClass_DOUBLE, "double")
SUITE_UNO_BASIC_TYPE(::rtl::OUString, TypeClass_STRING, "string")
SUITE_UNO_BASIC_TYPE(::dez::ada::vivu::uno::Type, TypeClass_TYPE, "type")
#undef SUITE_UNO_BASIC_TYPE

}  // namespace cppu

template <class T>
inline const ::dez::ada::vivu::uno::Type& getCppuType(const T*) { return ::cppu::UnoType<T>::get(); }
inline const ::dez::ada::vivu::uno::Type& getVoidCppuType() { return ::cppu::UnoType<::cppu::UnoVoidType>::get(); }
inline const ::dez::ada::vivu::uno::Type& getBooleanCppuType() { return ::cppu::UnoType<bool>::get(); }

// Declares the type of an enum, at namespace scope outside every namespace, since an enum
// has no members: SUITE_UNO_ENUM_TYPE(::dez::ada::vivu::beans::PropertyState, "dez.ada.vivu.beans.PropertyState")
#define SUITE_UNO_ENUM_TYPE(cxx, name)                                                             \
    template <> struct cppu::UnoType<cxx> {                                                       \
        static const ::dez::ada::vivu::uno::Type& get() {                                          \
            static const ::dez::ada::vivu::uno::Type t(::dez::ada::vivu::uno::TypeClass_ENUM, ::rtl::OUString(u"" name)); \
            return t;                                                                              \
        }                                                                                          \
    };

// Declares the type of a struct, exception or interface inside its class.
#define SUITE_UNO_TYPE(cls, name)                                                                  \
    static const ::dez::ada::vivu::uno::Type& static_type(void* = nullptr) {                      \
        static const ::dez::ada::vivu::uno::Type t(::dez::ada::vivu::uno::cls, ::rtl::OUString(u"" name)); \
        return t;                                                                                  \
    }
