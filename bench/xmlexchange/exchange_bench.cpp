// Export and import of a large document through the service object: a 200 x 20 table, two
// more tables and 2,000 paragraphs, with one placeholder per cell. Reports the time and how
// many calls into the document each placeholder costs.
#include <benchmark/benchmark.h>

#include "binding.hxx"
#include "dez/ada/vivu/lang/XInitialization.hxx"
#include "gb6helper.hxx"
#include "textmodel/UnoTextDocument.hxx"

using namespace dez::ada::vivu;
using namespace dez::ada::vivu::uno;

namespace {

constexpr int kRows = 200, kColumns = 20, kParagraphs = 2000;

struct Setup {
    std::shared_ptr<textmodel::TextDocument> doc = std::make_shared<textmodel::TextDocument>();
    xmlexchange::GB6Helper* svc = new xmlexchange::GB6Helper;
    Reference<Tollaby::XML::XGB6Exchange> keep{svc};
    Setup() {
        std::u16string templ = u"<文档><表>";
        std::map<std::u16string, std::u16string> cells;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c) {
                std::u16string rc = rtl::OUString::number(sal_Int32(r)).getStr() + std::u16string(u",") +
                                    rtl::OUString::number(sal_Int32(c)).getStr();
                templ += u"<格>!Table(t1)(" + rc + u")</格>";
                rtl::OUString name = xmlexchange::makeCellName(r, c);
                cells[std::u16string(name.getStr(), size_t(name.getLength()))] = u"值" + rc;
            }
        templ += u"</表><正文>!NoTable</正文></文档>";
        for (int p = 0; p < kParagraphs; ++p) doc->paragraph(u"第" + std::u16string(rtl::OUString::number(sal_Int32(p)).getStr()) + u"段");
        doc->table(u"大表", cells).table(u"中表", {{u"A1", u""}}).table(u"小表", {{u"A1", u""}});
        doc->description = templ;
        svc->initialize({Any(textmodel::createFrame(doc))});
    }
};

}  // namespace

static void Export(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        s.doc->resetCalls();
        rtl::OUString xml = s.svc->exportToString();
        benchmark::DoNotOptimize(xml.getStr());
    }
    state.counters["calls/ref"] = double(s.doc->totalCalls()) / (kRows * kColumns);
    state.counters["orderings"] = s.doc->calls("getElementNames");
}

static void Import(benchmark::State& state) {
    Setup s;
    rtl::OUString xml = s.svc->exportToString();
    for (auto _ : state) {
        s.doc->resetCalls();
        s.svc->importFromString(xml);
    }
    state.counters["calls/ref"] = double(s.doc->totalCalls()) / (kRows * kColumns);
    state.counters["orderings"] = s.doc->calls("getElementNames");
}

BENCHMARK(Export)->Unit(benchmark::kMillisecond);
BENCHMARK(Import)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
