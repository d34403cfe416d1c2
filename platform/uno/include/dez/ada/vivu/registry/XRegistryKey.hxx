// A key of the registry a component writes its registration into.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::registry {

class XRegistryKey : public uno::XInterface {
public:
    // The full name from the root, as "/impl/UNO/SERVICES".
    virtual ::rtl::OUString getKeyName() = 0;
    virtual sal_Bool isValid() = 0;
    // Names relative to this key; a leading "/" is allowed. createKey opens an existing key.
    virtual uno::Reference<XRegistryKey> createKey(const ::rtl::OUString& name) = 0;
    virtual uno::Reference<XRegistryKey> openKey(const ::rtl::OUString& name) = 0;
    virtual uno::Sequence<::rtl::OUString> getKeyNames() = 0;
    virtual ::rtl::OUString getStringValue() = 0;
    virtual void setStringValue(const ::rtl::OUString& value) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.registry.XRegistryKey", uno::XInterface)
};

}  // namespace dez::ada::vivu::registry
