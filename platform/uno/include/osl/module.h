// Shared libraries loaded at run time: components, hooks and optional test libraries.
#pragma once

#include "rtl/ustring.hxx"

typedef void* oslModule;
typedef void (*oslGenericFunction)();

#define SAL_LOADMODULE_DEFAULT 0x00000
#define SAL_LOADMODULE_LAZY 0x00001
#define SAL_LOADMODULE_NOW 0x00002
#define SAL_LOADMODULE_GLOBAL 0x00100

// `moduleName` is a file URL or a system path. A bare file name goes through the system's
// library search, so callers that must not pick up a planted library pass a full path.
// Null on failure; osl_getModuleError then tells why.
oslModule osl_loadModule(const rtl::OUString& moduleName, sal_Int32 mode);
void osl_unloadModule(oslModule module);
void* osl_getSymbol(oslModule module, const rtl::OUString& symbolName);
oslGenericFunction osl_getAsciiFunctionSymbol(oslModule module, const char* symbolName);
oslGenericFunction osl_getFunctionSymbol(oslModule module, const rtl::OUString& symbolName);
// The reason the last osl_loadModule of this thread failed, in words of the system.
rtl::OUString osl_getModuleError();

namespace osl {

class Module {
public:
    Module() = default;
    explicit Module(const rtl::OUString& name, sal_Int32 mode = SAL_LOADMODULE_DEFAULT) { load(name, mode); }
    ~Module() { unload(); }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    bool load(const rtl::OUString& name, sal_Int32 mode = SAL_LOADMODULE_DEFAULT) {
        unload();
        module_ = osl_loadModule(name, mode);
        return module_ != nullptr;
    }
    void unload() {
        if (module_) osl_unloadModule(module_);
        module_ = nullptr;
    }
    bool is() const { return module_ != nullptr; }
    void* getSymbol(const rtl::OUString& name) const { return module_ ? osl_getSymbol(module_, name) : nullptr; }
    oslGenericFunction getFunctionSymbol(const char* name) const {
        return module_ ? osl_getAsciiFunctionSymbol(module_, name) : nullptr;
    }
    operator oslModule() const { return module_; }

private:
    oslModule module_ = nullptr;
};

}  // namespace osl
