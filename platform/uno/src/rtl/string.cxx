/*
 * Provides the storage, number conversion and encoding conversion behind the string classes.
 * String buffers are malloc blocks with a reference count, length and capacity in front of the
 * text, and empty results share a static representation. Conversions allocate for the worst case,
 * let the text converters fill the buffer and then give back a large surplus.
 */
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <new>

#include "rtl/ustring.hxx"

namespace rtl::detail {

template <class C>
StringRep<C>* repAlloc(sal_Int32 capacity) {
    // Capacity excludes the terminator: repFrom stores len units and still writes buffer[len]. The
    // new block starts with one reference, owned by the caller.
    if (capacity < 0) throw std::bad_alloc();
    void* p = std::malloc(sizeof(StringRep<C>) + sizeof(C) * size_t(capacity));
    if (!p) throw std::bad_alloc();
    auto* r = static_cast<StringRep<C>*>(p);
    new (&r->refCount) std::atomic<sal_Int32>(1);
    r->length = 0;
    r->capacity = capacity;
    r->buffer[0] = 0;
    return r;
}

// These live in static storage, so they must never reach repFree.
StringRep<char> emptyString8 = {{kStaticRep}, 0, 0, {0}};
StringRep<char16_t> emptyString16 = {{kStaticRep}, 0, 0, {0}};

template <class C>
void repFree(StringRep<C>* rep) {
    std::free(rep);
}

template <class C>
StringRep<C>* repFrom(const C* src, sal_Int32 len) {
    // src is not read here, so it may be null when len is zero or negative.
    if (len <= 0) return repEmpty<C>();
    StringRep<C>* r = repAlloc<C>(len);
    std::memcpy(r->buffer, src, sizeof(C) * size_t(len));
    r->length = len;
    r->buffer[len] = 0;
    return r;
}

// The template bodies are in this source file, so another character type would need its own
// instantiations here.
template StringRep<char>* repAlloc<char>(sal_Int32);
template StringRep<char16_t>* repAlloc<char16_t>(sal_Int32);
template void repFree<char>(StringRep<char>*);
template void repFree<char16_t>(StringRep<char16_t>*);
template StringRep<char>* repFrom<char>(const char*, sal_Int32);
template StringRep<char16_t>* repFrom<char16_t>(const char16_t*, sal_Int32);

// Reads an optional sign and digits after leading blanks, stopping at the first character that is
// no digit in the radix. No digits give 0, and values out of range clamp to the nearest limit.
sal_Int64 parseInt64(const char* s, sal_Int32 len, sal_Int16 radix) {
    if (radix < 2 || radix > 36) radix = 10;
    sal_Int32 i = 0;
    while (i < len && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool neg = false;
    if (i < len && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    // The negative range reaches one further, so the magnitude is kept unsigned.
    const sal_uInt64 limit = neg ? sal_uInt64(INT64_MAX) + 1 : sal_uInt64(INT64_MAX);
    sal_uInt64 v = 0;
    for (; i < len; ++i) {
        char c = s[i];
        int d = (c >= '0' && c <= '9') ? c - '0'
              : (c >= 'a' && c <= 'z') ? c - 'a' + 10
              : (c >= 'A' && c <= 'Z') ? c - 'A' + 10 : 99;
        if (d >= radix) break;
        // Tests before multiplying, so v can't wrap. In radix 10, with v at 922337203685477580, a
        // next digit of 8 clamps a positive number but still fits a negative one.
        if (v > (limit - sal_uInt64(d)) / sal_uInt64(radix)) {
            v = limit;
            break;
        }
        v = v * sal_uInt64(radix) + sal_uInt64(d);
    }
    // The magnitude of INT64_MIN has no positive signed counterpart, so it is returned directly
    // instead of being negated.
    if (neg) return v == sal_uInt64(INT64_MAX) + 1 ? INT64_MIN : -sal_Int64(v);
    return sal_Int64(v);
}

double parseDouble(const char* s, sal_Int32 len) {
    sal_Int32 i = 0;
    while (i < len && (s[i] == ' ' || s[i] == '\t')) ++i;
    // from_chars accepts a minus sign but no plus, so the plus is skipped here. Text after the
    // number is ignored; a failed or out-of-range parse gives 0.0.
    if (i < len && s[i] == '+') ++i;
    double v = 0;
    auto r = std::from_chars(s + i, s + len, v);
    return r.ec == std::errc() ? v : 0.0;
}

sal_Int32 formatInt64(sal_Int64 value, sal_Int16 radix, char* out) {
    if (radix < 2 || radix > 36) radix = 10;
    // Radix 2 needs the most room: 64 digits and a sign. No terminator is written; the caller must
    // use the returned length.
    return sal_Int32(std::to_chars(out, out + 65, value, radix).ptr - out);
}

sal_Int32 formatDouble(double value, char* out) {
    if (std::isnan(value)) return std::memcpy(out, "NaN", 3), 3;
    if (std::isinf(value)) return value > 0 ? (std::memcpy(out, "Infinity", 8), 8) : (std::memcpy(out, "-Infinity", 9), 9);
    return sal_Int32(std::to_chars(out, out + 32, value).ptr - out);
}

}  // namespace rtl::detail

namespace rtl {

namespace {
// A conversion is built in room for its longest possible result; most results are much
// shorter (Chinese UTF-8 is three bytes a character, ASCII one), so what is left over goes back.
template <class C, class Fill>
detail::StringRep<C>* repBuild(sal_Int32 bound, Fill fill) {
    // fill must write at most bound units and return how many it wrote; the terminator is added
    // here.
    if (bound <= 0) return detail::repEmpty<C>();
    detail::StringRep<C>* r = detail::repAlloc<C>(bound);
    r->length = fill(r->buffer);
    r->buffer[r->length] = 0;
    if (r->length == 0) {
        detail::repFree(r);
        return detail::repEmpty<C>();
    }
    // Only a surplus of 256 bytes or more is worth a realloc: 300 UTF-16 units holding 100 leave
    // 400 bytes and shrink. If realloc fails, the old block is still valid and is kept.
    if (size_t(bound - r->length) * sizeof(C) >= 256) {
        void* smaller = std::realloc(r, sizeof(detail::StringRep<C>) + sizeof(C) * size_t(r->length));
        if (smaller) {
            r = static_cast<detail::StringRep<C>*>(smaller);
            r->capacity = r->length;
        }
    }
    return r;
}
}  // namespace

OUString::OUString(const char* s, sal_Int32 len, rtl_TextEncoding enc, sal_uInt32)
    : StringBase(repBuild<sal_Unicode>(rtl_textDecodeBound(len),
                                       [&](sal_Unicode* d) { return rtl_textDecode(s, len, enc, d); })) {}

bool decodeExactly(const char* s, sal_Int32 len, rtl_TextEncoding enc, OUString* target) {
    bool invalid = false;
    OUString decoded(repBuild<sal_Unicode>(rtl_textDecodeBound(len),
                                           [&](sal_Unicode* d) { return rtl_textDecode(s, len, enc, d, &invalid); }));
    // On invalid input the target keeps its old value.
    if (invalid) return false;
    *target = std::move(decoded);
    return true;
}

OString::OString(const sal_Unicode* s, sal_Int32 len, rtl_TextEncoding enc, sal_uInt32)
    : StringBase(repBuild<char>(rtl_textEncodeBound(len),
                                [&](char* d) { return rtl_textEncode(s, len, enc, d, nullptr); })) {}

// The target is assigned even when characters had to be substituted; the return value reports
// whether that happened.
bool OUString::convertToString(OString* target, rtl_TextEncoding enc, sal_uInt32) const {
    bool substituted = false;
    *target = OString(repBuild<char>(rtl_textEncodeBound(getLength()), [&](char* d) {
        return rtl_textEncode(getStr(), getLength(), enc, d, &substituted);
    }));
    return !substituted;
}

std::string OUString::toUtf8() const {
    std::string out(size_t(rtl_textEncodeBound(getLength())), '\0');
    out.resize(size_t(rtl_textEncode(getStr(), getLength(), RTL_TEXTENCODING_UTF8, out.data(), nullptr)));
    return out;
}

// Returns the code point at *index and moves the index past it. An index out of range returns 0
// and stays put, so callers must check the index to tell this from a real U+0000.
sal_uInt32 OUString::iterateCodePoints(sal_Int32* index) const {
    sal_Int32 i = *index;
    if (i < 0 || i >= getLength()) return 0;
    sal_uInt32 c = (*this)[i++];
    // D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600 and advances by two; a lone surrogate
    // is returned as it is.
    if (c >= 0xD800 && c < 0xDC00 && i < getLength() && (*this)[i] >= 0xDC00 && (*this)[i] < 0xE000)
        c = 0x10000 + ((c - 0xD800) << 10) + ((*this)[i++] - 0xDC00);
    *index = i;
    return c;
}

}  // namespace rtl
