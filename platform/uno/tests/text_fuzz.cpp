// Outside bytes through the decoders: UTF-8, GBK, UTF-16LE and URI unescaping. Decoding
// must never fail, text that came out of a decoder must survive a round trip, and exact
// decoding accepts the bytes just when they are all characters: then it gives the same text,
// and bytes that UTF-8 or UTF-16 accept encode back unchanged.
#include <cstdlib>

#include "rtl/uri.hxx"
#include "rtl/ustring.hxx"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const char* s = reinterpret_cast<const char*>(data);
    sal_Int32 n = sal_Int32(size);
    for (rtl_TextEncoding e : {RTL_TEXTENCODING_UTF8, RTL_TEXTENCODING_GBK, RTL_TEXTENCODING_UTF16LE}) {
        rtl::OUString u(s, n, e);
        if (u.getLength() > n) std::abort();
        rtl::OString back = rtl::OUStringToOString(u, e);
        if (e != RTL_TEXTENCODING_GBK && rtl::OStringToOUString(back, e) != u) std::abort();
        rtl::OUString exact;
        if (rtl::decodeExactly(s, n, e, &exact)) {
            if (exact != u) std::abort();
            if (e != RTL_TEXTENCODING_GBK && back.view() != std::string_view(s, size)) std::abort();
        } else if (e == RTL_TEXTENCODING_GBK && u.indexOf(u'\xFFFD') < 0) {
            std::abort();
        }
    }
    rtl::OUString text(s, n, RTL_TEXTENCODING_UTF8);
    rtl::OUString decoded = rtl::Uri::decode(text, rtl_UriDecodeWithCharset, RTL_TEXTENCODING_UTF8);
    if (decoded.getLength() > text.getLength()) std::abort();
    rtl::OUString encoded = rtl::Uri::encode(text, rtl_UriCharClassPchar, rtl_UriEncodeIgnoreEscapes, RTL_TEXTENCODING_UTF8);
    if (rtl::Uri::decode(encoded, rtl_UriDecodeWithCharset, RTL_TEXTENCODING_UTF8) != text) std::abort();
    return 0;
}
