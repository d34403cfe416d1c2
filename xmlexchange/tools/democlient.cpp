// A client of the office as the exchange component sees one: it loads "xmlexchange.uno.so"
// by file name, creates the service with the frame of an open official document, exports
// the document in the three file encodings and imports the XML into a second document.
//   xmlexchange_democlient PATH-OF-xmlexchange.uno.so OUTPUT-FOLDER
#include <cstdio>
#include <fstream>
#include <sstream>

#include "XGB6Exchange.hxx"
#include "cppuhelper/bootstrap.hxx"
#include "cppuhelper/shlib.hxx"
#include "dez/ada/vivu/lang/XMultiComponentFactory.hxx"
#include "textmodel/UnoTextDocument.hxx"

using namespace dez::ada::vivu;
using namespace dez::ada::vivu::uno;
using rtl::OUString;

namespace {

// Each element holds a marker saying where its text sits: !Table(t3)(1,1) pairs 签发人 with cell A1
// of the third table, and !NoTable marks the body, which lies outside the tables. 秘密等级 and 保密期限
// both point at (1,2) of the first table, so the one cell B1, filled as 秘密★一年, serves two
// elements.
const std::u16string kTemplate =
    u"<公文><秘密等级>!Table(t1)(1,2)</秘密等级><保密期限>!Table(t1)(1,2)</保密期限>"
    u"<标题>!Table(t1)(1,1)</标题><签发人>!Table(t3)(1,1)</签发人><正文>!NoTable</正文></公文>";

// Both variants share one layout and one template, so that the markers mean the same cells in the
// source and in the target; only the texts differ.
std::shared_ptr<textmodel::TextDocument> officialDocument(bool filled) {
    auto doc = std::make_shared<textmodel::TextDocument>();
    doc->description = kTemplate;
    // The order of these calls matters: t1 and t3 count tables, and the body paragraphs must stay
    // above 附件, the second-to-last table. Another table put in between would shift what the
    // template refers to.
    doc->table(u"头", {{u"A1", filled ? u"关于年终总结的通知" : u""}, {u"B1", filled ? u"秘密★一年" : u""}})
        .paragraph(filled ? u"各部门：" : u"（空）")
        .paragraph(filled ? u"请于月底前提交总结。" : u"")
        .table(u"附件", {{u"A1", u"附件一"}})
        .table(u"尾", {{u"A1", filled ? u"签发人：王五" : u""}});
    return doc;
}

// Reads the whole file so that the total can be reported, but dumps at most n bytes. A file that
// cannot be opened gives "... (0 bytes)".
std::string hexHead(const std::string& path, size_t n) {
    std::ifstream f(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size() && i < n; ++i) {
        // The cast keeps bytes from 0x80 up from being sign-extended: 0xE5 prints as "E5 ", which
        // with its terminator just fills the four chars of buf.
        std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(bytes[i]));
        out += buf;
    }
    return out + "... (" + std::to_string(bytes.size()) + " bytes)";
}

}  // namespace

// Exit status: 0 when the round trip matches, 1 when a step fails or the texts differ, 2 for wrong
// usage.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PATH-OF-xmlexchange.uno.so OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    try {
        Reference<XComponentContext> context = cppu::defaultBootstrap_InitialComponentContext();
        Reference<lang::XMultiServiceFactory> msf(context->getServiceManager(), UNO_QUERY_THROW);
        // Must come before the first createInstance call, which finds the service by its name.
        Sequence<OUString> impls = cppu::registerSharedLibraryComponent(msf, OUString::fromUtf8(argv[1]));
        std::printf("loaded %s: implementation %s\n", argv[1], impls[0].toUtf8().c_str());

        auto source = officialDocument(true);
        Reference<lang::XMultiComponentFactory> mcf(msf, UNO_QUERY_THROW);
        Reference<XInterface> obj = mcf->createInstanceWithArgumentsAndContext(
            OUString(u"Tollaby.XML.GB6Helper"), {Any(textmodel::createFrame(source))}, context);
        Reference<Tollaby::Text::XExport> out(obj, UNO_QUERY_THROW);
        OUString xml = out->exportToString();
        std::printf("\nexported XML:\n  %s\n\n", xml.toUtf8().c_str());
        // The type also goes into the file name, and the import below relies on that to pick its
        // file.
        for (int type : {1, 2, 3}) {
            std::string path = std::string(argv[2]) + "/公文-" + std::to_string(type) + ".xml";
            bool ok = out->exportToFile(OUString::fromUtf8(path), type);
            std::printf("exportToFile(type %d) %s: %s\n  %s\n", type, ok ? "ok" : "FAILED", path.c_str(),
                        hexHead(path, 24).c_str());
            if (!ok) return 1;
        }

        auto target = officialDocument(false);
        // A second object, because each one gets its document through the frame passed at
        // creation.
        Reference<XInterface> obj2 = mcf->createInstanceWithArgumentsAndContext(
            OUString(u"Tollaby.XML.GB6Helper"), {Any(textmodel::createFrame(target))}, context);
        Reference<Tollaby::Text::XImport> in(obj2, UNO_QUERY_THROW);
        std::string gbk = std::string(argv[2]) + "/公文-2.xml";
        if (!in->importFromFile(OUString::fromUtf8(gbk), 2)) return 1;
        std::printf("\nimported %s into an empty document:\n", gbk.c_str());
        auto show = [](const std::u16string& s) { return OUString(s.data(), sal_Int32(s.size())).toUtf8(); };
        std::printf("  title cell:   %s\n", show(target->cell(u"头", u"A1")).c_str());
        std::printf("  secrecy cell: %s\n", show(target->cell(u"头", u"B1")).c_str());
        std::printf("  issuer cell:  %s\n", show(target->cell(u"尾", u"A1")).c_str());
        std::printf("  body (above the second-to-last table):");
        for (const auto& p : target->paragraphTexts()) std::printf(" %s", show(p).c_str());
        std::printf("\n");
        Reference<Tollaby::XML::XGB6Exchange> x(obj2, UNO_QUERY_THROW);
        OUString t;
        std::printf("  getNodeText(\"//公文/标题\") = %s\n", x->getNodeText(OUString(u"//公文/标题"), t).toUtf8().c_str());
        // These texts all differ between the two documents at the start, so equality shows that
        // the import wrote them. 附件 is left out, being the same in both from the beginning.
        bool same = target->cell(u"头", u"A1") == source->cell(u"头", u"A1") &&
                    target->cell(u"头", u"B1") == source->cell(u"头", u"B1") &&
                    target->cell(u"尾", u"A1") == source->cell(u"尾", u"A1") &&
                    target->paragraphTexts() == source->paragraphTexts();
        std::printf("\n%s\n", same ? "the cells came back as they left" : "MISMATCH");
        return same ? 0 : 1;
    } catch (const Exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.Message.toUtf8().c_str());
        return 1;
    }
}
