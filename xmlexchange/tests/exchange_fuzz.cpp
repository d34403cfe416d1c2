// A template and an XML text over a built document: the first line of the input is the
// template, the rest the XML that is imported; then the document is exported again.
// Whatever the bytes, the service must answer with a result or the runtime's exception.
#include <cstdlib>
#include <string>

#include "dez/ada/vivu/lang/XInitialization.hxx"
#include "gb6helper.hxx"
#include "textmodel/UnoTextDocument.hxx"

using namespace dez::ada::vivu;
using namespace dez::ada::vivu::uno;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (256u << 10)) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t nl = bytes.find('\n');
    if (nl == std::string_view::npos) return 0;
    rtl::OUString templ = rtl::OUString::fromUtf8(bytes.substr(0, nl));
    rtl::OUString xml = rtl::OUString::fromUtf8(bytes.substr(nl + 1));

    auto doc = std::make_shared<textmodel::TextDocument>();
    doc->description = std::u16string(templ.getStr(), size_t(templ.getLength()));
    doc->paragraph(u"一").table(u"T1", {{u"A1", u"甲"}, {u"B2", u"乙"}, {u"z1", u"丙"}}, 300)
        .paragraph(u"二").table(u"T2", {{u"A1", u"机密★1年"}}, 100).paragraph(u"三")
        .field(u"x__@*Start@", 0).field(u"x__@*End@", 1);
    Reference<frame::XFrame> frame = textmodel::createFrame(doc);
    auto* svc = new xmlexchange::GB6Helper;
    Reference<Tollaby::XML::XGB6Exchange> keep(svc);  // owns it
    auto call = [](auto&& f) {
        try {
            f();
        } catch (const RuntimeException&) {
        }
    };
    call([&] { svc->initialize({Any(frame)}); });
    call([&] { svc->importFromString(xml); });
    call([&] { svc->exportToString(); });
    rtl::OUString path = xml.copy(0, 40), text;
    call([&] { svc->getNodeText(path, text); });
    call([&] { svc->setNodeText(path, text); });
    sal_Int32 count = 0;
    call([&] { svc->countChildren(path, path, count); });
    call([&] { svc->getFieldText(path); });
    return 0;
}
