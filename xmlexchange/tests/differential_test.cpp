// Our reader against libxml2 and expat on generated documents of the shared subset, compared
// as normalised trees; and the round trip parse(serialize(parse(x))) = parse(x).
#include <expat.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <vector>

#include "xmlgen.hxx"
#include "xmlnode.hxx"

using namespace xmlexchange;

namespace {

// Normal form: (name [k=v ...] children) with text as words and comments as !text. Empty
// attributes are left out: we read them but, by design, never write them.
void words(std::string& out, const std::string& text) {
    // A NUL byte counts as a blank too, because strchr also finds the terminator of the set.
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && strchr(" \t\n\r", text[i])) ++i;
        size_t j = i;
        while (j < text.size() && !strchr(" \t\n\r", text[j])) ++j;
        // When the text ends in blanks, the last pass has i and j both at the end. For "a b " the
        // third pass has i = j = 4 and must not add an empty word.
        if (j > i) out += " \"" + text.substr(i, j - i) + "\"";
        i = j;
    }
}

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\n\r"), e = s.find_last_not_of(" \t\n\r");
    // Testing b is enough, since e is npos only when b is. For " ab " b is 1 and e is 2, so
    // substr(1, 2) gives "ab".
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Text is not split here as it is for the other two parsers: our reader already makes one text
// node per word.
void ours(std::string& out, const XMLNode& n) {
    if (n.isTextNode()) {
        out += " \"" + static_cast<const XMLTextNode&>(n).getTextValue().toUtf8() + "\"";
        return;
    }
    std::string name = n.getName().toUtf8();
    if (n.isSpecial()) {  // "!-- text --"
        // The name holds the markers, three units in front and two behind: "!-- text --" has 11
        // characters, so substr(3, 6) cuts out " text " before trimming.
        out += " !" + trimmed(name.substr(3, name.size() - 5));
        return;
    }
    out += " (" + name;
    for (const XMLAttribute& a : n.getAttributes())
        if (!a.getValue().empty()) out += " " + a.getName().toUtf8() + "=" + OUString(a.getValue()).toUtf8();
    for (const XMLNode* c : n.getChildren()) ours(out, *c);
    out += ")";
}

// Writes n and its following siblings, and recurses for children. Node types without a branch,
// such as CDATA sections and processing instructions, leave no trace in the result.
void libxml(std::string& out, xmlNode* n) {
    for (; n; n = n->next) {
        if (n->type == XML_TEXT_NODE) words(out, reinterpret_cast<const char*>(n->content));
        else if (n->type == XML_COMMENT_NODE) out += " !" + trimmed(reinterpret_cast<const char*>(n->content));
        else if (n->type == XML_ELEMENT_NODE) {
            out += " (" + std::string(reinterpret_cast<const char*>(n->name));
            std::vector<std::pair<std::u16string, std::string>> attrs;
            for (xmlAttr* a = n->properties; a; a = a->next) {
                xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
                std::string k = reinterpret_cast<const char*>(a->name);
                if (*v) attrs.push_back({OUString::fromUtf8(k).getStr(), k + "=" + reinterpret_cast<const char*>(v)});
                // xmlNodeGetContent returns a copy that the caller must free; push_back has
                // already put it into a string.
                xmlFree(v);
            }
            // Sorted by the UTF-16 name to match the order our nodes keep. UTF-8 bytes would
            // differ: U+10000 starts with the unit D800 and sorts before U+FF21, but its first
            // byte F0 sorts after EF.
            std::stable_sort(attrs.begin(), attrs.end(), [](auto& x, auto& y) { return x.first < y.first; });
            for (auto& a : attrs) out += " " + a.second;
            libxml(out, n->children);
            out += ")";
        }
    }
}

// Expat may deliver one text run in several calls, so the pieces gather in text and are split into
// words only at the next tag or comment. Splitting each piece would turn "ab" + "c" into two
// words.
struct ExpatTree {
    std::string out, text;
    void flush() {
        words(out, text);
        text.clear();
    }
    static void start(void* d, const XML_Char* name, const XML_Char** atts) {
        auto* t = static_cast<ExpatTree*>(d);
        t->flush();
        t->out += " (" + std::string(name);
        std::vector<std::pair<std::u16string, std::string>> attrs;
        for (int i = 0; atts[i]; i += 2)
            if (*atts[i + 1]) attrs.push_back({OUString::fromUtf8(atts[i]).getStr(), std::string(atts[i]) + "=" + atts[i + 1]});
        std::stable_sort(attrs.begin(), attrs.end(), [](auto& x, auto& y) { return x.first < y.first; });
        for (auto& a : attrs) t->out += " " + a.second;
    }
    static void end(void* d, const XML_Char*) {
        auto* t = static_cast<ExpatTree*>(d);
        // The pending words belong inside this element, so they must go out before its bracket.
        t->flush();
        t->out += ")";
    }
    // The run is not NUL-terminated; only len marks its end.
    static void chars(void* d, const XML_Char* s, int len) { static_cast<ExpatTree*>(d)->text.append(s, size_t(len)); }
    static void comment(void* d, const XML_Char* s) {
        auto* t = static_cast<ExpatTree*>(d);
        t->flush();
        t->out += " !" + trimmed(s);
    }
};

std::string viaExpat(const std::string& xml) {
    ExpatTree tree;
    XML_Parser p = XML_ParserCreate("UTF-8");
    XML_SetUserData(p, &tree);
    XML_SetElementHandler(p, &ExpatTree::start, &ExpatTree::end);
    XML_SetCharacterDataHandler(p, &ExpatTree::chars);
    XML_SetCommentHandler(p, &ExpatTree::comment);
    bool ok = XML_Parse(p, xml.data(), int(xml.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(p);
    // A tree's normal form starts with a space, so this message can never equal one and a rejected
    // document fails the comparison.
    return ok ? tree.out : "expat failed";
}

std::string viaLibxml(const std::string& xml) {
    xmlDoc* doc = xmlReadMemory(xml.data(), int(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    if (!doc) return "libxml2 failed";
    std::string out;
    libxml(out, xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
    return out;
}

// The caller supplies the root so that it can still serialise the tree afterwards. A failed parse
// leaves as an XMLParseError.
std::string viaOurs(const OUString& xml, XMLNode& root) {
    sal_Int32 pos = 0;
    root.parse(xml, pos, true);
    std::string out;
    ours(out, root);
    return out;
}

TEST(XmlDifferential, GeneratedCorpusAgainstLibxml2AndExpat) {
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        std::string xml = xmlgen::Generator(seed).document();
        XMLNode root;
        std::string mine = viaOurs(OUString::fromUtf8(xml), root);
        ASSERT_EQ(mine, viaLibxml(xml)) << xml;
        ASSERT_EQ(mine, viaExpat(xml)) << xml;
        // The round trip, and libxml2 reads what we write to the same tree.
        std::string written = root.serialize().toUtf8();
        XMLNode again;
        // Normal forms are compared, not the XML itself, so the written text may space its words
        // differently from the input.
        ASSERT_EQ(viaOurs(OUString::fromUtf8(written), again), mine) << written;
        ASSERT_EQ(viaLibxml(written), mine) << written;
    }
}

}  // namespace
