// A service manager with the null office's services in it, for the tests of this folder.
#pragma once

#include <cppuhelper/bootstrap.hxx>
#include <dez/ada/vivu/lang/XMultiComponentFactory.hxx>
#include <nulloffice/nulloffice.hxx>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rtl/ref.hxx>

namespace nulloffice::testing {

namespace vivu = dez::ada::vivu;
using vivu::uno::Any;
using vivu::uno::Reference;
using vivu::uno::Sequence;
using rtl::OUString;

// Gives each test a new service manager with the office's services registered, and lets it create
// them by name. Tests act through manager_ and use office_ to set behaviour and read back the
// trace and documents.
inline OUString U(const char* text) { return OUString::fromUtf8(text); }

class OfficeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = Reference<vivu::lang::XMultiServiceFactory>(cppu::createServiceManager(), vivu::uno::UNO_QUERY);
    office_ = registerServices(manager_);
  }
  template <class I>
  Reference<I> Create(const char* service, const Sequence<Any>& arguments = {}) {
    Reference<vivu::uno::XInterface> x = arguments.hasElements()
                                             ? manager_->createInstanceWithArguments(U(service), arguments)
                                             : manager_->createInstance(U(service));
    // The query does not throw: a service that could not be made, or lacks the interface, gives an
    // empty reference, so callers check is() first.
    return Reference<I>(x, vivu::uno::UNO_QUERY);
  }
  Reference<vivu::lang::XMultiServiceFactory> manager_;
  std::shared_ptr<Office> office_;
};

}  // namespace nulloffice::testing
