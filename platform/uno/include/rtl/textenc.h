// Text encodings and the raw converters behind the string classes.
#pragma once

#include "sal/types.h"

typedef sal_uInt16 rtl_TextEncoding;

#define RTL_TEXTENCODING_DONTKNOW ((rtl_TextEncoding)0)
#define RTL_TEXTENCODING_MS_1252 ((rtl_TextEncoding)1)
#define RTL_TEXTENCODING_ASCII_US ((rtl_TextEncoding)11)
#define RTL_TEXTENCODING_ISO_8859_1 ((rtl_TextEncoding)12)
// The system's ANSI code page 936, converted by the system's own functions.
#define RTL_TEXTENCODING_MS_936 ((rtl_TextEncoding)57)
// GBK as a named encoding: code page 936 from the runtime's own table, the same bytes on
// every platform.
#define RTL_TEXTENCODING_GBK ((rtl_TextEncoding)87)
#define RTL_TEXTENCODING_UTF8 ((rtl_TextEncoding)76)
// Raw UTF-16 little endian in an 8-bit string, two bytes per code unit, no byte order mark.
#define RTL_TEXTENCODING_UTF16LE ((rtl_TextEncoding)0xFFFE)
#define RTL_TEXTENCODING_UNICODE ((rtl_TextEncoding)0xFFFF)

// Conversion never rejects text: what the target cannot hold becomes the target's default
// character ('?' for the 8-bit encodings, U+FFFD for UTF-8), and bytes that do not form a
// character decode to U+FFFD. The flags are kept for callers that pass them.
#define RTL_UNICODETOTEXT_FLAGS_UNDEFINED_DEFAULT 0x0003u
#define RTL_UNICODETOTEXT_FLAGS_INVALID_DEFAULT 0x0030u
#define RTL_TEXTTOUNICODE_FLAGS_UNDEFINED_DEFAULT 0x0003u
#define OUSTRING_TO_OSTRING_CVTFLAGS (RTL_UNICODETOTEXT_FLAGS_UNDEFINED_DEFAULT | RTL_UNICODETOTEXT_FLAGS_INVALID_DEFAULT)
#define OSTRING_TO_OUSTRING_CVTFLAGS RTL_TEXTTOUNICODE_FLAGS_UNDEFINED_DEFAULT

// The most UTF-16 code units `rtl_textDecode` writes for `len` bytes, and the most bytes
// `rtl_textEncode` writes for `len` code units.
inline sal_Int32 rtl_textDecodeBound(sal_Int32 len) { return len; }
inline sal_Int32 rtl_textEncodeBound(sal_Int32 len) { return len * 3; }

// Decode `len` bytes into `dst` (room for rtl_textDecodeBound(len) units); returns the count.
// `*invalid` (when given) is set when some bytes were no character of `enc`.
sal_Int32 rtl_textDecode(const char* src, sal_Int32 len, rtl_TextEncoding enc, sal_Unicode* dst,
                         bool* invalid = nullptr);
// Encode `len` units into `dst` (room for rtl_textEncodeBound(len) bytes); returns the count.
// `*substituted` (when given) tells whether a default character had to be used.
sal_Int32 rtl_textEncode(const sal_Unicode* src, sal_Int32 len, rtl_TextEncoding enc, char* dst,
                         bool* substituted);

// The encoding of 8-bit text of the running system (locale on Linux, ANSI code page on Windows).
rtl_TextEncoding rtl_getSystemTextEncoding();
// Whether the runtime can convert from and to `enc`.
bool rtl_isKnownTextEncoding(rtl_TextEncoding enc);
