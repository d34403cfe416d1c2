// The interface of the test component, shared by the component and its tests.
#pragma once

#include "dez/ada/vivu/uno/Any.hxx"

namespace test {

class XGreeter : public ::dez::ada::vivu::uno::XInterface {
public:
    // The salutation comes from the component context ("test.Salutation"), "Hello" without one.
    virtual ::rtl::OUString greet(const ::rtl::OUString& name) = 0;
    // What initialize was given, and how often it ran.
    virtual ::dez::ada::vivu::uno::Sequence<::dez::ada::vivu::uno::Any> getArguments() = 0;
    virtual sal_Int32 getInitializeCount() = 0;
    SUITE_UNO_INTERFACE("test.XGreeter", ::dez::ada::vivu::uno::XInterface)
};

}  // namespace test
