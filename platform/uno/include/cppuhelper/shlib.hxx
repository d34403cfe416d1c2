// Component libraries: loaded by file name, checked, and registered with a service manager.
#pragma once

#include "dez/ada/vivu/lang/XMultiServiceFactory.hxx"
#include "dez/ada/vivu/registry/XRegistryKey.hxx"

namespace cppu {

// An empty registry held in memory; the root key is "/".
::dez::ada::vivu::uno::Reference<::dez::ada::vivu::registry::XRegistryKey> SAL_CALL createMemoryRegistryKey();

// Loads the library at `libraryUrl` (a file URL or a full system path), checks that it says
// it was built for the "msci" environment, has it write its registration into a memory
// registry and inserts one factory per implementation into `serviceManager` (through its
// XSet). Each library's own component_getFactory is asked on the first creation. Returns
// the implementation names. A library that cannot be loaded, lacks an entry point, names
// another environment or writes nothing is a CannotActivateFactoryException; the service
// manager is then unchanged. Libraries stay loaded for the life of the process, since their
// objects may be anywhere.
::dez::ada::vivu::uno::Sequence<::rtl::OUString> SAL_CALL registerSharedLibraryComponent(
    const ::dez::ada::vivu::uno::Reference<::dez::ada::vivu::lang::XMultiServiceFactory>& serviceManager,
    const ::rtl::OUString& libraryUrl);

// The factory of one implementation straight from the library, acquired by the caller's
// Reference; CannotActivateFactoryException when the library or the implementation is not there.
::dez::ada::vivu::uno::Reference<::dez::ada::vivu::uno::XInterface> SAL_CALL loadSharedLibComponentFactory(
    const ::rtl::OUString& libraryUrl, const ::rtl::OUString& implementationName,
    const ::dez::ada::vivu::uno::Reference<::dez::ada::vivu::lang::XMultiServiceFactory>& serviceManager,
    const ::dez::ada::vivu::uno::Reference<::dez::ada::vivu::registry::XRegistryKey>& key);

}  // namespace cppu
