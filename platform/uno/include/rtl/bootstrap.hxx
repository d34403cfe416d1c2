// rtl::Bootstrap: the C++ face of the bootstrap functions.
#pragma once

#include "rtl/bootstrap.h"

namespace rtl {

class Bootstrap {
public:
    Bootstrap() = default;
    explicit Bootstrap(const OUString& iniName) : handle_(rtl_bootstrap_args_open(iniName)) {}
    ~Bootstrap() { rtl_bootstrap_args_close(handle_); }
    Bootstrap(const Bootstrap&) = delete;
    Bootstrap& operator=(const Bootstrap&) = delete;

    bool getFrom(const OUString& name, OUString& value) const { return rtl_bootstrap_get_from_handle(handle_, name, &value, nullptr); }
    void getFrom(const OUString& name, OUString& value, const OUString& defaultValue) const {
        rtl_bootstrap_get_from_handle(handle_, name, &value, &defaultValue);
    }
    void getIniName(OUString& iniName) const { rtl_bootstrap_get_iniName_from_handle(handle_, &iniName); }
    void expandMacrosFrom(OUString& macro) const { rtl_bootstrap_expandMacros_from_handle(handle_, &macro); }
    rtlBootstrapHandle getHandle() const { return handle_; }

    static bool get(const OUString& name, OUString& value) { return rtl_bootstrap_get(name, &value, nullptr); }
    static void get(const OUString& name, OUString& value, const OUString& defaultValue) {
        rtl_bootstrap_get(name, &value, &defaultValue);
    }
    static void set(const OUString& name, const OUString& value) { rtl_bootstrap_set(name, value); }
    static void setIniFilename(const OUString& iniName) { rtl_bootstrap_setIniFileName(iniName); }
    static void expandMacros(OUString& macro) { rtl_bootstrap_expandMacros(&macro); }

private:
    rtlBootstrapHandle handle_ = nullptr;
};

}  // namespace rtl
