// A job the office runs once with named arguments, and its result.
#pragma once

#include "dez/ada/vivu/beans/PropertyValue.hxx"

namespace dez::ada::vivu::task {

class XJob : public uno::XInterface {
public:
    virtual uno::Any execute(const uno::Sequence<beans::NamedValue>& arguments) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.task.XJob", uno::XInterface)
};

}  // namespace dez::ada::vivu::task
