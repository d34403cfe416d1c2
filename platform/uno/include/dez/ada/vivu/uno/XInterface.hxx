// The root interface. Every interface names its direct base as `Base`, which is how the
// implementation helpers answer queries for base interfaces.
#pragma once

#include "dez/ada/vivu/uno/Type.hxx"

namespace dez::ada::vivu::uno {

class Any;

class XInterface {
public:
    // An Any holding a Reference to the asked-for interface, or a void Any.
    virtual Any queryInterface(const Type& type) = 0;
    virtual void acquire() noexcept = 0;
    virtual void release() noexcept = 0;
    SUITE_UNO_TYPE(TypeClass_INTERFACE, "dez.ada.vivu.uno.XInterface")

protected:
    ~XInterface() = default;
};

}  // namespace dez::ada::vivu::uno

#define SUITE_UNO_INTERFACE(name, base)                                                            \
    using Base = base;                                                                             \
    SUITE_UNO_TYPE(TypeClass_INTERFACE, name)
