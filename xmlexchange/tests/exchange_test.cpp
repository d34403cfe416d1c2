// Export and import through the loaded component, over built documents: placeholders,
// table order, body paragraphs, combined texts, and the files of the three encodings.
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "binding.hxx"
#include "service_fixture.hxx"

using namespace fixture;
using textmodel::TextDocument;

// Every fsync made in this program (the component's included, since the program exports this
// definition), as "file" or "folder", before it is passed on.
namespace {
// Shared by the whole program: exports in other tests append here too, so a test that reads the
// list clears it first.
std::vector<std::string> synced;
}
// The descriptor number says nothing about what it is open on, so the definition looks it up under
// /proc and records the kind before the real call.
extern "C" int fsync(int fd) {
    // The prefix "/proc/self/fd/" is 14 characters and an int adds at most 11, so 64 bytes leave
    // room to spare.
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::error_code ec;
    // The overloads taking an error_code do not throw into the component. When the link cannot be
    // read the path comes back empty, is_directory answers false, and the entry is "file".
    synced.push_back(std::filesystem::is_directory(std::filesystem::read_symlink(link, ec), ec) ? "folder" : "file");
    // The raw system call is needed here: calling fsync by name would enter this same definition
    // again without end.
    return int(syscall(SYS_fsync, fd));
}

