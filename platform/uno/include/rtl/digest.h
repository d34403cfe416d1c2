// MD5 message digest.
#pragma once

#include "sal/types.h"

#define RTL_DIGEST_LENGTH_MD5 16

typedef enum { rtl_Digest_E_None, rtl_Digest_E_Argument, rtl_Digest_E_BufferSize } rtlDigestError;
typedef struct rtlDigestMD5Impl* rtlDigest;

rtlDigestError rtl_digest_MD5(const void* data, sal_uInt32 len, sal_uInt8* digest, sal_uInt32 digestLen);
rtlDigest rtl_digest_createMD5();
rtlDigestError rtl_digest_updateMD5(rtlDigest d, const void* data, sal_uInt32 len);
// Writes the digest and starts the handle over.
rtlDigestError rtl_digest_getMD5(rtlDigest d, sal_uInt8* digest, sal_uInt32 digestLen);
void rtl_digest_destroyMD5(rtlDigest d);
