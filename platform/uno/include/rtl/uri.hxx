// Percent-encoding of URI parts.
#pragma once

#include "rtl/ustring.hxx"

enum rtl_UriCharClass {
    rtl_UriCharClassNone,        // nothing stays as it is
    rtl_UriCharClassUric,        // reserved and unreserved characters of a whole URI
    rtl_UriCharClassPchar,       // a path segment: unreserved plus ":@&=+$,"
    rtl_UriCharClassRelSegment,  // a relative path segment: unreserved plus ";@&=+$,"
    rtl_UriCharClassUnoParamValue,
};

enum rtl_UriEncodeMechanism {
    rtl_UriEncodeIgnoreEscapes,  // '%' is an ordinary character and gets escaped
    rtl_UriEncodeKeepEscapes,    // "%XX" stays as it is
    rtl_UriEncodeCheckEscapes,   // "%XX" stays when it is a valid escape of the encoding
};

enum rtl_UriDecodeMechanism {
    rtl_UriDecodeNone,         // no change
    rtl_UriDecodeToIuri,       // escapes of printable non-ASCII characters decoded
    rtl_UriDecodeWithCharset,  // every escape decoded
};

namespace rtl {

struct Uri {
    // Characters outside `charClass` become "%XX" escapes of their bytes in `encoding`.
    static OUString encode(const OUString& text, rtl_UriCharClass charClass, rtl_UriEncodeMechanism mechanism,
                           rtl_TextEncoding encoding);
    // Escapes that do not form a character of `encoding`, and a '%' that does not start an
    // escape, stay in the text as they were, so decoding never loses input.
    static OUString decode(const OUString& text, rtl_UriDecodeMechanism mechanism, rtl_TextEncoding encoding);
};

}  // namespace rtl
