// The exception hierarchy of the component runtime. Exceptions are thrown by value and
// caught by reference; rethrow with `throw;` so that the dynamic type survives.
#pragma once

#include "dez/ada/vivu/uno/Reference.hxx"

namespace dez::ada::vivu::uno {

class Exception {
public:
    Exception() = default;
    explicit Exception(const ::rtl::OUString& message, const Reference<XInterface>& context = Reference<XInterface>())
        : Message(message), Context(context) {}
    virtual ~Exception() = default;
    SUITE_UNO_TYPE(TypeClass_EXCEPTION, "dez.ada.vivu.uno.Exception")

    ::rtl::OUString Message;
    Reference<XInterface> Context;
};

}  // namespace dez::ada::vivu::uno

// An exception without members of its own.
#define SUITE_UNO_EXCEPTION(name, base, fullName)                                                  \
    class name : public base {                                                                     \
    public:                                                                                        \
        using Base_ = base;                                                                        \
        using Base_::Base_;                                                                        \
        SUITE_UNO_TYPE(TypeClass_EXCEPTION, fullName)                                              \
    };

namespace dez::ada::vivu::uno {
SUITE_UNO_EXCEPTION(RuntimeException, Exception, "dez.ada.vivu.uno.RuntimeException")
SUITE_UNO_EXCEPTION(DeploymentException, RuntimeException, "dez.ada.vivu.uno.DeploymentException")
}  // namespace dez::ada::vivu::uno
