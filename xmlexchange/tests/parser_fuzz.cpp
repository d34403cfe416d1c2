// The reader on arbitrary UTF-8: it must fail cleanly or give a tree that survives its own
// round trip, and path look-ups on it must stay in bounds.
#include <cstdlib>
#include <string>

#include "textcodec.hxx"
#include "xmlnode.hxx"

using namespace xmlexchange;

namespace {

// A decoded reference may put a blank, "=" or "/" into a word; such a word is written as it
// is and reads back as more than one word, so the round trip does not apply to it.
bool wordsReadBack(const XMLNode& n) {
    if (n.isTextNode()) {
        for (sal_Unicode c : static_cast<const XMLTextNode&>(n).getTextView())
            if (isDelimiter(c) && c != '<' && c != '>') return false;
        return true;
    }
    for (const XMLNode* c : n.getChildren())
        if (!wordsReadBack(*c)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first line, when there is one, is a path to look up.
    size_t nl = bytes.find('\n');
    OUString path = nl == std::string_view::npos ? OUString() : OUString::fromUtf8(bytes.substr(0, nl));
    OUString text = OUString::fromUtf8(bytes);
    XMLNode root;
    sal_Int32 pos = 0;
    try {
        root.parse(text, pos, true);
    } catch (const XMLParseError& e) {
        if (e.position < -1 || e.position > text.getLength()) abort();
        return 0;
    }
    if (pos < 0 || pos > text.getLength()) abort();
    bool readable = !root.getName().isEmpty() && !root.isSpecial() && wordsReadBack(root);
    OUString once = root.serialize();
    XMLNode again;
    sal_Int32 p2 = 0;
    try {
        again.parse(once, p2, true);
    } catch (const XMLParseError&) {
        // Only a tree with an empty name (an unterminated special) cannot be read back.
        if (readable) abort();
        return 0;
    }
    if (readable && again.serialize() != once) abort();
    root.findByPath(path);
    root.findByName(path, sal_Int32(size % 7) - 1);
    (void)root.getText();
    // The file decoders on the same bytes: what UTF-8 and UTF-16 accept encodes back to the
    // same bytes, and GBK accepts no byte that is not part of a character.
    for (FileEncoding enc : {FileEncoding::Utf8, FileEncoding::Gbk, FileEncoding::Utf16le}) {
        std::optional<OUString> strict = decodeText(bytes, enc);
        if (!strict) continue;
        std::string_view mark = enc == FileEncoding::Utf8 ? "\xEF\xBB\xBF" : "\xFF\xFE";
        std::string_view body = bytes.substr(0, mark.size()) == mark ? bytes.substr(mark.size()) : bytes;
        if (enc != FileEncoding::Gbk && encodeText(*strict, enc).view() != body) abort();
        if (enc == FileEncoding::Gbk && strict->indexOf(u'\xFFFD') >= 0) abort();
    }
    (void)encodeText(text, FileEncoding::Gbk);
    return 0;
}
