// The path interface and the field region methods through the loaded component, and
// instances on different documents side by side.
#include <thread>

#include "service_fixture.hxx"

using namespace fixture;
using textmodel::TextDocument;

namespace {

// A template with one case of each kind that the path methods tell apart: reference and literal
// attributes, a title, a body, two elements of the same name of which the second has no text, and
// the level and period that share cell C1.
const std::u16string kTemplate =
    u"<r id=\"root\"><标题 v=\"!Table(t1)(1,2)\" lit=\"字面\">!Table(t1)(1,1)</标题>"
    u"<正文>!NoTable</正文><组><项 k=\"!Table(t1)(2,1)\">一 二</项><项 k=\"second\"/></组>"
    u"<秘密等级>!Table(t1)(1,3)</秘密等级><保密期限>!Table(t1)(1,3)</保密期限></r>";

// A cell and a body placeholder, for the tests that compare whole documents.
std::u16string kGongwenLike() { return u"<公文><标题>!Table(t1)(1,1)</标题><正文>!NoTable</正文></公文>"; }

// With two tables t1 is T, and so is t2, the second from the end. That makes the paragraphs 甲段 and
// 乙段 the replaceable body, while 后 lies below both tables.
struct PathDoc : Bound {
    PathDoc() {
        doc->paragraph(u"甲段").paragraph(u"乙段").table(u"T", {{u"A1", u"标题文字"}, {u"B1", u"属性文字"}, {u"A2", u"项文字"},
                                                                   {u"C1", u"秘密★1年"}})
            .table(u"U", {{u"A1", u""}})
            .paragraph(u"后");
        describe(kTemplate).open();
    }
};

// Plain strings compare directly with the expected lists and print readably when a check fails.
std::vector<std::string> strings(const Sequence<OUString>& s) {
    std::vector<std::string> out;
    for (const auto& x : s) out.push_back(utf8(x));
    return out;
}

// The methods hand their result back twice, as the return value and through the caller's variable.
// The variables start with a marker value, so the checks can tell "found and empty" from "not
// found", where the marker stays.
TEST(PathInterface, Reading) {
    PathDoc d;
    auto& x = *d.svc.x.get();
    Sequence<OUString> names{OUString(u"caller")};
    using V = std::vector<std::string>;
    // A path is either written from the root with "//" or is a bare name, which finds an element
    // of that name below the root at whatever depth.
    EXPECT_EQ(strings(x.getChildNames(OUString(u"//r/组"), 0, names)), (V{"项", "项"}));
    EXPECT_EQ(strings(names), (V{"项", "项"}));
    EXPECT_EQ(strings(x.getChildNames(OUString(u"项"), 0, names)), (V{"XMLText", "XMLText"})) << "one per word";
    Sequence<OUString> untouched{OUString(u"caller")};
    EXPECT_EQ(x.getChildNames(OUString(u"无"), 0, untouched).getLength(), 0);
    EXPECT_EQ(strings(untouched), (V{"caller"}));
    EXPECT_EQ(x.getChildNames(OUString(u"r"), 0, untouched).getLength(), 0) << "the root itself is not found";

    sal_Int32 count = -5;
    // The template has the single word !NoTable here, but what is counted is the paragraphs of the
    // document: 甲段, 乙段 and 后.
    EXPECT_EQ(x.countChildren(OUString(u"//r/正文"), OUString(), count), 3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(x.countChildren(OUString(u"正文"), OUString(), count), 3);
    EXPECT_EQ(x.countChildren(OUString(u"组"), OUString(u"项"), count), 2);
    EXPECT_EQ(x.countChildren(OUString(u"标题"), OUString(u"项"), count), 0);
    // Set again so that the check after the next call can show that the variable is not even reset
    // to 0 when the path finds nothing.
    count = -5;
    EXPECT_EQ(x.countChildren(OUString(u"无"), OUString(u"项"), count), 0);
    EXPECT_EQ(count, -5);

    OUString text(u"caller");
    // With a full path paragraphs count from 1, so 2 is 乙段. A number past the last paragraph gives
    // an empty text and overwrites the variable.
    EXPECT_EQ(utf8(x.getBodyParagraph(OUString(u"//r/正文"), 2, text)), "乙段");
    EXPECT_EQ(utf8(text), "乙段");
    EXPECT_EQ(utf8(x.getBodyParagraph(OUString(u"//r/正文"), 9, text)), "");
    text = OUString(u"caller");
    EXPECT_EQ(utf8(x.getBodyParagraph(OUString(u"正文"), 2, text)), "caller") << "index 2 looks for the third 正文";
    EXPECT_EQ(utf8(x.getBodyParagraph(OUString(u"//r/标题"), 1, text)), "") << "not a body node";

    Sequence<OUString> texts{OUString(u"caller")};
    EXPECT_EQ(strings(x.getBodyParagraphs(OUString(u"//r/正文"), texts)), (V{"甲段", "乙段", "后"}));
    EXPECT_EQ(strings(texts), (V{"甲段", "乙段", "后"}));
    Sequence<OUString> keep{OUString(u"caller")};
    EXPECT_EQ(x.getBodyParagraphs(OUString(u"标题"), keep).getLength(), 0);
    EXPECT_EQ(strings(keep), (V{"caller"}));

    struct TextRow { const char16_t* path; const char* expected; };
    // "项" has the words 一 and 二, and the last one is the answer. The level and the period are both
    // taken out of "秘密★1年". An index in a path counts from 0, so 项[1] is the second one: it is
    // found but has no text, hence empty and not "caller".
    for (TextRow r : {TextRow{u"标题", "标题文字"}, TextRow{u"//r/标题", "标题文字"}, TextRow{u"项", "二"},
                      TextRow{u"秘密等级", "秘密"}, TextRow{u"保密期限", "1年"}, TextRow{u"//r/组/项[1]", ""},
                      TextRow{u"无", "caller"}, TextRow{u"//r", "caller"}}) {
        OUString t(u"caller");
        EXPECT_EQ(utf8(x.getNodeText(OUString(r.path), t)), r.expected) << OUString(r.path);
        EXPECT_EQ(utf8(t), r.expected);
    }

    // The names come back sorted: the template has v before lit.
    EXPECT_EQ(strings(x.getAttributeNames(OUString(u"标题"), names)), (V{"lit", "v"}));
    struct AttrRow { const char16_t* path; sal_Int32 index; const char16_t* name; const char* expected; };
    // The index counts elements of that name from 0. One that is too large or negative finds
    // nothing and leaves the caller's text, just like an unknown attribute.
    for (AttrRow r : {AttrRow{u"标题", 0, u"v", "属性文字"}, AttrRow{u"标题", 0, u"lit", "字面"}, AttrRow{u"标题", 0, u"none", "caller"},
                      AttrRow{u"项", 0, u"k", "项文字"}, AttrRow{u"项", 1, u"k", "second"}, AttrRow{u"项", 2, u"k", "caller"},
                      AttrRow{u"项", -1, u"k", "caller"}, AttrRow{u"//r/组/项[1]", 0, u"k", "second"}}) {
        OUString v(u"caller");
        EXPECT_EQ(utf8(x.getIndexedAttributeValue(OUString(r.path), r.index, OUString(r.name), v)), r.expected)
            << OUString(r.path) << r.index;
        // The method without an index has to agree with index 0.
        if (r.index == 0) {
            OUString w(u"caller");
            EXPECT_EQ(utf8(x.getAttributeValue(OUString(r.path), OUString(r.name), w)), r.expected);
        }
    }
    // Reading a missing attribute does not add it to the template.
    EXPECT_EQ(strings(x.getAttributeNames(OUString(u"标题"), names)), (V{"lit", "v"}));
    EXPECT_EQ(d.doc->calls("setString"), 0);
}

// Writing goes through the template to the document: a text or attribute that is a reference
// changes its cell, and a literal one changes nothing.
TEST(PathInterface, Writing) {
    PathDoc d;
    auto& x = *d.svc.x.get();
    x.setNodeText(OUString(u"标题"), OUString(u"新标题"));
    EXPECT_EQ(d.doc->cell(u"T", u"A1"), u"新标题");
    x.setNodeText(OUString(u"组"), OUString(u"无处"));  // not a reference: nothing
    // The level is kept until the period is set on the next line, and C1 then receives both,
    // joined by the star. The order of the two calls matters.
    x.setNodeText(OUString(u"秘密等级"), OUString(u"机密"));
    x.setNodeText(OUString(u"保密期限"), OUString(u"10年"));
    EXPECT_EQ(d.doc->cell(u"T", u"C1"), u"机密★10年");
    x.setAttributeValue(OUString(u"标题"), OUString(u"v"), OUString(u"新属性"));
    x.setAttributeValue(OUString(u"标题"), OUString(u"lit"), OUString(u"不写"));
    EXPECT_EQ(d.doc->cell(u"T", u"B1"), u"新属性");
    x.setIndexedAttributeValue(OUString(u"项"), 0, OUString(u"k"), OUString(u"新项"));
    x.setIndexedAttributeValue(OUString(u"项"), 1, OUString(u"k"), OUString(u"不写"));
    EXPECT_EQ(d.doc->cell(u"T", u"A2"), u"新项");

    // Changes the second paragraph in place. Number 7 does not exist, and the call after it adds
    // no paragraph.
    x.setBodyParagraph(OUString(u"//r/正文"), 2, OUString(u"改过"));
    x.setBodyParagraph(OUString(u"//r/正文"), 7, OUString(u"无此段"));
    EXPECT_EQ(d.doc->paragraphTexts(), (std::vector<std::u16string>{u"甲段", u"改过", u"后"}));

    // The body above t2 (here T, the second-to-last of two) is replaced.
    x.setBodyParagraphs(OUString(u"正文"), {OUString(u"新一"), OUString(u"新二"), OUString(u"新三")});
    EXPECT_EQ(d.doc->paragraphTexts(), (std::vector<std::u16string>{u"新一", u"新二", u"新三", u"后"}));
    // An empty list still leaves one empty paragraph above the table, which is why the expected
    // list begins with an empty text.
    x.setBodyParagraphs(OUString(u"正文"), {});
    EXPECT_EQ(d.doc->paragraphTexts(), (std::vector<std::u16string>{u"", u"后"}));
    x.setBodyParagraphs(OUString(u"标题"), {OUString(u"不写")});
    EXPECT_EQ(d.doc->paragraphTexts(), (std::vector<std::u16string>{u"", u"后"}));
}

// A region is the text between two marker fields. The markers stand at offsets 2 and 6 of
// 前文区域内容后文, so region x covers the four characters 区域内容. The unrelated field at 3 lies inside it
// and must not end it. The second paragraph has a region with an empty name.
struct FieldDoc : Bound {
    FieldDoc() {
        doc->paragraph(u"前文区域内容后文")
            .field(u"x__@*Start@", 2, u"张")
            .field(u"其他", 3)
            .field(u"x__@*End@", 6, u"李");
        doc->paragraph(u"二").field(u"__@*Start@", 0).field(u"__@*End@", 1);
        describe(u"<r/>").open();
    }
};

TEST(FieldRegions, GetAndSet) {
    FieldDoc d;
    auto& x = *d.svc.x.get();
    struct Row { const char16_t* address; const char* expected; };
    // The first "]" after the opening bracket ends the name, so what trails behind it is ignored.
    // A name without markers is answered with the contents of all fields in the document, each
    // followed by " | ". The prefix is matched with its capital letter, and a malformed address
    // gives a message instead of an exception.
    const Row rows[] = {
        {u"Fields[x]", "区域内容"},
        {u"Fields[x]trailing]", "区域内容"},
        {u"Fields[]", "二"},
        {u"Fields[y]", "x__@*Start@ | 其他 | x__@*End@ | __@*Start@ | __@*End@ | "},
        {u"fields[x]", "nothing to do"},
        {u"Fields[x", "] is <7"},
        {u"", "nothing to do"},
    };
    for (const auto& r : rows) EXPECT_EQ(utf8(x.getFieldText(OUString(r.address))), r.expected) << OUString(r.address);
    // The new text is one character shorter than the old one, so the end marker has to move with
    // it. Reading the region again shows that both markers are still in place.
    x.setFieldText(OUString(u"Fields[x]"), OUString(u"新内容"));
    EXPECT_EQ(d.doc->paragraphTexts()[0], u"前文新内容后文");
    EXPECT_EQ(utf8(x.getFieldText(OUString(u"Fields[x]"))), "新内容") << "the markers stay around the new text";
    // An unknown region and an address without its closing bracket leave the document alone.
    x.setFieldText(OUString(u"Fields[nothing]"), OUString(u"x"));
    x.setFieldText(OUString(u"Fields[x"), OUString(u"x"));
    EXPECT_EQ(d.doc->paragraphTexts()[0], u"前文新内容后文");
}

// Takes the chain from component to fields away one link at a time: no frame, a frame without a
// model, a model without text fields. Reading answers each with its own message instead of
// raising.
TEST(FieldRegions, FailuresAndTestAids) {
    Service none = createService({});
    EXPECT_EQ(utf8(none.x->getFieldText(OUString(u"Fields[x]"))), "xFrame is null");
    EXPECT_EQ(strings(none.x->testFieldProperty(OUString(u"test"), OUString(u"Content"))), (std::vector<std::string>{"null"}));
    // Neither call has anything to report without a frame. The check is that they return.
    none.x->scanTextFields();
    none.x->setFieldText(OUString(u"Fields[x]"), OUString(u"x"));

    Bound noModel;
    textmodel::FrameOptions o;
    o.model = false;
    noModel.describe(u"<r/>");
    noModel.frame = textmodel::createFrame(noModel.doc, o);
    noModel.svc = createService({});
    // initialize fails (-2) but keeps the frame, which then shows no model.
    raised([&] { Reference<lang::XInitialization>(noModel.svc.object, UNO_QUERY_THROW)->initialize({Any(noModel.frame)}); });
    EXPECT_EQ(utf8(noModel.svc.x->getFieldText(OUString(u"Fields[x]"))), "xModel is null");

    Bound noFields;
    textmodel::FrameOptions nf;
    nf.textFields = false;
    noFields.describe(u"<r/>").open(nf);
    EXPECT_EQ(utf8(noFields.svc.x->getFieldText(OUString(u"Fields[x]"))), "nothing to do");

    FieldDoc d;
    auto& x = *d.svc.x.get();
    using V = std::vector<std::string>;
    // With "test" the answer is the property of the first field, whose author is 张.
    EXPECT_EQ(strings(x.testFieldProperty(OUString(u"test"), OUString(u"Author"))), (V{"张"}));
    EXPECT_EQ(strings(x.testFieldProperty(OUString(u"other"), OUString(u"Author"))), (V{"null"}));
    d.doc->resetCalls();
    x.scanTextFields();
    // The document has five fields, but the scan moves on just once.
    EXPECT_EQ(d.doc->calls("nextElement"), 1);
    EXPECT_EQ(d.doc->calls("setString"), 0);
}

TEST(FieldRegions, OddFields) {
    Bound b;
    // The three fields sit at offsets 0, 1 and 2 of "abc", so region m is the single character b.
    b.doc->paragraph(u"abc").field(u"", 0).field(u"m__@*Start@", 1).field(u"m__@*End@", 2);
    // A field without properties is skipped; a non-string Content reads as empty.
    b.describe(u"<r/>").open();
    // blocks() gives read access, and the cast lets the test change one field after the document
    // has been opened.
    auto fieldsOf = [&](size_t i) -> textmodel::Field& { return const_cast<textmodel::Field&>(b.doc->blocks()[0].fields[i]); };
    fieldsOf(0).contentIsString = false;
    EXPECT_EQ(utf8(b.svc.x->getFieldText(OUString(u"Fields[m]"))), "b");
    // A value that is not a string is answered with the name of the property that was asked for.
    EXPECT_EQ(strings(b.svc.x->testFieldProperty(OUString(u"test"), OUString(u"Content"))), (std::vector<std::string>{"Content"}));
    fieldsOf(0).hasPropertySet = false;
    // Field 0 has lost its properties and is missing from the list, while the two behind it are
    // still visited.
    EXPECT_EQ(utf8(b.svc.x->getFieldText(OUString(u"Fields[q]"))), "m__@*Start@ | m__@*End@ | ");
    // A field without a Content property: the office's error reaches the caller.
    fieldsOf(1).hasContent = false;
    EXPECT_THROW(b.svc.x->getFieldText(OUString(u"Fields[m]")), beans::UnknownPropertyException);
}

// Both instances exist before either is used, so anything they kept in common would show as one
// document's contents in the other's result. The second table in each gives the import a body that
// it may replace.
TEST(Isolation, TwoInstancesOnTwoDocuments) {
    Bound a, b;
    a.doc->paragraph(u"A的正文").table(u"TA", {{u"A1", u"A的格"}}).table(u"TA2", {{u"A1", u""}});
    b.doc->paragraph(u"B的正文").table(u"TB", {{u"A1", u"B的格"}}).table(u"TB2", {{u"A1", u""}});
    a.describe(kGongwenLike()).open();
    b.describe(kGongwenLike()).open();  // initialised last: must not take over a's document
    EXPECT_EQ(utf8(a.svc.out->exportToString()), "<公文> <标题> A的格</标题> <正文> <自然段> A的正文</自然段></正文></公文>");
    EXPECT_EQ(utf8(b.svc.out->exportToString()), "<公文> <标题> B的格</标题> <正文> <自然段> B的正文</自然段></正文></公文>");
    // Just a is written to. The checks on b then cover its cell, its paragraphs and the number of
    // cells set.
    a.svc.in->importFromString(OUString(u"<公文><标题>新A</标题><正文><自然段>段A</自然段></正文></公文>"));
    EXPECT_EQ(a.doc->cell(u"TA", u"A1"), u"新A");
    EXPECT_EQ(a.doc->paragraphTexts(), (std::vector<std::u16string>{u"段A"}));
    EXPECT_EQ(b.doc->cell(u"TB", u"A1"), u"B的格");
    EXPECT_EQ(b.doc->paragraphTexts(), (std::vector<std::u16string>{u"B的正文"}));
    EXPECT_EQ(b.doc->calls("setString"), 0);
}

// Each thread has its own document and instance, with different texts, so state shared behind them
// would mix 甲 and 乙.
TEST(Isolation, TwoThreadsAtOnce) {
    auto work = [](const char16_t* name, std::string* result) {
        Bound b;
        b.doc->paragraph(name).table(u"T", {{u"A1", name}}).table(u"U", {{u"A1", u""}});
        b.describe(kGongwenLike()).open();
        std::string expected = "<公文> <标题> " + OUString(name).toUtf8() + "</标题> <正文> <自然段> " +
                               OUString(name).toUtf8() + "</自然段></正文></公文>";
        // Each round imports what it has just exported. The document ends up as it began, so the
        // same text is expected 300 times, and a small error in either direction would add up or
        // show in the next round.
        for (int i = 0; i < 300; ++i) {
            std::string got = utf8(b.svc.out->exportToString());
            // The first wrong text is handed to the main thread, which does the checking after the
            // join and prints it.
            if (got != expected) {
                *result = got;
                return;
            }
            b.svc.in->importFromString(OUString::fromUtf8(got));
        }
        *result = "ok";
    };
    std::string r1, r2;
    std::thread t1(work, u"甲", &r1), t2(work, u"乙", &r2);
    t1.join();
    t2.join();
    EXPECT_EQ(r1, "ok");
    EXPECT_EQ(r2, "ok");
}

}  // namespace
