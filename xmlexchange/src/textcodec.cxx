#include "textcodec.hxx"

#include <mutex>
#include <vector>

#include "rtl/string.hxx"

namespace xmlexchange {

namespace {

#include "cp936_table.inc"

constexpr sal_Int32 kTrailCount = 191;  // 0x40 .. 0xFE

const std::vector<sal_uInt16>& encodeTable() {
    static const std::vector<sal_uInt16> table = [] {
        std::vector<sal_uInt16> t(0x10000, 0);
        for (sal_Int32 i = 0; i < sal_Int32(sizeof kCp936Decode / sizeof kCp936Decode[0]); ++i) {
            sal_uInt16 u = kCp936Decode[i];
            if (u && !t[u]) t[u] = sal_uInt16(((0x81 + i / kTrailCount) << 8) | (0x40 + i % kTrailCount));
        }
        for (auto* e = kCp936EncodeExtra; e[0][0]; ++e) t[e[0][0]] = e[0][1];
        t[0x20AC] = t[0x20AC] ? t[0x20AC] : 0x80;
        return t;
    }();
    return table;
}

}  // namespace

FileEncoding encodingForType(sal_Int32 type) {
    return type == 1 ? FileEncoding::Utf8 : type == 2 ? FileEncoding::Gbk : FileEncoding::Utf16le;
}

const char* encodingLabel(FileEncoding enc) {
    switch (enc) {
        case FileEncoding::Utf8: return "UTF-8";
        case FileEncoding::Gbk: return "GBK";
        default: return "GB13000";
    }
}

std::string encodeGbk(const sal_Unicode* s, sal_Int32 len) {
    const auto& table = encodeTable();
    std::string out;
    out.reserve(size_t(len) * 2);
    for (sal_Int32 i = 0; i < len; ++i) {
        sal_Unicode c = s[i];
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < len && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            ++i;  // one character beyond the BMP, one default character
            out += '?';
            continue;
        }
        sal_uInt16 code = (c >= 0xD800 && c < 0xE000) ? 0 : table[c];
        if (!code) out += '?';
        else if (code < 0x100) out += char(code);
        else {
            out += char(code >> 8);
            out += char(code & 0xFF);
        }
    }
    return out;
}

rtl::OUString decodeGbk(const char* s, size_t len) {
    std::u16string out;
    out.reserve(len);
    const auto* b = reinterpret_cast<const unsigned char*>(s);
    for (size_t i = 0; i < len;) {
        unsigned c = b[i];
        if (c < 0x80) {
            out += char16_t(c);
            ++i;
        } else if (c == 0x80) {
            out += u'\u20AC';
            ++i;
        } else if (c == 0xFF || i + 1 >= len || b[i + 1] < 0x40 || b[i + 1] == 0x7F || b[i + 1] == 0xFF) {
            out += u'\uFFFD';
            ++i;
        } else {
            sal_uInt16 u = kCp936Decode[(c - 0x81) * kTrailCount + (b[i + 1] - 0x40)];
            out += u ? char16_t(u) : u'\uFFFD';
            i += 2;
        }
    }
    return rtl::OUString(out.data(), sal_Int32(out.size()));
}

std::string encodeText(const rtl::OUString& text, FileEncoding enc) {
    switch (enc) {
        case FileEncoding::Utf8: {
            rtl::OString s = rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8);
            return std::string(s.getStr(), size_t(s.getLength()));
        }
        case FileEncoding::Gbk: return encodeGbk(text.getStr(), text.getLength());
        default: {
            std::string out(size_t(text.getLength()) * 2, '\0');
            for (sal_Int32 i = 0; i < text.getLength(); ++i) {
                out[size_t(i) * 2] = char(text[i] & 0xFF);
                out[size_t(i) * 2 + 1] = char(text[i] >> 8);
            }
            return out;
        }
    }
}

rtl::OUString decodeText(std::string_view bytes, FileEncoding enc) {
    switch (enc) {
        case FileEncoding::Utf8:
            if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
            return rtl::OUString(bytes.data(), sal_Int32(bytes.size()), RTL_TEXTENCODING_UTF8);
        case FileEncoding::Gbk:
            if (bytes.substr(0, 2) == "\xFF\xFE") bytes.remove_prefix(2);
            return decodeGbk(bytes.data(), bytes.size());
        default: {
            if (bytes.substr(0, 2) == "\xFF\xFE") bytes.remove_prefix(2);
            std::u16string out(bytes.size() / 2, u'\0');
            for (size_t i = 0; i < out.size(); ++i)
                out[i] = char16_t(static_cast<unsigned char>(bytes[2 * i]) |
                                  (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
            return rtl::OUString(out.data(), sal_Int32(out.size()));
        }
    }
}

}  // namespace xmlexchange
