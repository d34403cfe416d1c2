// Fixed-width types shared by every part of the component runtime.
#pragma once

#include <cstddef>
#include <cstdint>

typedef bool sal_Bool;
typedef std::int8_t sal_Int8;
typedef std::uint8_t sal_uInt8;
typedef std::int16_t sal_Int16;
typedef std::uint16_t sal_uInt16;
typedef std::int32_t sal_Int32;
typedef std::uint32_t sal_uInt32;
typedef std::int64_t sal_Int64;
typedef std::uint64_t sal_uInt64;
typedef char sal_Char;
typedef char16_t sal_Unicode;
typedef std::size_t sal_Size;

#define sal_True true
#define sal_False false

#if defined(_WIN32)
#define SAL_DLLPUBLIC_EXPORT __declspec(dllexport)
#define SAL_CALL
#else
#define SAL_DLLPUBLIC_EXPORT __attribute__((visibility("default")))
#define SAL_CALL
#endif

// Literal helpers: the length of an ASCII literal without its terminator.
#define RTL_CONSTASCII_LENGTH(s) (sizeof(s) - 1)
#define RTL_CONSTASCII_STRINGPARAM(s) s, RTL_CONSTASCII_LENGTH(s)
#define RTL_CONSTASCII_USTRINGPARAM(s) s, RTL_CONSTASCII_LENGTH(s), RTL_TEXTENCODING_ASCII_US
