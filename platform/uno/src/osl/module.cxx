// Shared libraries through dlopen, or LoadLibraryW on Windows.
#include "osl/module.h"
#include "osl_internal.hxx"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

using rtl::OUString;

namespace {
#if defined(_WIN32)
// A fiber-local slot rather than a thread_local: see the current context in cppu/runtime.cxx.
struct ErrorSlot {
    // Each fiber or thread holds its own heap string in the slot, and the callback deletes it when
    // that fiber or thread ends.
    DWORD slot = FlsAlloc([](void* p) { delete static_cast<OUString*>(p); });
    ErrorSlot& operator=(const OUString& text) {
        auto* old = static_cast<OUString*>(FlsGetValue(slot));
        // The old text is deleted only after the slot has taken the new one, so the slot does not
        // point to freed memory.
        if (FlsSetValue(slot, new OUString(text))) delete old;
        return *this;
    }
    operator OUString() const {
        auto* p = static_cast<OUString*>(FlsGetValue(slot));
        // The slot is null until the first failure on this thread, which reads as an empty text.
        return p ? *p : OUString();
    }
};
ErrorSlot lastError;
#else
// Per thread, so a failed load on one thread can't replace the message another thread is about to
// read.
thread_local OUString lastError;
#endif
}

// Returns null on failure and leaves the reason for osl_getModuleError on the same thread. A
// successful load does not clear an earlier message.
oslModule osl_loadModule(const OUString& moduleName, sal_Int32 mode) {
    OUString path;
    // A bare library name passes as it is, so the system's own library search still applies to it.
    if (!osl::detail::toSystemPath(moduleName, path)) {
        lastError = OUString(u"not a local file: ") + moduleName;
        return nullptr;
    }
#if defined(_WIN32)
    (void)mode;
    std::wstring wide(reinterpret_cast<const wchar_t*>(path.getStr()), size_t(path.getLength()));
    // Without a path the system search applies; with one, only that file is loaded and its
    // own dependencies are looked for beside it.
    DWORD flags = wide.find(L'\\') != std::wstring::npos || wide.find(L'/') != std::wstring::npos
                      ? LOAD_WITH_ALTERED_SEARCH_PATH : 0;
    HMODULE h = LoadLibraryExW(wide.c_str(), nullptr, flags);
    if (!h) lastError = OUString(u"LoadLibrary failed with error ") + OUString::number(sal_Int64(GetLastError()));
    return h;
#else
    // Without the lazy flag all symbols are resolved at once, so a missing one fails the load here
    // and not at a later call.
    int flags = (mode & SAL_LOADMODULE_LAZY) ? RTLD_LAZY : RTLD_NOW;
    if (mode & SAL_LOADMODULE_GLOBAL) flags |= RTLD_GLOBAL;
    void* h = dlopen(path.toUtf8().c_str(), flags);
    if (!h) {
        // dlerror also clears its message when read, so it is called once and the result kept.
        const char* e = dlerror();
        lastError = OUString::fromUtf8(e ? e : "dlopen failed");
    }
    return h;
#endif
}

// The system counts loads of the same library, and this gives back one of them; the code stays
// mapped while others remain.
void osl_unloadModule(oslModule module) {
    if (!module) return;
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(module));
#else
    dlclose(module);
#endif
}

// A null result means a missing argument or an unknown symbol; neither sets the text for
// osl_getModuleError.
oslGenericFunction osl_getAsciiFunctionSymbol(oslModule module, const char* symbolName) {
    if (!module || !symbolName) return nullptr;
#if defined(_WIN32)
    return reinterpret_cast<oslGenericFunction>(GetProcAddress(static_cast<HMODULE>(module), symbolName));
#else
    return reinterpret_cast<oslGenericFunction>(dlsym(module, symbolName));
#endif
}

void* osl_getSymbol(oslModule module, const OUString& symbolName) {
    return reinterpret_cast<void*>(osl_getFunctionSymbol(module, symbolName));
}

oslGenericFunction osl_getFunctionSymbol(oslModule module, const OUString& symbolName) {
    // The temporary byte string lives until the end of the full expression, so its pointer stays
    // valid during the lookup.
    return osl_getAsciiFunctionSymbol(module, rtl::OUStringToOString(symbolName, RTL_TEXTENCODING_ASCII_US).getStr());
}

OUString osl_getModuleError() { return lastError; }
