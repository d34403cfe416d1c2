// Progress shown to the user, and jobs started by an event name.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::task {

class XStatusIndicator : public uno::XInterface {
public:
    virtual void start(const ::rtl::OUString& text, sal_Int32 range) = 0;
    virtual void end() = 0;
    virtual void setText(const ::rtl::OUString& text) = 0;
    virtual void setValue(sal_Int32 value) = 0;
    virtual void reset() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.task.XStatusIndicator", uno::XInterface)
};

// Runs the jobs registered in the configuration for an event.
class XJobExecutor : public uno::XInterface {
public:
    virtual void trigger(const ::rtl::OUString& event) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.task.XJobExecutor", uno::XInterface)
};

}  // namespace dez::ada::vivu::task
