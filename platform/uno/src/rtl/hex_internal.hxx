// The value of one hexadecimal digit, for the percent escapes of URIs and file URLs alike.
#pragma once

#include "sal/types.h"

namespace rtl::detail {

// 0 to 15, or -1 for anything that is not a hexadecimal digit.
inline int hexValue(sal_Unicode c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace rtl::detail