namespace {

// Three tables whose vertical order (TB, TC, TA) is not the document's: t1 is TB, t2 TC, t3 TA.
void threeTables(TextDocument& d) {
    // The last argument of table() is the vertical position, here 900, 100 and 500. The cells of
    // TB are picked for the placeholder rows: "z1" and "AA1" lie on both sides of the step from
    // one letter to two, C1 holds a level and a period joined by ★, D1 a signer behind its label,
    // and E1 characters that are markup in XML.
    d.paragraph(u"一")
        .table(u"TA", {{u"A1", u"ta"}, {u"b1", u"b一"}}, 900)
        .paragraph(u"二")
        .table(u"TB", {{u"A1", u"甲"}, {u"B3", u"乙三"}, {u"z1", u"z列"}, {u"AA1", u"双字母"}, {u"C1", u"机密★10年"},
                       {u"D1", u"签发人：张三"}, {u"E1", u"</标题><x>\"&"}},
               100)
        .paragraph(u"三")
        .table(u"TC", {{u"A1", u"tc"}}, 500)
        .paragraph(u"尾");
}

// Runs one export on a fresh document with the template as its description. A RuntimeException
// becomes ordinary text starting with "raised ", so a table row can expect a failure in the same
// column as a result. Being a plain function pointer, build accepts a lambda only if it captures
// nothing.
std::string exported(void (*build)(TextDocument&), const std::u16string& templ) {
    Bound b;
    build(b.doc.get()[0]);
    b.describe(templ).open();
    try {
        return utf8(b.svc.out->exportToString());
    } catch (const RuntimeException& e) {
        return "raised " + utf8(e.Message);
    }
}

// Columns count in 52 letters, A to Z and then a to z, with no zero digit. So 52 is "z", 53 = 1*52
// + 1 is "AA", 104 = 1*52 + 52 is "Az" and 105 = 2*52 + 1 is "BA". A column of 0 or less gives no
// letters and leaves the bare row number, while a negative row is printed with its sign. The
// largest column must come out without overflowing.
TEST(CellNames, EveryColumnNamesItself) {
    struct Row { sal_Int32 row, column; const char* name; };
    const Row rows[] = {{1, 1, "A1"},   {1, 26, "Z1"},  {1, 27, "a1"},   {1, 51, "y1"},  {1, 52, "z1"},
                        {1, 53, "AA1"}, {2, 104, "Az2"}, {3, 105, "BA3"}, {1, 0, "1"},    {1, -1, "1"},
                        {-4, 1, "A-4"}, {1, INT32_MAX, "EgjqlW1"}};
    for (const auto& r : rows) EXPECT_EQ(utf8(xmlexchange::makeCellName(r.row, r.column)), r.name) << r.column;
}

TEST(Export, PlaceholdersTable) {
    struct Row { const char16_t* templ; const char* expected; };
    // The second pair of brackets holds row, then column: "!Table(t1)(3,2)" is row 3, column 2 of
    // the topmost table, cell B3 of TB, and (1,28) on t3 is b1 of TA. A text is written word by
    // word with a blank before each, so a reference that finds nothing still leaves one blank. An
    // attribute value has no such blank. The element names 秘密等级, 保密期限 and 签发人 select a part of the
    // cell: for "机密★10年" the piece before the star, the piece after it, and for the signer the
    // text behind "签发人：".
    const Row rows[] = {
        {u"<a>!Table(t1)(3,2)</a>", "<a> 乙三</a>"},
        {u"<a>!Table(t3)(1,28)</a>", "<a> b一</a>"},
        {u"<a>!Table(t2)(1,1)</a>", "<a> tc</a>"},
        {u"<a>!Table(TB)(1,1)</a>", "<a> </a>"},       // a table's own name is no alias
        {u"<a>!Table(t10)(1,1)</a>", "<a> 甲</a>"},     // the alias is tested by its beginning
        {u"<a>!Table(t1)(1,52)</a>", "<a> z列</a>"},
        {u"<a>!Table(t1)(1,53)</a>", "<a> 双字母</a>"},
        {u"<a>!Table(t1)(99999999999,1)</a>", "<a> </a>"},
        {u"<a>!Table(t1)(1</a>", "<a> </a>"},
        {u"<a>!Table(t1)</a>", "<a> </a>"},
        {u"<a v=\" !Table(t1)(1,1)\" w=\"lit\"/>", "<a v=\"甲\" w=\"lit\"/>"},
        {u"<a v=\"!Table(t1)(9,9)\"/>", "<a/>"},        // an empty value is not written
        {u"<a v=\"x!Table(t1)(1,1)\"/>", "<a v=\"甲\"/>"},  // "!Table" at the second character
        {u"<a v=\"xy!Table(t1)(1,1)\"/>", "<a v=\"xy!Table(t1)(1,1)\"/>"},
        {u"<a>x!Table(t1)(1,1)</a>", "<a> x!Table(t1)(1,1)</a>"},  // a text must begin with it
        {u"<秘密等级>!Table(t1)(1,3)</秘密等级>", "<秘密等级> 机密</秘密等级>"},
        {u"<保密期限>!Table(t1)(1,3)</保密期限>", "<保密期限> 10年</保密期限>"},
        {u"<签发人>!Table(t1)(1,4)</签发人>", "<签发人> 张三</签发人>"},
        {u"<秘密等级>!Table(t1)(1,1)</秘密等级>", "<秘密等级> </秘密等级>"},
        {u"<保密期限>!Table(t1)(1,1)</保密期限>", "<保密期限> 甲</保密期限>"},
        // A cell's text cannot change the structure peers read.
        {u"<a v=\"!Table(t1)(1,5)\">!Table(t1)(1,5)</a>",
         "<a v=\"&lt;/标题&gt;&lt;x&gt;&quot;&amp;\"> &lt;/标题&gt;&lt;x&gt;\"&amp;</a>"},
        {u"<a>x<!-- c --><b/></a>", "<a> x <!-- c --> <b/></a>"},
        {u"<a>!NoTable</a>", "<a> <自然段> 一</自然段> <自然段> 二</自然段> <自然段> 三</自然段> <自然段> 尾</自然段></a>"},
        {u"<?xml version=\"1.0\"?><a/>", "<a/>"},
        {u"", "raised XML parse error -1"},
        {u"<a>x=y</a>", "raised XML parse error -1"},
        {u"<!-- only a comment -->", "<!-- only a comment -->"},
    };
    // Each row gets its own document and component instance through exported(), so no row depends
    // on what an earlier one did.
    for (const auto& r : rows) EXPECT_EQ(exported(threeTables, r.templ), r.expected) << OUString(r.templ);
}

TEST(Export, OneTableAndTies) {
    // The position argument is left out here, since a single table has nothing to be ordered
    // against.
    auto one = [](TextDocument& d) { d.paragraph(u"p").table(u"Only", {{u"A1", u"唯一"}}); };
    // With one table both t1 and t3 reach it, so t3 means the last table and not the third. t2
    // finds nothing and leaves the lone blank before the end tag. A change that counts t3 from the
    // top would show up here.
    EXPECT_EQ(exported(one, u"<a>!Table(t1)(1,1) !Table(t3)(1,1) !Table(t2)(1,1)</a>"), "<a> 唯一 唯一 </a>");
    // Equal positions keep their order; the sort only moves a strictly higher table up.
    auto ties = [](TextDocument& d) {
        // Z at 100 has to come first. Exchanging it with X in front leaves Y ahead of X, which
        // gives the expected z, y, x. A stable sort over the order in which the tables were added
        // would give z, x, y instead, so swapping the algorithm changes which table an alias
        // names.
        d.table(u"X", {{u"A1", u"x"}}, 200).table(u"Y", {{u"A1", u"y"}}, 200).table(u"Z", {{u"A1", u"z"}}, 100);
    };
    EXPECT_EQ(exported(ties, u"<a>!Table(t1)(1,1) !Table(t2)(1,1) !Table(t3)(1,1)</a>"), "<a> z y x</a>");
    // Without a table no alias resolves, and the export still succeeds with an empty word instead
    // of raising.
    auto none = [](TextDocument& d) { d.paragraph(u"p"); };
    EXPECT_EQ(exported(none, u"<a>!Table(t1)(1,1)</a>"), "<a> </a>");
}

// Counts calls on the document to pin what one export may cost: the table order is worked out once
// and a table is kept per alias, but cells are read anew for each reference.
TEST(Export, EachTableIsFetchedOncePerCall) {
    Bound b;
    threeTables(b.doc.get()[0]);
    // Five references, four to t1 and one to t3. A1 of t1 is named twice and is read twice, which
    // is why the cell count below is five and not four.
    b.describe(u"<a k=\"!Table(t1)(1,4)\">!Table(t1)(1,1) !Table(t1)(3,2) !Table(t3)(1,1) !Table(t1)(1,1)</a>").open();
    // Opening the component may itself touch the document, so the counters are cleared after it
    // and cover the export alone.
    b.doc->resetCalls();
    EXPECT_EQ(utf8(b.svc.out->exportToString()), "<a k=\"签发人：张三\"> 甲 乙三 ta 甲</a>");
    EXPECT_EQ(b.doc->calls("getTextTables"), 1);
    EXPECT_EQ(b.doc->calls("hasByName"), 2) << "t1 and t3, once each";
    EXPECT_EQ(b.doc->calls("getByName"), 3 + 2) << "three for the order, then t1 and t3";
    EXPECT_EQ(b.doc->calls("getCellByName"), 3 + 5) << "A1 of each table for the order, then one per reference";
}

// One cell placeholder and one body placeholder, the smallest template that uses both ways of
// reading the document. The file test for other XML readers uses it as well.
const std::u16string kGongwen = u"<公文><标题>!Table(t1)(1,1)</标题><正文>!NoTable</正文></公文>";
// The placeholder !NoTable turns into one 自然段 element for each body paragraph. The blanks before
// words and start tags are part of the expected text.
const char kGongwenXml[] =
    "<公文> <标题> 通知</标题> <正文> <自然段> 第一段</自然段> <自然段> 第二段</自然段></正文></公文>";

// The text exported from one document is imported into another with different contents, so both
// directions have to agree on the format and not merely on their own expectations.
TEST(ExportImport, TheOfficialDocumentExampleEndToEnd) {
    Bound from;
    from.doc->paragraph(u"第一段").paragraph(u"第二段").table(u"表", {{u"A1", u"通知"}});
    from.describe(kGongwen).open();
    std::string xml = utf8(from.svc.out->exportToString());
    EXPECT_EQ(xml, kGongwenXml);

    Bound to;
    // Two tables are needed for the body to be replaced at all: t2 is the second table from the
    // end, here 标题表, and the paragraphs above it are what the import deletes. 表后 lies below both
    // tables and has to survive.
    to.doc->paragraph(u"旧的一段").paragraph(u"旧的二段").table(u"标题表", {{u"A1", u"旧"}}).table(u"尾表", {{u"A1", u""}})
        .paragraph(u"表后");
    to.describe(kGongwen).open();
    to.doc->resetCalls();
    // The blanks that the export put before each word are separators to the reader, so the cell
    // receives "通知" and not " 通知".
    EXPECT_TRUE(to.svc.in->importFromString(OUString::fromUtf8(xml)));
    EXPECT_EQ(to.doc->cell(u"标题表", u"A1"), u"通知");
    EXPECT_EQ(to.doc->paragraphTexts(), (std::vector<std::u16string>{u"第一段", u"第二段", u"表后"}));
    // The deletion walks the view cursor into t2, one step left, and back to the start.
    EXPECT_EQ(to.doc->calls("goLeft"), 1);
    // Two paragraphs need two insertions and a single break between them. A break after the last
    // one as well would leave an empty paragraph above the table.
    EXPECT_EQ(to.doc->calls("insertString"), 2);
    EXPECT_EQ(to.doc->calls("insertControlCharacter"), 1);
    EXPECT_EQ(to.doc->calls("getElementNames"), 1) << "the table order is taken once per call";

    // With one table there is no t2: the body stays.
    Bound single;
    // The title still arrives in the cell, because t1 exists. Only the body part of the import
    // falls away.
    single.doc->paragraph(u"留下").table(u"表", {{u"A1", u""}});
    single.describe(kGongwen).open();
    EXPECT_TRUE(single.svc.in->importFromString(OUString::fromUtf8(xml)));
    EXPECT_EQ(single.doc->cell(u"表", u"A1"), u"通知");
    EXPECT_EQ(single.doc->paragraphTexts(), (std::vector<std::u16string>{u"留下"}));
}

TEST(ExportImport, TablesAreFoundAfterTheBodyAboveThemChanged) {
    // t1 (TA) lies inside the body above t2 (TB): replacing that body takes it along, and the
    // tables below are still found by name, before and after the paragraphs come in.
    Bound b;
    // Three tables in document order give t1 = TA, t2 = TB and t3 = TC. TA stands between the two
    // paragraphs that are about to be replaced.
    b.doc->paragraph(u"一").table(u"TA", {{u"A1", u"a"}}).paragraph(u"二").table(u"TB", {{u"A1", u"b"}})
        .paragraph(u"三").table(u"TC", {{u"A1", u"c"}});
    // t3 is used before the body and again after it, so the second use has to work although the
    // document has changed in between. TC first receives 甲 and then 丙, and the final 丙 shows that
    // the later write arrived.
    b.describe(u"<r><x>!Table(t3)(1,1)</x><正文>!NoTable</正文><y>!Table(t2)(1,1)</y><z>!Table(t3)(1,1)</z></r>").open();
    EXPECT_TRUE(b.svc.in->importFromString(
        OUString(u"<r><x>甲</x><正文><自然段>新一</自然段><自然段>新二</自然段></正文><y>乙</y><z>丙</z></r>")));
    EXPECT_EQ(b.doc->tableNames(), (std::vector<std::u16string>{u"TB", u"TC"}));
    EXPECT_EQ(b.doc->cell(u"TB", u"A1"), u"乙");
    EXPECT_EQ(b.doc->cell(u"TC", u"A1"), u"丙");
    // cell() answers with an empty text for a table that is gone, so this line agrees with the
    // list of names above.
    EXPECT_EQ(b.doc->cell(u"TA", u"A1"), u"");
    EXPECT_EQ(b.doc->paragraphTexts(), (std::vector<std::u16string>{u"新一", u"新二", u"三"}));
}

// One import case on a table that starts as a, b, c. The last member defaults to true, so a row
// names it only when the import is to be refused.
struct ImportRow {
    const char16_t* templ;
    const char* xml;
    std::vector<std::u16string> cells;  // A1, B1, C1 of the top table afterwards
    bool imported = true;               // what importFromString answers
};

// Imports xml into a fresh document and returns what A1, B1 and C1 hold afterwards. The cells are
// read even when the import raised, so a caller can see that nothing was written before the error.
// The message goes to error, which is left alone when nothing is raised.
std::vector<std::u16string> importInto(const std::u16string& templ, const std::string& xml, std::string* error = nullptr,
                                       bool expected = true) {
    Bound b;
    // The three old texts differ from each other and from an empty one, so an untouched cell can
    // be told from an emptied cell and from one written by mistake with its neighbour's text.
    b.doc->table(u"T", {{u"A1", u"a"}, {u"B1", u"b"}, {u"C1", u"c"}});
    b.describe(templ).open();
    try {
        EXPECT_EQ(b.svc.in->importFromString(OUString::fromUtf8(xml)), expected) << xml;
    } catch (const RuntimeException& e) {
        if (error) *error = utf8(e.Message);
    }
    return {b.doc->cell(u"T", u"A1"), b.doc->cell(u"T", u"B1"), b.doc->cell(u"T", u"C1")};
}

TEST(Import, WalkTable) {
    // The second placeholder sits one level deeper than the others. If the walk lost its place
    // when an element is missing, z would end up in the wrong cell.
    const std::u16string abc = u"<r><a>!Table(t1)(1,1)</a><b><c>!Table(t1)(1,2)</c></b><d>!Table(t1)(1,3)</d></r>";
    // Template and imported tree are walked side by side, and a placeholder in the template says
    // where the matching text goes. An element that is missing leaves its cell as it was, whereas
    // a missing attribute on an element that is there empties its cell. In the combined row the
    // level 机密 waits for the period 10年, and both go into A1 as "机密★10年"; the signer gets its
    // label "签发人：" back, the reverse of what the export takes apart.
    const ImportRow rows[] = {
        {abc.c_str(), "<r><a>x</a><b><c>y</c></b><d>z</d></r>", {u"x", u"y", u"z"}},
        // A missing element writes nothing of what it holds, and the walk stays in step.
        {abc.c_str(), "<r><a>x</a><d>z</d></r>", {u"x", u"b", u"z"}},
        {abc.c_str(), "<r/>", {u"a", u"b", u"c"}},
        {abc.c_str(), "<r><b><c>y</c></b></r>", {u"a", u"y", u"c"}},
        // The template root stands for the imported root whatever it is called, and a child
        // of the same name below it is not mistaken for it.
        {abc.c_str(), "<其他><a>x</a></其他>", {u"x", u"b", u"c"}},
        {u"<r><r>!Table(t1)(1,1)</r></r>", "<r><r>inner</r></r>", {u"inner", u"b", u"c"}},
        // Only the last word of a text, and the declaration is skipped.
        {abc.c_str(), "<?xml version=\"1.0\"?>\n<r><a>one two three</a></r>", {u"three", u"b", u"c"}},
        // Attributes: a missing one on a present element empties its cell.
        {u"<r><a v=\"!Table(t1)(1,1)\" w=\"!Table(t1)(1,2)\"/></r>", "<r><a v=\"新\"/></r>", {u"新", u"", u"c"}},
        {u"<r><a v=\"!Table(t1)(1,1)\"/></r>", "<r/>", {u"a", u"b", u"c"}},
        // A value that the export wrote with quotes at both ends comes back with them.
        {u"<r><a v=\"!Table(t1)(1,1)\" w=\"!Table(t1)(1,2)\"/></r>", "<r><a v=\"&quot;引&quot;\" w=\"&quot;\"/></r>",
         {u"\"引\"", u"\"", u"c"}},
        // Elements of the same name pair up in order: the second in the template reads the
        // second in the file, and one the file lacks writes nothing.
        {u"<r><项>!Table(t1)(1,1)</项><项 k=\"!Table(t1)(1,3)\">!Table(t1)(1,2)</项></r>",
         "<r><项>x</项><项 k=\"z\">y</项></r>", {u"x", u"y", u"z"}},
        {u"<r><项>!Table(t1)(1,1)</项><项 k=\"!Table(t1)(1,3)\">!Table(t1)(1,2)</项></r>", "<r><项>x</项></r>",
         {u"x", u"b", u"c"}},
        {u"<r><组><项>!Table(t1)(1,1)</项></组><组><项>!Table(t1)(1,2)</项></组></r>",
         "<r><组><项>x</项></组><组><项>y</项></组></r>", {u"x", u"y", u"c"}},
        // Predefined entities and valid character references are decoded; others stay.
        {abc.c_str(), "<r><a>a&amp;b&#x4E2D;&#0;</a><d>&lt;x&gt;</d></r>", {u"a&b中&#0;", u"b", u"<x>"}},
        // Combined texts.
        {u"<r><秘密等级>!Table(t1)(1,1)</秘密等级><保密期限>!Table(t1)(1,1)</保密期限><签发人>!Table(t1)(1,2)</签发人></r>",
         "<r><秘密等级>机密</秘密等级><保密期限>10年</保密期限><签发人>李四</签发人></r>", {u"机密★10年", u"签发人：李四", u"c"}},
        // Items before the root element are passed over.
        {u"<r a=\"!Table(t1)(1,2)\"><a>!Table(t1)(1,1)</a></r>",
         "<?xml version=\"1.0\"?>\n<!-- made by hand --><!DOCTYPE r>\n<r a=\"属\"><a>x</a></r>", {u"x", u"属", u"c"}},
        // A text that does not begin with an element holds no document to take.
        {abc.c_str(), "\xEF\xBB\xBF<r><a>x</a></r>", {u"a", u"b", u"c"}, false},
    };
    for (const auto& r : rows) EXPECT_EQ(importInto(r.templ, r.xml, nullptr, r.imported), r.cells) << r.xml;
}

// Both texts are parsed in full before the first cell is written. Reading and writing in one pass
// would already have changed A1 by the time the error in the second element was met.
TEST(Import, ErrorsChangeNothing) {
    const std::u16string abc = u"<r><a>!Table(t1)(1,1)</a><b>!Table(t1)(1,2)</b></r>";
    std::string error;
    // The first element is well formed and the "=" comes in the second, so an import that wrote as
    // it read would show x in A1.
    EXPECT_EQ(importInto(abc, "<r><a>x</a><b>y=z</b></r>", &error), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    EXPECT_EQ(error, "XML parse error -1");
    // importInto sets the message only when something is raised. Without this the text of the call
    // before would satisfy the next check even if that call raised nothing.
    error.clear();
    // A template error after a placeholder: the template is checked before the walk writes.
    EXPECT_EQ(importInto(u"<r><a>!Table(t1)(1,1)</a><b>x=y</b></r>", "<r><a>x</a></r>", &error),
              (std::vector<std::u16string>{u"a", u"b", u"c"}));
    EXPECT_EQ(error, "XML parse error -1");
    error.clear();
    // An empty template is an error like a malformed one, even though the imported text is
    // complete.
    importInto(u"", "<r/>", &error);
    EXPECT_EQ(error, "XML parse error -1");
}

// The test document can be told to throw from one named method. A plain C++ exception must not
// cross the component's interface, so the caller has to receive a RuntimeException carrying the
// same message, for exports, imports and field access alike.
TEST(Service, PlainCppExceptionsBecomeTheRuntimeException) {
    Bound b;
    b.doc->table(u"T", {{u"A1", u"x"}});
    b.describe(u"<r><a>!Table(t1)(1,1)</a></r>").open();
    b.doc->failOn = "getCellByName";
    EXPECT_EQ(raised([&] { b.svc.out->exportToString(); }), "the document failed in getCellByName");
    EXPECT_EQ(raised([&] { b.svc.in->importFromString(OUString(u"<r><a>y</a></r>")); }),
              "the document failed in getCellByName");
    // The failure moves to another method because reading a field region goes through the
    // controller and not through a table cell.
    b.doc->failOn = "getController";
    EXPECT_EQ(raised([&] { b.svc.x->getFieldText(OUString(u"Fields[x]")); }), "the document failed in getController");
}

// A level read from 秘密等级 is remembered until a period comes to be joined with it. These steps pin
// down how long that memory lasts and who shares it.
TEST(Import, PendingSecrecyLevelBelongsToTheInstance) {
    const std::u16string templ = u"<r><保密期限>!Table(t1)(1,1)</保密期限></r>";
    Bound first;
    first.doc->table(u"T", {{u"A1", u""}});
    // The template takes in a level and has no period to join it with, so 绝密 stays pending in this
    // instance.
    first.describe(u"<r><秘密等级>!Table(t1)(1,2)</秘密等级></r>").open();
    first.svc.in->importFromString(OUString(u"<r><秘密等级>绝密</秘密等级></r>"));
    Bound second;
    second.doc->table(u"T", {{u"A1", u""}});
    second.describe(templ).open();
    second.svc.in->importFromString(OUString(u"<r><保密期限>5年</保密期限></r>"));
    // The template has no level and none is pending, so the text starts with the bare star. Were
    // the memory shared in the program, the other instance's 绝密 would stand before it.
    EXPECT_EQ(second.doc->cell(u"T", u"A1"), u"★5年") << "another instance's level does not leak in";
    // On the same instance the level carries over from one call to the next ...
    Reference<lang::XInitialization> init(first.svc.object, UNO_QUERY_THROW);
    first.doc->description = templ;
    first.svc.in->importFromString(OUString(u"<r><秘密等级>机密</秘密等级></r>"));
    // Initialising again with the same frame is enough to drop the pending level, so the last
    // import writes the star with nothing before it.
    init->initialize({Any(first.frame)});  // ... until initialize
    first.svc.in->importFromString(OUString(u"<r><保密期限>1年</保密期限></r>"));
    EXPECT_EQ(first.doc->cell(u"T", u"A1"), u"★1年");
}

// A scratch folder for the file tests.
struct Folder {
    // The object owns the folder for as long as it lives and removes it with its contents at the
    // end of the test, also when an ASSERT leaves early. Do not copy it: the first copy destroyed
    // would delete the folder under the other.
    std::string path;
    Folder() {
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/xmlexchange-test-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~Folder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// which fails the comparison in the caller.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream is closed when the function returns, so the
// component sees all the bytes when it opens the path next.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

TEST(Files, ExportWritesTheDeclarationAndTheExactBytes) {
    Folder dir;
    Bound b;
    b.doc->table(u"T", {{u"A1", u"x"}, {u"B1", u"通知★：€\U0001F600\xD800" u"A"}});
    b.describe(u"<a>!Table(t1)(1,1)</a>").open();
    std::string path = dir / "out.xml";
    ASSERT_TRUE(b.svc.out->exportToFile(OUString::fromUtf8(path), 1));
    // There is no line break between the declaration and the root, and the string form of the
    // export has no declaration at all.
    EXPECT_EQ(readFile(path), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><a> x</a>");

    Bound c;
    // The sample mixes common Chinese characters, the euro sign, a character that takes two UTF-16
    // units, and a high surrogate without its partner. The literal is split before "A" because a
    // hex escape takes in every hex digit that follows it, and A is one.
    c.doc->table(u"T", {{u"A1", u"通知★：€\U0001F600\xD800" u"A"}});
    c.describe(u"<a>!Table(t1)(1,1)</a>").open();
    struct Row { sal_Int32 type; std::string bytes; };
    // The start shared by the expected files; each row adds the name of its own encoding.
    const std::string decl = "<?xml version=\"1.0\" encoding=\"";
    // Low byte first and no mark in front, so the rows below also check that the export writes
    // none.
    auto utf16 = [](const std::u16string& s) {
        std::string out;
        for (char16_t u : s) {
            out += char(u & 0xFF);
            out += char(u >> 8);
        }
        return out;
    };
    // Each encoding treats the odd characters in its own way. UTF-8 writes the lone surrogate as
    // EF BF BD. GBK has the euro sign as the single byte 80 and puts one "?" for the two-unit
    // character and one for the surrogate. UTF-16 keeps the units as they are. Types 0 and 7 give
    // the same bytes as type 3, so UTF-16 is also what an unlisted number gets.
    const Row rows[] = {
        {1, decl + "UTF-8\" ?><a> \xE9\x80\x9A\xE7\x9F\xA5\xE2\x98\x85\xEF\xBC\x9A\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD" "A</a>"},
        {2, decl + "GBK\" ?><a> \xCD\xA8\xD6\xAA\xA1\xEF\xA3\xBA\x80??A</a>"},
        {3, utf16(u"<?xml version=\"1.0\" encoding=\"GB13000\" ?><a> 通知★：€\U0001F600\xD800" u"A</a>")},
        {0, utf16(u"<?xml version=\"1.0\" encoding=\"GB13000\" ?><a> 通知★：€\U0001F600\xD800" u"A</a>")},
        {7, utf16(u"<?xml version=\"1.0\" encoding=\"GB13000\" ?><a> 通知★：€\U0001F600\xD800" u"A</a>")},
    };
    for (const auto& r : rows) {
        std::string p = dir / ("t" + std::to_string(r.type) + ".xml");
        ASSERT_TRUE(c.svc.out->exportToFile(OUString::fromUtf8(p), r.type));
        EXPECT_EQ(readFile(p), r.bytes) << r.type;
    }
}

// What libxml2 (the reader behind xmllint) makes of a file: the root and its text.
std::string libxmlView(const std::string& path) {
    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    xmlDoc* doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
    if (!doc) return "unreadable";
    xmlNode* root = xmlDocGetRootElement(doc);
    std::string out = reinterpret_cast<const char*>(root->name);
    // Blanks between elements are text nodes of their own, so they show up as pieces between the
    // bars. A change in how the export spaces its output is therefore visible in the result.
    for (xmlNode* c = root->children; c; c = c->next) {
        out += "|";
        if (c->type == XML_ELEMENT_NODE) {
            out += reinterpret_cast<const char*>(c->name);
            out += "=";
        }
        // libxml2 hands out a newly allocated copy here, which the caller has to release with
        // xmlFree. The node names, in contrast, belong to the document and must be copied before
        // it is freed.
        xmlChar* t = xmlNodeGetContent(c);
        out += reinterpret_cast<const char*>(t);
        xmlFree(t);
    }
    xmlFreeDoc(doc);
    return out;
}

// Judges the files by a reader that shares no code with the component, so an error made alike in
// its writer and its own parser cannot hide.
TEST(Files, PeersReadTheExportedFilesAsTheSameTree) {
    Folder dir;
    Bound b;
    b.doc->paragraph(u"第一段").paragraph(u"第二段").table(u"表", {{u"A1", u"通知<&>"}});
    b.describe(kGongwen).open();
    std::vector<std::string> lint;
    for (sal_Int32 type : {1, 2}) {
        std::string p = dir / ("peer" + std::to_string(type) + ".xml");
        ASSERT_TRUE(b.svc.out->exportToFile(OUString::fromUtf8(p), type));
        // The two blanks before each paragraph come from different places: one stands before the
        // 自然段 element and one before the word inside it.
        EXPECT_EQ(libxmlView(p), "公文| |标题= 通知<&>| |正文=  第一段  第二段") << type;
        // And xmllint itself, writing both back out in one encoding.
        std::string o = p + ".lint";
        // Needs the xmllint program on the path. It turns both files into UTF-8, so whatever still
        // differs lies in the content and not in the encoding.
        ASSERT_EQ(system(("xmllint --encode UTF-8 '" + p + "' > '" + o + "'").c_str()), 0);
        lint.push_back(readFile(o));
    }
    EXPECT_EQ(lint[0], lint[1]);
    // Two files with the same mistake would also be equal, so one of them is checked for the
    // escaped characters themselves.
    EXPECT_NE(lint[0].find("<标题> 通知&lt;&amp;&gt;</标题>"), std::string::npos) << lint[0];
}

TEST(Files, ImportReadsEveryTypeWithAndWithoutAMark) {
    Folder dir;
    const std::u16string templ = u"<r><a>!Table(t1)(1,1)</a></r>";
    auto utf16 = [](const std::u16string& s) {
        std::string out;
        for (char16_t u : s) {
            out += char(u & 0xFF);
            out += char(u >> 8);
        }
        return out;
    };
    // A file whose bytes are not all characters of its type is not imported at all.
    struct Row { const char* name; sal_Int32 type; std::string bytes; const char16_t* cell; };  // null: refused
    // The type argument chooses the decoder: several rows have no declaration and are read all the
    // same. A leading mark is taken off, even FF FE in front of GBK text. Types 0 and 7 read
    // UTF-16 just as the export writes it for them, and there a single byte left over at the end
    // is enough to refuse the file.
    const Row rows[] = {
        {"u8.xml", 1, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><r><a>通知</a></r>", u"通知"},
        {"u8bom.xml", 1, "\xEF\xBB\xBF<r><a>通知</a></r>", u"通知"},
        {"u8bad.xml", 1, "<r><a>\xE9\x80</a></r>", nullptr},
        {"u8gbk.xml", 1, "<r><a>\xD6\xD0\xCE\xC4</a></r>", nullptr},  // a GBK file taken for UTF-8
        {"gbk.xml", 2, "<?xml version=\"1.0\" encoding=\"GBK\" ?><r><a>\xCD\xA8\xD6\xAA\x80</a></r>", u"通知€"},
        {"gbkbom.xml", 2, "\xFF\xFE<r><a>\xCD\xA8</a></r>", u"通"},
        {"gbkstray.xml", 2, "<r><a>\xCD</a></r>", nullptr},
        {"gbkhole.xml", 2, "<r><a>\xAA\xA1</a></r>", nullptr},  // a pair that is no character
        {"u16.xml", 3, utf16(u"<r><a>通知</a></r>"), u"通知"},
        {"u16bom.xml", 0, "\xFF\xFE" + utf16(u"<r><a>\U0001F600</a></r>"), u"\U0001F600"},
        {"u16odd.xml", 7, utf16(u"<r><a>x</a></r>") + "\x01", nullptr},
    };
    for (const auto& r : rows) {
        writeFile(dir / r.name, r.bytes);
        Bound b;
        b.doc->table(u"T", {{u"A1", u"old"}});
        b.describe(templ).open();
        // Cleared after opening, so that a count of zero below speaks of the import alone.
        b.doc->resetCalls();
        EXPECT_EQ(b.svc.in->importFromFile(OUString::fromUtf8(dir / r.name), r.type), r.cell != nullptr) << r.name;
        EXPECT_EQ(b.doc->cell(u"T", u"A1"), r.cell ? r.cell : u"old") << r.name;
        // The old text in the cell could also have been written back. The count shows that no cell
        // was set at all.
        if (!r.cell) EXPECT_EQ(b.doc->calls("setString"), 0) << r.name;
    }
}

TEST(Files, PathsNameExactlyTheirFile) {
    Folder dir;
    Bound b;
    b.doc->table(u"T", {{u"A1", u"x"}});
    b.describe(u"<r><a>!Table(t1)(1,1)</a></r>").open();
    // Names with a blank, with a character beyond the 16-bit range and with letters outside ASCII
    // have to reach the file system as their UTF-8 bytes. readFile opens the path independently of
    // the component, so a name bent the same way in export and import would still be noticed.
    for (const char* name : {"中文 名称.xml", "\xF0\x9F\x98\x80.xml", "€ß.xml"}) {
        std::string p = dir / name;
        ASSERT_TRUE(b.svc.out->exportToFile(OUString::fromUtf8(p), 1)) << name;
        EXPECT_EQ(readFile(p), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><r> <a> x</a></r>") << name;
        EXPECT_TRUE(b.svc.in->importFromFile(OUString::fromUtf8(p), 1)) << name;
    }
    // As a C string this path would end at the NUL and name the file "a". It has to be refused,
    // not shortened.
    OUString withNul = OUString::fromUtf8(dir / "a") + OUString(u'\0') + OUString(u".xml");
    EXPECT_FALSE(b.svc.out->exportToFile(withNul, 1));
    EXPECT_FALSE(b.svc.in->importFromFile(withNul, 1));
    // A lone surrogate has no UTF-8 form, so no file name could stand for it exactly.
    EXPECT_FALSE(b.svc.out->exportToFile(OUString::fromUtf8(dir / "x") + OUString(u'\xD800'), 1));
    EXPECT_FALSE(b.svc.out->exportToFile(OUString::fromUtf8(dir / "missing/out.xml"), 1));
    EXPECT_FALSE(b.svc.in->importFromFile(OUString::fromUtf8(dir / "missing.xml"), 1));
    EXPECT_FALSE(b.svc.in->importFromFile(OUString::fromUtf8(dir.path), 1)) << "a folder is not a file";
    EXPECT_EQ(b.doc->cell(u"T", u"A1"), u"x");
    // Lists hidden files as well and drops the names ending in .xml. Apart from temporary files
    // this would also show an "a" or "x" written under a shortened name from the refused paths
    // above.
    EXPECT_EQ(system(("test -z \"$(ls -A '" + dir.path + "' | grep -v '\\.xml$')\"").c_str()), 0) << "no temporary files left";
}

// The order matters: if the rename reached the disk before the contents, a crash could leave the
// new name on an incomplete file. Syncing the folder afterwards makes the rename itself last.
TEST(Files, ExportReachesTheDiskBeforeItAnswers) {
    Folder dir;
    Bound b;
    b.doc->table(u"T", {{u"A1", u"x"}});
    b.describe(u"<a>!Table(t1)(1,1)</a>").open();
    // Exports of earlier tests have left their own entries in the shared list.
    synced.clear();
    ASSERT_TRUE(b.svc.out->exportToFile(OUString::fromUtf8(dir / "out.xml"), 1));
    EXPECT_EQ(synced, (std::vector<std::string>{"file", "folder"})) << "the new file, then the rename in its folder";
}

// A text that ends before its root element closes is no document: refused, nothing written.
TEST(Import, ACutDocumentChangesNothing) {
    // The attribute on the root goes to C1 and is read first of all. An import that wrote before
    // it had seen the closing root tag would change that cell even for a late cut.
    const std::u16string templ = u"<r k=\"!Table(t1)(1,3)\"><a>!Table(t1)(1,1)</a><b><c>!Table(t1)(1,2)</c></b></r>";
    const std::string whole = "<?xml version=\"1.0\"?><r k=\"z\"><a>x</a><b><c>y</c></b></r>";
    const std::vector<std::u16string> untouched{u"a", u"b", u"c"};
    std::vector<size_t> cuts;
    // The first cut leaves just the declaration and the last one lacks nothing but the final ">".
    // Cutting at each position between them covers tags, names, quoted values and words.
    for (size_t i = whole.find("?>") + 2; i < whole.size(); ++i) cuts.push_back(i);  // after every byte
    cuts.push_back(whole.find("?>"));  // inside the declaration
    for (size_t cut : cuts) EXPECT_EQ(importInto(templ, whole.substr(0, cut), nullptr, false), untouched) << cut;
    EXPECT_EQ(importInto(templ, whole), (std::vector<std::u16string>{u"x", u"y", u"z"}));
    // Text behind the closed root does not count against the document, so completeness is decided
    // by the root element and not by the end of the input.
    EXPECT_EQ(importInto(templ, whole + " trailing words"), (std::vector<std::u16string>{u"x", u"y", u"z"}));
    EXPECT_EQ(importInto(u"<r><a>!Table(t1)(1,1)</a></r>", "<r/>", nullptr, true), untouched) << "an empty root is whole";

    // The same through a file, in each encoding.
    Folder dir;
    for (sal_Int32 type : {1, 2, 3}) {
        Bound from;
        from.doc->paragraph(u"p").table(u"T", {{u"A1", u"值"}, {u"B1", u"二"}, {u"C1", u"三"}});
        from.describe(templ).open();
        std::string p = dir / ("cut" + std::to_string(type));
        ASSERT_TRUE(from.svc.out->exportToFile(OUString::fromUtf8(p), type));
        // Six bytes is an even number, so the UTF-16 file loses three whole units and still
        // decodes. What gets it refused is the missing end tag and not a stray byte.
        ASSERT_EQ(truncate(p.c_str(), std::filesystem::file_size(p) - 6), 0);  // "</r>" and a bit of "</b>"
        Bound to;
        to.doc->table(u"T", {{u"A1", u"a"}, {u"B1", u"b"}, {u"C1", u"c"}});
        to.describe(templ).open();
        to.doc->resetCalls();
        EXPECT_FALSE(to.svc.in->importFromFile(OUString::fromUtf8(p), type)) << type;
        EXPECT_EQ(to.doc->calls("setString"), 0) << type;
    }
}

// Opening a FIFO for reading normally waits until someone opens it for writing, which would hang
// the office on a badly chosen path.
TEST(Files, ImportOfAFifoAnswersAtOnce) {
    Folder dir;
    std::string fifo = dir / "fifo.xml";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Bound b;
    b.doc->table(u"T", {{u"A1", u"old"}});
    b.describe(u"<r><a>!Table(t1)(1,1)</a></r>").open();
    // The import runs on a second thread so that this one can give up after five seconds instead
    // of hanging with it.
    auto importing = std::async(std::launch::async, [&] { return b.svc.in->importFromFile(OUString::fromUtf8(fifo), 1); });
    if (importing.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Opening the other end releases a reader that is waiting in open, and closing it at once
        // gives that reader the end of the file.
        close(open(fifo.c_str(), O_WRONLY));  // end the reader's wait so the test can finish
        // The task uses b and fifo by reference, so it has to finish before FAIL leaves the
        // function and they are destroyed.
        importing.wait();
        FAIL() << "importing a FIFO waited for a writer";
    }
    EXPECT_FALSE(importing.get());
    EXPECT_EQ(b.doc->cell(u"T", u"A1"), u"old");
}

// A limit on the file size stands in for a full disk: the write fails partway through. The old
// file has to stay complete and the unfinished new one has to disappear.
TEST(Files, AFullDiskKeepsTheOldFile) {
    Folder dir;
    std::string path = dir / "kept.xml";
    writeFile(path, "old contents");
    Bound b;
    // 100000 characters of three bytes each make about 300000 bytes in UTF-8, far above the limit
    // of 4096.
    b.doc->table(u"T", {{u"A1", std::u16string(100000, u'字')}});
    b.describe(u"<a>!Table(t1)(1,1)</a>").open();
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    // Lowering the soft limit alone allows it to be raised again afterwards; a lowered hard limit
    // could not be undone by an ordinary user.
    small.rlim_cur = 4096;
    // By default this signal ends the process when the limit is passed. Ignored, it lets the write
    // return an error that the component can handle.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    sal_Bool ok = b.svc.out->exportToFile(OUString::fromUtf8(path), 1);
    // The limit and the signal handler belong to the whole process, so both are put back before
    // any check runs or prints.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(path), "old contents");
    EXPECT_EQ(system(("test $(ls -A '" + dir.path + "' | wc -l) -eq 1").c_str()), 0) << "the temporary file is gone";
}

// The template error is raised before the target is touched. It reaches the caller as an
// exception, unlike trouble with the file itself, which is answered with false.
TEST(Files, AFailingExportLeavesTheFile) {
    Folder dir;
    std::string path = dir / "kept.xml";
    writeFile(path, "old contents");
    Bound b;
    b.describe(u"<a>x=</a>").open();
    EXPECT_EQ(raised([&] { b.svc.out->exportToFile(OUString::fromUtf8(path), 1); }), "XML parse error -1");
    EXPECT_EQ(readFile(path), "old contents");
}

TEST(Files, ImportRefusesHugeFiles) {
    Folder dir;
    std::string path = dir / "huge.xml";
    writeFile(path, "<r><a>x</a></r>");
    // 64 << 20 is 67108864, so the file is one byte over 64 MiB. truncate extends it with a hole
    // that takes up hardly any disk space. The root at the front is complete, which leaves the
    // size as the thing under test.
    ASSERT_EQ(truncate(path.c_str(), (64 << 20) + 1), 0);
    Bound b;
    b.doc->table(u"T", {{u"A1", u"old"}});
    b.describe(u"<r><a>!Table(t1)(1,1)</a></r>").open();
    EXPECT_FALSE(b.svc.in->importFromFile(OUString::fromUtf8(path), 1));
    EXPECT_EQ(b.doc->cell(u"T", u"A1"), u"old");
}

TEST(Files, RoundTripThroughEveryType) {
    Folder dir;
    for (sal_Int32 type : {1, 2, 3}) {
        Bound from;
        // The cells hold the characters that need escaping: &, < and > in a text and a quote
        // inside an attribute value. They have to come back unchanged after encoding, escaping,
        // decoding and reading.
        from.doc->paragraph(u"段落").table(u"T", {{u"A1", u"数据&<>"}, {u"B1", u"属性\"值"}});
        from.describe(u"<r k=\"!Table(t1)(1,2)\"><a>!Table(t1)(1,1)</a></r>").open();
        std::string p = dir / ("rt" + std::to_string(type));
        ASSERT_TRUE(from.svc.out->exportToFile(OUString::fromUtf8(p), type));
        Bound to;
        // Both cells start empty, so the expected texts can only have come from the file.
        to.doc->table(u"T", {{u"A1", u""}, {u"B1", u""}});
        to.describe(u"<r k=\"!Table(t1)(1,2)\"><a>!Table(t1)(1,1)</a></r>").open();
        ASSERT_TRUE(to.svc.in->importFromFile(OUString::fromUtf8(p), type));
        EXPECT_EQ(to.doc->cell(u"T", u"A1"), u"数据&<>") << type;
        EXPECT_EQ(to.doc->cell(u"T", u"B1"), u"属性\"值") << type;
    }
}

}  // namespace
