/*
 * Fills buffers with random bytes from the operating system: BCryptGenRandom on Windows, getrandom
 * elsewhere. The pool carries no state and is only checked for null, so bytes added to it have no
 * effect on the output.
 */
#include "rtl/random.h"

#if defined(_WIN32)
#include <windows.h>
#include <bcrypt.h>
#else
#include <errno.h>
#include <sys/random.h>
#endif

struct rtlRandomPoolImpl {};

rtlRandomPool rtl_random_createPool() { return new rtlRandomPoolImpl; }
void rtl_random_destroyPool(rtlRandomPool pool) { delete pool; }
rtlRandomError rtl_random_addBytes(rtlRandomPool pool, const void*, sal_Size) {
    return pool ? rtl_Random_E_None : rtl_Random_E_Argument;
}

rtlRandomError rtl_random_getBytes(rtlRandomPool pool, void* buffer, sal_Size len) {
    if (!pool || (!buffer && len)) return rtl_Random_E_Argument;
#if defined(_WIN32)
    return BCRYPT_SUCCESS(BCryptGenRandom(nullptr, static_cast<PUCHAR>(buffer), ULONG(len),
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG))
               ? rtl_Random_E_None
               : rtl_Random_E_Unknown;
#else
    auto* p = static_cast<char*>(buffer);
    while (len > 0) {
        // getrandom may deliver fewer bytes than asked, so the loop advances by n; a signal
        // interruption is simply retried.
        ssize_t n = getrandom(p, len, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return rtl_Random_E_Unknown;
        }
        p += n;
        len -= size_t(n);
    }
    return rtl_Random_E_None;
#endif
}
