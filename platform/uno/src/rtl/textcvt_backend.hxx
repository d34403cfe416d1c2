// What each platform supplies to the text converters.
#pragma once

#include "rtl/textenc.h"

namespace rtl::backend {

// Code page 936 (GBK with 0x80 as the euro sign). Decoding: a lead byte with a valid trail
// byte that has no character gives one U+FFFD for both; any other byte that is not a
// character gives one U+FFFD for itself, so a stray lead byte never swallows the next ASCII.
sal_Int32 decode936(const unsigned char* s, sal_Int32 len, sal_Unicode* d);
// Encodes a run without surrogates; unmappable characters become '?'.
sal_Int32 encode936Run(const sal_Unicode* s, sal_Int32 len, char* d, bool* substituted);
// Splits around surrogates (which become one '?' per character) and encodes the runs.
sal_Int32 encodeBmpRunsWith(const sal_Unicode* s, sal_Int32 len, char* d, bool* substituted,
                            sal_Int32 (*encodeRun)(const sal_Unicode*, sal_Int32, char*, bool*));
rtl_TextEncoding systemEncoding();

inline bool is936Lead(unsigned b) { return b >= 0x81 && b <= 0xFE; }
inline bool is936Trail(unsigned b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

}  // namespace rtl::backend
