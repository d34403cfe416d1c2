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
        const OUString& t = static_cast<const XMLTextNode&>(n).getTextValue();
        for (sal_Int32 i = 0; i < t.getLength(); ++i)
            if (isDelimiter(t[i]) && t[i] != '<' && t[i] != '>') return false;
        return true;
    }
    for (const auto& c : n.getChildren())
        if (!wordsReadBack(*c)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first line, when there is one, is a path to look up.
    size_t nl = bytes.find('\n');
    OUString path = nl == std::string_view::npos ? OUString() : decodeText(bytes.substr(0, nl), FileEncoding::Utf8);
    OUString text = decodeText(bytes, FileEncoding::Utf8);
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
    // The other decoders on the same bytes.
    (void)decodeText(bytes, FileEncoding::Gbk);
    (void)decodeText(bytes, FileEncoding::Utf16le);
    (void)encodeText(text, FileEncoding::Gbk);
    return 0;
}
