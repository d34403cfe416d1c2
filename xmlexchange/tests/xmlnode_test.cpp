#include "xmlnode.hxx"

#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

using namespace xmlexchange;

namespace {

OUString u8(const std::string& s) { return OUString::fromUtf8(s); }

// Parses one item of `text` into a fresh root; the serialisation, or "error N".
std::string parseResult(const OUString& text) {
    XMLNode root;
    sal_Int32 pos = 0;
    try {
        root.parse(text, pos, true);
    } catch (const XMLParseError& e) {
        return "error " + std::to_string(e.position);
    }
    return root.serialize().toUtf8();
}

struct ParseRow {
    const char* input;
    const char* expected;
};

const ParseRow kParseRows[] = {
    {R"(<a x="1" y=""/>)", R"(<a x="1"/>)"},
    {"<a>one two</a>", "<a> one two</a>"},
    {"<a>x=y</a>", "error -1"},
    {"<a><b></a>", "error 9"},          // just after the name of the end tag that closes nothing
    {"<a x='1'/>", "error 5"},          // the single quote
    {"<a><!-- c --></a>", "<a> <!-- c --></a>"},
    {"<a><?pi x?><b/></a>", "<a> <?pi x?> <b/></a>"},
    {"", "error -1"},
    {"hello", "error -1"},
    {"  \n", "error -1"},
    {"<a>", "<a></a>"},                 // left open at the end: no error
    {"<a> ", "error -1"},               // blanks run to the end inside an open element
    {"<a>t", "error -1"},
    {"</a>", "error 3"},                // an end tag at the top level
    {"<a></a  >", "<a></a>"},
    {"<a></a x>", "error 7"},
    {R"(<a b="1" b="2"/>)", R"(<a b="2"/>)"},  // the later one wins
    {R"(<a 中="3" a="2" B="1"/>)", R"(<a B="1" a="2" 中="3"/>)"},  // code-unit order
    {"<a/", "<a/>"},                    // "/" at the very end
    {R"(<a x="1)", "error 0"},          // an unclosed quote at the end
    {"<a b>", "error 0"},               // an attribute with no "=" anywhere after it
    {R"(<a x= "1">t</a>)", R"(<a x="1"> t</a>)"},
    {"<a x=1>", "error 5"},             // an unquoted value
    {"<a><!x", "<a></a>"},              // "<!" without ">" ends the reading, no error
    {"<r><a><b/></a><a>w</a></r>", "<r> <a> <b/></a> <a> w</a></r>"},
    {"  <a/>", "<a/>"},
    {"<a>中文 文本</a>", "<a> 中文 文本</a>"},
    // Entities and character references: the five predefined ones and valid numeric ones are
    // decoded, anything else stays literal (and is escaped again on output).
    {R"(<a t="&lt;&#x4E2D;&#0;&quot;">&amp;&#65;&#xD800;&e;</a>)",
     R"(<a t="&lt;中&amp;#0;&quot;"> &amp;A&amp;#xD800;&amp;e;</a>)"},
    {R"(<r><!DOCTYPE x SYSTEM "file:///etc/passwd"><x>&e;</x></r>)",
     R"(<r> <!DOCTYPE x SYSTEM "file:///etc/passwd"> <x> &amp;e;</x></r>)"},
    {"<a>&#x1F600;</a>", "<a> \xF0\x9F\x98\x80</a>"},
};

TEST(XmlParse, Table) {
    for (const auto& row : kParseRows)
        EXPECT_EQ(parseResult(u8(row.input)), row.expected) << "input: " << row.input;
}

TEST(XmlParse, DoctypeEntitiesAreNeverExpanded) {
    std::string r = parseResult(u8(R"(<r><!DOCTYPE x [<!ENTITY e "boom">]><x>&e;</x></r>)"));
    EXPECT_EQ(r.find("boom\""), std::string::npos);
    EXPECT_EQ(r.find("> boom"), std::string::npos);
}

TEST(XmlParse, NulIsAnOrdinaryUnit) {
    const sal_Unicode text[] = {'<', 'a', '>', 'x', 0, 'y', '<', '/', 'a', '>'};
    XMLNode root;
    sal_Int32 pos = 0;
    root.parse(OUString(text, 10), pos, true);
    ASSERT_EQ(root.getChildren().size(), 1u);
    EXPECT_EQ(root.getText().getLength(), 3);
    EXPECT_EQ(root.getText()[1], 0);
}

std::string nested(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += "<a>";
    s += "<b/>";
    for (int i = 0; i < levels; ++i) s += "</a>";
    return s;
}

TEST(XmlParse, NestingLimitIsReportedAtTheOffendingTag) {
    EXPECT_EQ(parseResult(u8(nested(255))).substr(0, 6), "<a> <a");  // 256 levels with <b/>
    EXPECT_EQ(parseResult(u8(nested(256))), "error 768");             // <b/> is level 257
}

TEST(XmlParse, HundredThousandLevelsOnASmallStack) {
    // The office calls us on threads with small stacks: deep input must fail, not crash.
    static std::string result;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t t;
    ASSERT_EQ(pthread_create(&t, &attr, [](void*) -> void* {
                  result = parseResult(OUString::fromUtf8(nested(100000)));
                  return nullptr;
              }, nullptr), 0);
    pthread_join(t, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(result, "error 768");
}

TEST(XmlParse, FailedParseKeepsCompletedChildren) {
    XMLNode root;
    sal_Int32 pos = 0;
    EXPECT_THROW(root.parse(u8("<r><a/><b>x=</b></r>"), pos, true), XMLParseError);
    ASSERT_EQ(root.getChildren().size(), 1u);
    EXPECT_EQ(root.getChild(0)->getName().toUtf8(), "a");
}

struct Recorder : XMLParseHandler {
    std::string log;
    void startElement(XMLNode& n) override { log += "<" + n.getName().toUtf8(); }
    void endElement(XMLNode& n) override { log += "/" + n.getName().toUtf8(); }
    void text(XMLNode& reader, std::u16string_view run) override {
        log += "[" + reader.getParent()->getName().toUtf8() + ":" + OUString(run).toUtf8() + "]";
    }
};

TEST(XmlParse, CallbacksInDocumentOrder) {
    Recorder rec;
    XMLNode root;
    sal_Int32 pos = 0;
    root.parse(u8("<r><a>w v</a><e/><o>"), pos, true, &rec);
    // The element left open at the end gets no end callback, nor do its ancestors.
    EXPECT_EQ(rec.log, "<r<a[a:w][a:v]/a<e/e<o");
}

TEST(XmlParse, LaterParseContinuesAfterTheDeclaration) {
    OUString text = u8("  <?xml version=\"1.0\"?>\n<r>x</r>");
    ASSERT_TRUE(startsWithXmlDeclaration(text));
    XMLNode decl, root;
    sal_Int32 pos = 0;
    decl.parse(text, pos, true);
    root.parse(text, pos, true);
    EXPECT_EQ(decl.serialize().toUtf8(), "<?xml version=\"1.0\"?>");
    EXPECT_EQ(root.serialize().toUtf8(), "<r> x</r>");
    EXPECT_FALSE(startsWithXmlDeclaration(u8(" <r/>")));
}

TEST(XmlNode, AccessRules) {
    XMLNode root;
    sal_Int32 pos = 0;
    root.parse(u8(R"(<r q="&quot;v&quot;" s="&quot;"><a>w</a><b><c/></b><d/></r>)"), pos, true);
    EXPECT_EQ(root.getAttribute(u8("q")).toUtf8(), "v");  // a leading quote strips both ends
    EXPECT_EQ(root.getAttribute(u8("s")).toUtf8(), "");   // a lone quote: nothing read past it
    EXPECT_EQ(root.getAttribute(u8("missing")).toUtf8(), "");
    EXPECT_TRUE(root.peekAttribute(u"missing"));  // reading it added it ...
    EXPECT_EQ(root.serialize().toUtf8().find("missing"), std::string::npos);  // ... not written
    EXPECT_EQ(root.getChild(-1), &root);
    EXPECT_EQ(root.getChild(3), &root);
    EXPECT_EQ(root.getChild(0)->getText().toUtf8(), "w");
    EXPECT_EQ(root.getChild(1)->getText().toUtf8(), "<c/>");
    EXPECT_EQ(root.getText().toUtf8(), "<d/>");
    EXPECT_EQ(root.getChild(2)->getChild(0)->getRoot(), &root);
}

TEST(XmlNode, EscapesWhatWouldChangeTheStructure) {
    XMLNode a(u8("a"), nullptr);
    a.setAttribute(u8("x"), u8(R"(" y="1)"));
    a.appendText(u8("<标题><x>&"));
    std::string out = a.serialize().toUtf8();
    EXPECT_EQ(out, R"(<a x="&quot; y=&quot;1"> &lt;标题&gt;&lt;x&gt;&amp;</a>)");
    XMLNode back;
    sal_Int32 pos = 0;
    back.parse(u8(out), pos, true);
    EXPECT_EQ(OUString(*back.peekAttribute(u"x")).toUtf8(), R"(" y="1)");
    EXPECT_EQ(back.getText().toUtf8(), "<标题><x>&");
}

struct PathRow {
    const char* path;
    const char* expected;  // the found node's "id" attribute, or "-" for none
};

TEST(XmlNode, FindByPathAndName) {
    XMLNode root;
    sal_Int32 pos = 0;
    root.parse(u8(R"(<r><a id="a0"><b id="b0"/></a><a id="a1"><b id="b1"/><b id="b2"/></a>)"
                  R"(<y id="y"><x id="yx"/></y><x id="x0"/><x id="x1"/></r>)"),
               pos, true);
    const PathRow rows[] = {
        {"//r", "-"}, {"//r/a", "a0"}, {"//r/a[1]", "a1"}, {"//r/a[2]", "-"}, {"//q/a", "-"},
        {"a[1]/b", "b0"},  // an index on an inner segment has no effect
        {"a/b[1]", "-"}, {"//r/a/b", "b0"}, {"a//b", "-"}, {"a[-1]", "-"}, {"a[99999999999]", "-"},
        {"a[]", "a0"}, {"a[1", "a0"}, {"x[1]", "x1"}, {"y/x", "yx"}, {"", "-"}, {"a/", "-"},
    };
    for (const auto& row : rows) {
        XMLNode* n = root.findByPath(u8(row.path));
        EXPECT_EQ(n ? n->getAttribute(u8("id")).toUtf8() : "-", row.expected) << row.path;
    }
    // From a node below the root an absolute path starts at the root.
    EXPECT_EQ(root.getChild(0)->findByPath(u8("//r/x"))->getAttribute(u8("id")).toUtf8(), "x0");

    struct NameRow { const char* name; sal_Int32 index; const char* expected; };
    const NameRow names[] = {
        {"b", 0, "b0"}, {"x", 0, "yx"}, {"x", 1, "x1"}, {"x", 2, "-"}, {"a", 1, "a1"},
        {"b", 1, "b2"}, {"x", -1, "-"}, {"x", INT32_MAX, "-"}, {"a/b", 0, "-"}, {"r", 0, "-"},
    };
    for (const auto& row : names) {
        XMLNode* n = root.findByName(u8(row.name), row.index);
        EXPECT_EQ(n ? n->getAttribute(u8("id")).toUtf8() : "-", row.expected) << row.name << row.index;
    }
}

TEST(XmlNode, FindByNameStopsDescendingOnceASameNamedChildWasPassed) {
    XMLNode root;
    sal_Int32 pos = 0;
    root.parse(u8(R"(<r><x id="1"/><y><x id="2"/></y><x id="3"/></r>)"), pos, true);
    EXPECT_EQ(root.findByName(u8("x"), 1)->getAttribute(u8("id")).toUtf8(), "3");
    XMLNode other;
    pos = 0;
    other.parse(u8(R"(<r><y><x id="1"/></y><z/></r>)"), pos, true);
    EXPECT_EQ(other.findByName(u8("x"), 1), nullptr);
}

TEST(XmlText, Helpers) {
    OUString t = u8("  ab=c");
    sal_Int32 pos = 0;
    EXPECT_EQ(skipBlanks(t, pos, -1), 2);
    EXPECT_EQ(findDelimiter(t, pos, -1), 4);
    pos = 5;
    EXPECT_EQ(findDelimiter(t, pos, -1), -1);
    EXPECT_EQ(pos, 5);
    struct { const char* s; sal_Int32 v; } nums[] = {
        {"12", 12}, {"-3x", -3}, {"+7", 7}, {"", 0}, {"x1", 0},
        {"99999999999999999999", INT32_MAX}, {"-99999999999999999999", INT32_MIN}};
    for (const auto& n : nums) EXPECT_EQ(parseDecimal(u8(n.s).view()), n.v) << n.s;
}

}  // namespace
