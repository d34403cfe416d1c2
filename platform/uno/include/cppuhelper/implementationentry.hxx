// The table a component library describes its implementations with, and the two helpers
// that serve its component_writeInfo and component_getFactory from that table.
#pragma once

#include "cppuhelper/factory.hxx"

namespace cppu {

typedef ::dez::ada::vivu::uno::Reference<::dez::ada::vivu::lang::XSingleComponentFactory>(SAL_CALL* ComponentFactoryCreator)(
    ComponentFactoryFunc fptr, const ::rtl::OUString& implementationName,
    const ::dez::ada::vivu::uno::Sequence<::rtl::OUString>& serviceNames, rtl_ModuleCount* moduleCount);

// One row per implementation; the table ends with a row whose `create` is null.
struct ImplementationEntry {
    ComponentFactoryFunc create;
    ::rtl::OUString(SAL_CALL* getImplementationName)();
    ::dez::ada::vivu::uno::Sequence<::rtl::OUString>(SAL_CALL* getSupportedServiceNames)();
    ComponentFactoryCreator createFactory;
    rtl_ModuleCount* moduleCounter;
    sal_Int32 nFlags;
};

// Writes "/<implementation>/UNO/SERVICES/<service>" for every row into the registry key
// (an XRegistryKey*); false when there is no key or it cannot be written.
sal_Bool SAL_CALL component_writeInfoHelper(void* pServiceManager, void* pRegistryKey, const ImplementationEntry* entries);
// The factory of the row whose implementation name is `pImplName`, acquired once and
// returned as an XInterface*, or null for a name the table does not have.
void* SAL_CALL component_getFactoryHelper(const sal_Char* pImplName, void* pServiceManager, void* pRegistryKey,
                                         const ImplementationEntry* entries);

}  // namespace cppu
