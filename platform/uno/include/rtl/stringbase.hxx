// The shared body of the 8-bit and the UTF-16 string: an immutable, reference-counted array
// of code units. Both string classes derive from StringBase through CRTP so that every
// operation returns the caller's own string type.
#pragma once

#include <atomic>
#include <cstring>
#include <string_view>

#include "sal/types.h"

namespace rtl {

namespace detail {

template <class C>
struct StringRep {
    std::atomic<sal_Int32> refCount;
    sal_Int32 length;
    sal_Int32 capacity;
    C buffer[1];
};

// A count with this bit set never changes: the shared empty strings carry it, so making,
// copying and dropping an empty string touches no memory that threads share.
inline constexpr sal_Int32 kStaticRep = 0x40000000;

// Allocation stays inside the runtime library, so strings can cross into loaded components.
template <class C> StringRep<C>* repAlloc(sal_Int32 capacity);
template <class C> void repFree(StringRep<C>* rep);
template <class C> StringRep<C>* repFrom(const C* src, sal_Int32 len);

// The one empty string of each unit size, kept by the runtime library.
extern StringRep<char> emptyString8;
extern StringRep<char16_t> emptyString16;

// Counting is inline: strings are copied and dropped everywhere, and a call per copy costs
// more than the count itself.
template <class C>
inline StringRep<C>* repEmpty() {
    if constexpr (sizeof(C) == 1) return &emptyString8;
    else return &emptyString16;
}
template <class C>
inline void repAcquire(StringRep<C>* rep) {
    if (!(rep->refCount.load(std::memory_order_relaxed) & kStaticRep)) rep->refCount.fetch_add(1, std::memory_order_relaxed);
}
template <class C>
inline void repRelease(StringRep<C>* rep) {
    if (rep->refCount.load(std::memory_order_relaxed) & kStaticRep) return;
    if (rep->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) repFree(rep);
}

inline bool isAsciiSpaceOrControl(unsigned c) { return c <= 0x20; }
template <class C> inline unsigned unit(C c) { return static_cast<std::make_unsigned_t<C>>(c); }
inline unsigned asciiLower(unsigned c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
inline unsigned asciiUpper(unsigned c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

sal_Int64 parseInt64(const char* digits, sal_Int32 len, sal_Int16 radix);
double parseDouble(const char* text, sal_Int32 len);
sal_Int32 formatInt64(sal_Int64 value, sal_Int16 radix, char* out);  // out: 65 bytes
sal_Int32 formatDouble(double value, char* out);                     // out: 32 bytes

}  // namespace detail

template <class C, class Self>
class StringBase {
public:
    using Rep = detail::StringRep<C>;

    StringBase() : pData(detail::repEmpty<C>()) {}
    StringBase(const StringBase& o) : pData(o.pData) { detail::repAcquire(pData); }
    StringBase(StringBase&& o) noexcept : pData(o.pData) { o.pData = detail::repEmpty<C>(); }
    StringBase(const C* s, sal_Int32 len) : pData(detail::repFrom(s, len)) {}
    explicit StringBase(Rep* adopted) : pData(adopted) {}
    ~StringBase() { detail::repRelease(pData); }

    StringBase& operator=(const StringBase& o) {
        detail::repAcquire(o.pData);
        detail::repRelease(pData);
        pData = o.pData;
        return *this;
    }
    StringBase& operator=(StringBase&& o) noexcept {
        std::swap(pData, o.pData);
        return *this;
    }

    sal_Int32 getLength() const { return pData->length; }
    bool isEmpty() const { return pData->length == 0; }
    // For secrets: zeroes the units when no other string shares them, then empties this
    // string. A shared body is only let go, since its other holders still read it.
    void wipe() {
        if (!(pData->refCount.load(std::memory_order_acquire) & detail::kStaticRep) &&
            pData->refCount.load(std::memory_order_acquire) == 1) {
            volatile C* units = pData->buffer;
            for (sal_Int32 i = 0; i < pData->length; ++i) units[i] = 0;
        }
        detail::repRelease(pData);
        pData = detail::repEmpty<C>();
    }
    const C* getStr() const { return pData->buffer; }
    C operator[](sal_Int32 i) const { return pData->buffer[i]; }
    std::basic_string_view<C> view() const { return {pData->buffer, size_t(pData->length)}; }

    bool equals(const Self& o) const {
        return pData == o.pData ||
               (pData->length == o.pData->length &&
                std::memcmp(pData->buffer, o.pData->buffer, sizeof(C) * pData->length) == 0);
    }
    // Code-unit order, shorter first on a common prefix.
    sal_Int32 compareTo(const Self& o) const { return compareUnits(o.getStr(), o.getLength(), false); }
    bool equalsIgnoreAsciiCase(const Self& o) const {
        return getLength() == o.getLength() && compareUnits(o.getStr(), o.getLength(), true) == 0;
    }
    sal_Int32 compareToIgnoreAsciiCase(const Self& o) const {
        return compareUnits(o.getStr(), o.getLength(), true);
    }
    bool match(const Self& o, sal_Int32 from = 0) const { return matchUnits(o.getStr(), o.getLength(), from, false); }
    bool matchIgnoreAsciiCase(const Self& o, sal_Int32 from = 0) const {
        return matchUnits(o.getStr(), o.getLength(), from, true);
    }
    bool startsWith(const Self& o) const { return match(o, 0); }
    bool endsWith(const Self& o) const {
        return o.getLength() <= getLength() && match(o, getLength() - o.getLength());
    }

    sal_Int32 indexOf(C c, sal_Int32 from = 0) const {
        for (sal_Int32 i = from < 0 ? 0 : from; i < getLength(); ++i)
            if (pData->buffer[i] == c) return i;
        return -1;
    }
    sal_Int32 lastIndexOf(C c) const { return lastIndexOf(c, getLength()); }
    // Searches the units before `end`.
    sal_Int32 lastIndexOf(C c, sal_Int32 end) const {
        for (sal_Int32 i = (end > getLength() ? getLength() : end) - 1; i >= 0; --i)
            if (pData->buffer[i] == c) return i;
        return -1;
    }
    sal_Int32 indexOf(const Self& s, sal_Int32 from = 0) const { return findUnits(s.getStr(), s.getLength(), from); }
    sal_Int32 lastIndexOf(const Self& s) const { return lastIndexOf(s, getLength()); }
    sal_Int32 lastIndexOf(const Self& s, sal_Int32 end) const {
        sal_Int32 n = s.getLength();
        for (sal_Int32 i = (end > getLength() ? getLength() : end) - n; i >= 0; --i)
            if (std::memcmp(pData->buffer + i, s.getStr(), sizeof(C) * n) == 0) return i;
        return -1;
    }

    // Out-of-range positions are clamped, so a bad index yields a shorter string, not a crash.
    Self copy(sal_Int32 begin) const { return copy(begin, getLength()); }
    Self copy(sal_Int32 begin, sal_Int32 count) const {
        sal_Int32 len = getLength();
        if (begin < 0) begin = 0;
        if (begin > len) begin = len;
        if (count < 0) count = 0;
        if (count > len - begin) count = len - begin;
        if (begin == 0 && count == len) return self();
        return Self(pData->buffer + begin, count);
    }
    Self concat(const Self& o) const {
        if (o.isEmpty()) return self();
        if (isEmpty()) return o;
        Rep* r = detail::repAlloc<C>(getLength() + o.getLength());
        std::memcpy(r->buffer, getStr(), sizeof(C) * getLength());
        std::memcpy(r->buffer + getLength(), o.getStr(), sizeof(C) * o.getLength());
        r->length = getLength() + o.getLength();
        r->buffer[r->length] = 0;
        return Self(r);
    }
    Self replaceAt(sal_Int32 index, sal_Int32 count, const Self& with) const {
        sal_Int32 len = getLength();
        if (index < 0) index = 0;
        if (index > len) index = len;
        if (count < 0) count = 0;
        if (count > len - index) count = len - index;
        return copy(0, index).concat(with).concat(copy(index + count));
    }
    Self replace(C from, C to) const {
        sal_Int32 i = indexOf(from);
        if (i < 0) return self();
        Rep* r = detail::repFrom(getStr(), getLength());
        for (; i < r->length; ++i)
            if (r->buffer[i] == from) r->buffer[i] = to;
        return Self(r);
    }
    Self replaceFirst(const Self& from, const Self& to, sal_Int32* index = nullptr) const {
        sal_Int32 i = from.isEmpty() ? -1 : indexOf(from, index ? *index : 0);
        if (index) *index = i;
        return i < 0 ? self() : replaceAt(i, from.getLength(), to);
    }
    Self replaceAll(const Self& from, const Self& to) const {
        if (from.isEmpty()) return self();
        Self result = self();
        sal_Int32 i = 0;
        while ((i = result.indexOf(from, i)) >= 0) {
            result = result.replaceAt(i, from.getLength(), to);
            i += to.getLength();
        }
        return result;
    }
    Self toAsciiLowerCase() const { return mapUnits(&detail::asciiLower); }
    Self toAsciiUpperCase() const { return mapUnits(&detail::asciiUpper); }
    // Strips units up to and including U+0020 from both ends.
    Self trim() const {
        sal_Int32 b = 0, e = getLength();
        while (b < e && detail::isAsciiSpaceOrControl(detail::unit(pData->buffer[b]))) ++b;
        while (e > b && detail::isAsciiSpaceOrControl(detail::unit(pData->buffer[e - 1]))) --e;
        return copy(b, e - b);
    }
    // The token `token` counted from `index`, separated by `sep`. `index` moves past the
    // token's separator, and becomes -1 once the last token is taken.
    Self getToken(sal_Int32 token, C sep, sal_Int32& index) const {
        sal_Int32 len = getLength();
        sal_Int32 pos = index < 0 ? len : index;
        while (token > 0 && pos < len) {
            if (pData->buffer[pos] == sep) --token;
            ++pos;
        }
        if (token > 0 || pos > len || index < 0) {
            index = -1;
            return Self();
        }
        sal_Int32 end = indexOf(sep, pos);
        if (end < 0) {
            index = -1;
            return copy(pos);
        }
        index = end + 1;
        return copy(pos, end - pos);
    }
    Self getToken(sal_Int32 token, C sep) const {
        sal_Int32 index = 0;
        return getToken(token, sep, index);
    }
    sal_Int32 getTokenCount(C sep) const {
        if (isEmpty()) return 0;
        sal_Int32 n = 1;
        for (sal_Int32 i = 0; i < getLength(); ++i) n += pData->buffer[i] == sep;
        return n;
    }

    // Leading blanks and a sign are allowed; parsing stops at the first unit that is not a
    // digit of `radix`; a value out of range saturates.
    sal_Int32 toInt32(sal_Int16 radix = 10) const {
        sal_Int64 v = toInt64(radix);
        return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : sal_Int32(v);
    }
    sal_Int64 toInt64(sal_Int16 radix = 10) const {
        char tmp[128];
        sal_Int32 n = narrow(tmp, sizeof tmp);
        return detail::parseInt64(tmp, n, radix);
    }
    double toDouble() const {
        char tmp[128];
        sal_Int32 n = narrow(tmp, sizeof tmp);
        return detail::parseDouble(tmp, n);
    }
    // "true" in any ASCII case, or a number other than 0.
    bool toBoolean() const {
        Self t = trim();
        static const C kTrue[] = {'t', 'r', 'u', 'e'};
        if (t.matchUnits(kTrue, 4, 0, true) && t.getLength() == 4) return true;
        return t.toInt64() != 0;
    }

    sal_Int32 hashCode() const {
        sal_uInt32 h = 0;
        for (sal_Int32 i = 0; i < getLength(); ++i) h = h * 31 + detail::unit(pData->buffer[i]);
        return sal_Int32(h);
    }

    static Self number(sal_Int64 v, sal_Int16 radix = 10) {
        char tmp[80];
        return widen(tmp, detail::formatInt64(v, radix, tmp));
    }
    static Self number(sal_Int32 v, sal_Int16 radix = 10) { return number(sal_Int64(v), radix); }
    static Self number(sal_uInt32 v, sal_Int16 radix = 10) { return number(sal_Int64(v), radix); }
    static Self number(double v) {
        char tmp[40];
        return widen(tmp, detail::formatDouble(v, tmp));
    }
    static Self valueOf(sal_Int32 v, sal_Int16 radix = 10) { return number(sal_Int64(v), radix); }
    static Self valueOf(sal_Int64 v, sal_Int16 radix = 10) { return number(v, radix); }
    static Self valueOf(double v) { return number(v); }
    static Self valueOf(bool b) { return b ? widen("true", 4) : widen("false", 5); }
    static Self valueOf(C c) { return Self(&c, 1); }

    friend bool operator==(const Self& a, const Self& b) { return a.equals(b); }
    friend bool operator!=(const Self& a, const Self& b) { return !a.equals(b); }
    friend bool operator<(const Self& a, const Self& b) { return a.compareTo(b) < 0; }
    friend bool operator>(const Self& a, const Self& b) { return a.compareTo(b) > 0; }
    friend bool operator<=(const Self& a, const Self& b) { return a.compareTo(b) <= 0; }
    friend bool operator>=(const Self& a, const Self& b) { return a.compareTo(b) >= 0; }
    friend Self operator+(const Self& a, const Self& b) { return a.concat(b); }
    Self& operator+=(const Self& o) {
        self() = concat(o);
        return self();
    }

    Rep* pData;

protected:
    Self& self() { return static_cast<Self&>(*this); }
    const Self& self() const { return static_cast<const Self&>(*this); }

    static Self widen(const char* s, sal_Int32 n) {
        Rep* r = detail::repAlloc<C>(n);
        for (sal_Int32 i = 0; i < n; ++i) r->buffer[i] = C(static_cast<unsigned char>(s[i]));
        r->length = n;
        r->buffer[n] = 0;
        return Self(r);
    }
    // An ASCII copy for number parsing; other units become a stop character.
    sal_Int32 narrow(char* out, sal_Int32 room) const {
        sal_Int32 n = getLength() < room - 1 ? getLength() : room - 1;
        for (sal_Int32 i = 0; i < n; ++i) {
            unsigned u = detail::unit(pData->buffer[i]);
            out[i] = (u > 0 && u < 0x80) ? char(u) : '\x01';
        }
        out[n] = 0;
        return n;
    }
    template <class D>
    sal_Int32 compareUnits(const D* o, sal_Int32 olen, bool ignoreCase) const {
        sal_Int32 n = getLength() < olen ? getLength() : olen;
        for (sal_Int32 i = 0; i < n; ++i) {
            unsigned a = detail::unit(pData->buffer[i]), b = detail::unit(o[i]);
            if (ignoreCase) {
                a = detail::asciiLower(a);
                b = detail::asciiLower(b);
            }
            if (a != b) return a < b ? -1 : 1;
        }
        return getLength() == olen ? 0 : getLength() < olen ? -1 : 1;
    }
    template <class D>
    bool matchUnits(const D* o, sal_Int32 olen, sal_Int32 from, bool ignoreCase) const {
        if (from < 0 || from > getLength() || olen > getLength() - from) return false;
        for (sal_Int32 i = 0; i < olen; ++i) {
            unsigned a = detail::unit(pData->buffer[from + i]), b = detail::unit(o[i]);
            if (ignoreCase) {
                a = detail::asciiLower(a);
                b = detail::asciiLower(b);
            }
            if (a != b) return false;
        }
        return true;
    }
    template <class D>
    sal_Int32 findUnits(const D* o, sal_Int32 olen, sal_Int32 from) const {
        if (from < 0) from = 0;
        for (sal_Int32 i = from; i + olen <= getLength(); ++i)
            if (matchUnits(o, olen, i, false)) return i;
        return -1;
    }
    Self mapUnits(unsigned (*f)(unsigned)) const {
        sal_Int32 i = 0;
        while (i < getLength() && f(detail::unit(pData->buffer[i])) == detail::unit(pData->buffer[i])) ++i;
        if (i == getLength()) return self();
        Rep* r = detail::repFrom(getStr(), getLength());
        for (; i < r->length; ++i) r->buffer[i] = C(f(detail::unit(r->buffer[i])));
        return Self(r);
    }
};

}  // namespace rtl
