#include "textcodec.hxx"

namespace xmlexchange {

namespace {

rtl_TextEncoding runtimeEncoding(FileEncoding enc) {
    switch (enc) {
        case FileEncoding::Utf8: return RTL_TEXTENCODING_UTF8;
        case FileEncoding::Gbk: return RTL_TEXTENCODING_GBK;
        default: return RTL_TEXTENCODING_UTF16LE;
    }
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

rtl::OString encodeText(const rtl::OUString& text, FileEncoding enc) {
    return rtl::OUStringToOString(text, runtimeEncoding(enc));
}

std::optional<rtl::OUString> decodeText(std::string_view bytes, FileEncoding enc) {
    std::string_view mark = enc == FileEncoding::Utf8 ? std::string_view("\xEF\xBB\xBF") : std::string_view("\xFF\xFE");
    if (bytes.substr(0, mark.size()) == mark) bytes.remove_prefix(mark.size());
    rtl::OUString text;
    if (!rtl::decodeExactly(bytes.data(), sal_Int32(bytes.size()), runtimeEncoding(enc), &text)) return std::nullopt;
    return text;
}

}  // namespace xmlexchange
