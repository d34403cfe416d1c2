// The double-byte converters behind the text encodings: GBK from our own table on every
// platform, and the system's code page 936 from what each platform supplies.
#pragma once

#include "rtl/textenc.h"

namespace rtl::backend {

// Both forms of code page 936 (GBK with 0x80 as the euro sign) decode alike: a lead byte with
// a valid trail byte that has no character gives one U+FFFD for both; any other byte that is
// not a character gives one U+FFFD for itself, so a stray lead byte never swallows the next
// ASCII. `*invalid` (when given) is set when that happens.
sal_Int32 decodeGbk(const unsigned char* s, sal_Int32 len, sal_Unicode* d, bool* invalid);
sal_Int32 decode936(const unsigned char* s, sal_Int32 len, sal_Unicode* d);
// Encode a run without surrogates; unmappable characters become '?'.
sal_Int32 encodeGbkRun(const sal_Unicode* s, sal_Int32 len, char* d, bool* substituted);
sal_Int32 encode936Run(const sal_Unicode* s, sal_Int32 len, char* d, bool* substituted);
// Splits around surrogates (which become one '?' per character) and encodes the runs.
sal_Int32 encodeBmpRunsWith(const sal_Unicode* s, sal_Int32 len, char* d, bool* substituted,
                            sal_Int32 (*encodeRun)(const sal_Unicode*, sal_Int32, char*, bool*));
rtl_TextEncoding systemEncoding();

inline bool is936Lead(unsigned b) { return b >= 0x81 && b <= 0xFE; }
inline bool is936Trail(unsigned b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

}  // namespace rtl::backend
