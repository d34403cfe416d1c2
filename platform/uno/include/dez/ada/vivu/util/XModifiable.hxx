// The unsaved-changes flag, committing a batch of changes, closing with a veto.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::util {

class XModifiable : public uno::XInterface {
public:
    virtual sal_Bool isModified() = 0;
    virtual void setModified(sal_Bool modified) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.util.XModifiable", uno::XInterface)
};

// Changes made through an update view reach the store only when they are committed.
class XChangesBatch : public uno::XInterface {
public:
    // WrappedTargetException when the changes could not be written; they stay pending.
    virtual void commitChanges() = 0;
    virtual sal_Bool hasPendingChanges() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.util.XChangesBatch", uno::XInterface)
};

class XCloseable : public uno::XInterface {
public:
    // CloseVetoException when the object refuses; with `deliverOwnership` the caller gives
    // up its right to close it later.
    virtual void close(sal_Bool deliverOwnership) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.util.XCloseable", uno::XInterface)
};

}  // namespace dez::ada::vivu::util
