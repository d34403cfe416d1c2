// Outside text through the file URL conversions and the bootstrap files and macros: bytes
// of an ini file, then the same text as a URL and as a macro. Nothing may crash or hang, and
// a URL that gave a path must give that path back after a round trip.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "osl/file.h"
#include "rtl/bootstrap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    rtl::OUString text = rtl::OUString::fromUtf8(bytes);

    rtl::OUString path;
    if (osl_getSystemPathFromFileURL(text, &path) == osl_File_E_None) {
        rtl::OUString url, again;
        if (osl_getFileURLFromSystemPath(path, &url) != osl_File_E_None) std::abort();
        if (osl_getSystemPathFromFileURL(url, &again) != osl_File_E_None || again != path) std::abort();
    }
    rtl::OUString absolute;
    osl_getAbsoluteFileURL(rtl::OUString(u"file:///base/dir"), text, &absolute);

    static const std::string ini = "/tmp/uno_bootstrap_fuzz." + std::to_string(getpid()) + ".ini";
    if (FILE* f = std::fopen(ini.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    rtlBootstrapHandle h = rtl_bootstrap_args_open(rtl::OUString::fromUtf8(ini));
    rtl::OUString value;
    rtl_bootstrap_get_from_handle(h, rtl::OUString(u"A"), &value, nullptr);
    rtl::OUString macro = text;
    rtl_bootstrap_expandMacros_from_handle(h, &macro);
    rtl_bootstrap_args_close(h);
    return 0;
}
