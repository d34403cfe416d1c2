// Growable string buffers. The buffer builds its text in a string representation of its own,
// so makeStringAndClear hands it over without copying.
#pragma once

#include "rtl/ustring.hxx"

namespace rtl {

// Collects text in a StringRep that the buffer owns and replaces with a larger one when it runs
// out of room. Appending and inserting go through ensureCapacity before they write, and each
// change of length keeps a zero unit after the last character, so getStr can be read as terminated
// text. Growth releases the old representation, so a pointer from getStr must not be kept across a
// call that may grow. The two derived classes pass themselves as Self, which lets chained calls
// return their own type.
template <class C, class Str, class Self>
class StringBufferBase {
public:
    using Rep = detail::StringRep<C>;

    explicit StringBufferBase(sal_Int32 capacity = 16) : rep(detail::repAlloc<C>(capacity < 16 ? 16 : capacity)) {}
    StringBufferBase(const Str& s) : rep(detail::repAlloc<C>(s.getLength() + 16)) { append(s); }
    StringBufferBase(const StringBufferBase& o) : rep(detail::repAlloc<C>(o.rep->length < 16 ? 16 : o.rep->length)) {
        appendUnits(o.rep->buffer, o.rep->length);
    }
    // Keeps the present storage and refills it. The self check matters because setLength(0) would
    // empty the source before it is copied.
    StringBufferBase& operator=(const StringBufferBase& o) {
        if (this != &o) {
            setLength(0);
            appendUnits(o.rep->buffer, o.rep->length);
        }
        return *this;
    }
    ~StringBufferBase() { detail::repRelease(rep); }

    sal_Int32 getLength() const { return rep->length; }
    sal_Int32 getCapacity() const { return rep->capacity; }
    const C* getStr() const { return rep->buffer; }
    C charAt(sal_Int32 i) const { return rep->buffer[i]; }
    // The index is not checked and the length does not change, so `i` must be below getLength().
    void setCharAt(sal_Int32 i, C c) { rep->buffer[i] = c; }
    C operator[](sal_Int32 i) const { return rep->buffer[i]; }

    // At least doubles, so repeated small appends copy rarely: from capacity 16, a want of 20
    // gives 32 and a want of 50 gives 50. The copy takes length + 1 units to bring the terminator
    // along.
    void ensureCapacity(sal_Int32 want) {
        if (want <= rep->capacity) return;
        sal_Int32 cap = rep->capacity * 2;
        if (cap < want) cap = want;
        Rep* r = detail::repAlloc<C>(cap);
        std::memcpy(r->buffer, rep->buffer, sizeof(C) * (rep->length + 1));
        r->length = rep->length;
        detail::repRelease(rep);
        rep = r;
    }
    // Shortening cuts; lengthening pads with U+0000.
    void setLength(sal_Int32 len) {
        if (len < 0) len = 0;
        ensureCapacity(len);
        for (sal_Int32 i = rep->length; i < len; ++i) rep->buffer[i] = 0;
        rep->length = len;
        rep->buffer[len] = 0;
    }

    Self& append(const Str& s) { return appendUnits(s.getStr(), s.getLength()); }
    Self& append(const C* s, sal_Int32 len) { return appendUnits(s, len); }
    Self& append(C c) { return appendUnits(&c, 1); }
    Self& append(sal_Int32 v, sal_Int16 radix = 10) { return append(Str::number(sal_Int64(v), radix)); }
    Self& append(sal_Int64 v, sal_Int16 radix = 10) { return append(Str::number(v, radix)); }
    Self& append(double v) { return append(Str::number(v)); }
    Self& append(bool b) { return append(Str::valueOf(b)); }
    Self& appendAscii(const char* s) { return appendAscii(s, sal_Int32(std::strlen(s))); }
    // The cast to unsigned char prevents sign extension: byte 0xE9 becomes unit 0x00E9 in a UTF-16
    // buffer, not 0xFFE9.
    Self& appendAscii(const char* s, sal_Int32 len) {
        ensureCapacity(rep->length + len);
        for (sal_Int32 i = 0; i < len; ++i) rep->buffer[rep->length + i] = C(static_cast<unsigned char>(s[i]));
        rep->length += len;
        rep->buffer[rep->length] = 0;
        return self();
    }
    Self& insert(sal_Int32 at, const Str& s) {
        if (at < 0) at = 0;
        if (at > rep->length) at = rep->length;
        ensureCapacity(rep->length + s.getLength());
        // Opens the gap, moving the terminator too. Inserting "XY" at 1 in "abcd" shifts four
        // units, "bcd" and the zero, to index 3.
        std::memmove(rep->buffer + at + s.getLength(), rep->buffer + at, sizeof(C) * (rep->length - at + 1));
        std::memcpy(rep->buffer + at, s.getStr(), sizeof(C) * s.getLength());
        rep->length += s.getLength();
        return self();
    }
    Self& remove(sal_Int32 at, sal_Int32 count) {
        if (at < 0) at = 0;
        if (at > rep->length) at = rep->length;
        if (count < 0) count = 0;
        // Compares with what is left rather than adding `at` and `count`, which could overflow.
        // For "abcdef", at 4 and count 10 become count 2, and only the terminator moves.
        if (count > rep->length - at) count = rep->length - at;
        std::memmove(rep->buffer + at, rep->buffer + at + count, sizeof(C) * (rep->length - at - count + 1));
        rep->length -= count;
        return self();
    }

    Str toString() const { return Str(rep->buffer, rep->length); }
    Str makeStringAndClear() {
        // The fresh representation replaces the old one before the string takes that over, so the
        // buffer stays usable, empty.
        Rep* done = rep;
        rep = detail::repAlloc<C>(16);
        return Str(done);
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
    Self& appendUnits(const C* s, sal_Int32 len) {
        if (len <= 0) return self();
        ensureCapacity(rep->length + len);
        std::memcpy(rep->buffer + rep->length, s, sizeof(C) * len);
        rep->length += len;
        rep->buffer[rep->length] = 0;
        return self();
    }
    Rep* rep;
};

class OUStringBuffer : public StringBufferBase<sal_Unicode, OUString, OUStringBuffer> {
public:
    using StringBufferBase::StringBufferBase;
    using StringBufferBase::append;
    OUStringBuffer& append(const sal_Unicode* s) { return append(s, sal_Int32(std::char_traits<char16_t>::length(s))); }
    // A code point above U+FFFF is appended as a surrogate pair.
    OUStringBuffer& appendUtf32(sal_uInt32 cp) {
        // U+1F600 leaves 0xF600 after the subtraction, which gives 0xD83D and 0xDE00. Values above
        // 0x10FFFF are not checked for.
        if (cp < 0x10000) return append(sal_Unicode(cp));
        cp -= 0x10000;
        append(sal_Unicode(0xD800 + (cp >> 10)));
        return append(sal_Unicode(0xDC00 + (cp & 0x3FF)));
    }
};

class OStringBuffer : public StringBufferBase<char, OString, OStringBuffer> {
public:
    using StringBufferBase::StringBufferBase;
    using StringBufferBase::append;
    OStringBuffer& append(const char* s) { return append(s, sal_Int32(std::strlen(s))); }
};

}  // namespace rtl
