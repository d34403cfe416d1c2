/*
 * Computes MD5 digests, either piecewise through a heap-allocated handle or in one call on a stack
 * object. Input collects in a 64-byte block, and each full block is folded into the four-word
 * state. Finishing feeds the padding and length through the same update path, writes the state out
 * and resets the object for another message.
 */
#include "rtl/digest.h"

#include <cstring>

struct rtlDigestMD5Impl {
    sal_uInt32 state[4];
    // Total input so far; its remainder modulo 64 is also the fill level of block, so no separate
    // index is kept.
    sal_uInt64 bytes;
    sal_uInt8 block[64];
};

namespace {

const sal_uInt32 kK[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
const int kS[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9,  14, 20, 5, 9,
                    14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                    4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// c must stay within 1 to 31, as a shift by 32 would be undefined; kS holds 4 to 23.
inline sal_uInt32 rotl(sal_uInt32 x, int c) { return (x << c) | (x >> (32 - c)); }

void reset(rtlDigestMD5Impl* d) {
    d->state[0] = 0x67452301;
    d->state[1] = 0xefcdab89;
    d->state[2] = 0x98badcfe;
    d->state[3] = 0x10325476;
    d->bytes = 0;
}

void compress(sal_uInt32* st, const sal_uInt8* p) {
    sal_uInt32 m[16];
    // Words are assembled byte by byte as little-endian, so the result doesn't depend on the
    // host's byte order or on p's alignment.
    for (int i = 0; i < 16; ++i)
        m[i] = sal_uInt32(p[4 * i]) | sal_uInt32(p[4 * i + 1]) << 8 | sal_uInt32(p[4 * i + 2]) << 16 |
               sal_uInt32(p[4 * i + 3]) << 24;
    sal_uInt32 a = st[0], b = st[1], c = st[2], d = st[3];
    for (int i = 0; i < 64; ++i) {
        sal_uInt32 f;
        int g;
        // Each group of 16 steps has its own mixing function and word order; step 17, for example,
        // reads word (5 * 17 + 1) % 16 = 6.
        if (i < 16) { f = (b & c) | (~b & d); g = i; }
        else if (i < 32) { f = (d & b) | (~d & c); g = (5 * i + 1) % 16; }
        else if (i < 48) { f = b ^ c ^ d; g = (3 * i + 5) % 16; }
        else { f = c ^ (b | ~d); g = (7 * i) % 16; }
        sal_uInt32 t = d;
        d = c;
        c = b;
        b = b + rotl(a + f + kK[i] + m[g], kS[i]);
        a = t;
    }
    st[0] += a; st[1] += b; st[2] += c; st[3] += d;
}

}  // namespace

rtlDigest rtl_digest_createMD5() {
    auto* d = new rtlDigestMD5Impl;
    reset(d);
    return d;
}

void rtl_digest_destroyMD5(rtlDigest d) { delete d; }

rtlDigestError rtl_digest_updateMD5(rtlDigest d, const void* data, sal_uInt32 len) {
    if (!d || (!data && len)) return rtl_Digest_E_Argument;
    auto* p = static_cast<const sal_uInt8*>(data);
    while (len > 0) {
        size_t used = size_t(d->bytes % 64);
        // With 60 bytes buffered and 10 arriving, the first pass takes 4 and compresses, and the
        // second stores the remaining 6.
        size_t take = 64 - used < len ? 64 - used : len;
        std::memcpy(d->block + used, p, take);
        d->bytes += take;
        p += take;
        len -= sal_uInt32(take);
        if (used + take == 64) compress(d->state, d->block);
    }
    return rtl_Digest_E_None;
}

rtlDigestError rtl_digest_getMD5(rtlDigest d, sal_uInt8* out, sal_uInt32 outLen) {
    if (!d || !out) return rtl_Digest_E_Argument;
    if (outLen < RTL_DIGEST_LENGTH_MD5) return rtl_Digest_E_BufferSize;
    // Taken before padding, because the update calls below advance bytes.
    sal_uInt64 bits = d->bytes * 8;
    static const sal_uInt8 pad[64] = {0x80};
    size_t used = size_t(d->bytes % 64);
    // Pads to 56 modulo 64, leaving 8 bytes for the length: 3 buffered bytes get 53 more, while 60
    // get 60 and spill into a second block.
    rtl_digest_updateMD5(d, pad, sal_uInt32(used < 56 ? 56 - used : 120 - used));
    sal_uInt8 lenBytes[8];
    for (int i = 0; i < 8; ++i) lenBytes[i] = sal_uInt8(bits >> (8 * i));
    rtl_digest_updateMD5(d, lenBytes, 8);
    for (int i = 0; i < 16; ++i) out[i] = sal_uInt8(d->state[i / 4] >> (8 * (i % 4)));
    reset(d);
    return rtl_Digest_E_None;
}

rtlDigestError rtl_digest_MD5(const void* data, sal_uInt32 len, sal_uInt8* out, sal_uInt32 outLen) {
    rtlDigestMD5Impl d;
    reset(&d);
    rtlDigestError e = rtl_digest_updateMD5(&d, data, len);
    return e != rtl_Digest_E_None ? e : rtl_digest_getMD5(&d, out, outLen);
}
