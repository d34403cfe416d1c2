// Questions the office puts to whoever handles them (the user, usually): a request, the ways
// to go on, and the handler that picks one.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::task {

class XInteractionContinuation : public uno::XInterface {
public:
    // Chooses this way to go on.
    virtual void select() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.task.XInteractionContinuation", uno::XInterface)
};

class XInteractionAbort : public XInteractionContinuation {
public:
    SUITE_UNO_INTERFACE("dez.ada.vivu.task.XInteractionAbort", XInteractionContinuation)
};

class XInteractionRetry : public XInteractionContinuation {
public:
    SUITE_UNO_INTERFACE("dez.ada.vivu.task.XInteractionRetry", XInteractionContinuation)
};

class XInteractionRequest : public uno::XInterface {
public:
    // What happened, usually an exception.
    virtual uno::Any getRequest() = 0;
    virtual uno::Sequence<uno::Reference<XInteractionContinuation>> getContinuations() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.task.XInteractionRequest", uno::XInterface)
};

class XInteractionHandler : public uno::XInterface {
public:
    virtual void handle(const uno::Reference<XInteractionRequest>& request) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.task.XInteractionHandler", uno::XInterface)
};

}  // namespace dez::ada::vivu::task
