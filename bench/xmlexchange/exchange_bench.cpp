// Export and import of a large document through the service object, at three sizes: a
// 200 x 20 table, two more tables and 2,000 paragraphs, with one placeholder per cell, then
// the rows and the paragraphs doubled, and doubled again. Rounds run the sizes in turn. It
// prints each median time, how it grows with the size (linear: 2x and 4x), and how many
// calls into the document each placeholder costs.
//   xmlexchange_exchange_bench [rounds]
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "binding.hxx"
#include "dez/ada/vivu/lang/XInitialization.hxx"
#include "gb6helper.hxx"
#include "textmodel/UnoTextDocument.hxx"

using namespace dez::ada::vivu;
using namespace dez::ada::vivu::uno;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 200, kColumns = 20, kParagraphs = 2000;

std::u16string number(int n) {
    rtl::OUString s = rtl::OUString::number(sal_Int32(n));
    return std::u16string(s.getStr(), size_t(s.getLength()));
}

// Members are initialised in the order they are declared, so svc must stay above keep, which takes
// its reference from it. Calls go through the plain pointer svc, while keep holds the service for
// as long as the Document lives.
struct Document {
    int scale;
    std::shared_ptr<textmodel::TextDocument> doc = std::make_shared<textmodel::TextDocument>();
    xmlexchange::GB6Helper* svc = new xmlexchange::GB6Helper;
    Reference<Tollaby::XML::XGB6Exchange> keep{svc};
    rtl::OUString xml;

    explicit Document(int s) : scale(s) {
        std::u16string templ = u"<文档><表>";
        std::map<std::u16string, std::u16string> cells;
        for (int r = 1; r <= kRows * scale; ++r)
            for (int c = 1; c <= kColumns; ++c) {
                // The same "row,column" text goes into the placeholder and the cell's value: row
                // 3, column 5 gives !Table(t1)(3,5) in the template and 值3,5 in the cell.
                std::u16string rc = number(r) + u"," + number(c);
                templ += u"<格>!Table(t1)(" + rc + u")</格>";
                rtl::OUString name = xmlexchange::makeCellName(r, c);
                cells[std::u16string(name.getStr(), size_t(name.getLength()))] = u"值" + rc;
            }
        templ += u"</表><正文>!NoTable</正文></文档>";
        for (int p = 0; p < kParagraphs * scale; ++p) doc->paragraph(u"第" + number(p) + u"段");
        doc->table(u"大表", cells).table(u"中表", {{u"A1", u""}}).table(u"小表", {{u"A1", u""}});
        doc->description = templ;
        svc->initialize({Any(textmodel::createFrame(doc))});
        // This first export is the input of every timed import and sets the length that every
        // timed export must match.
        xml = svc->exportToString();
    }
    // Counts the table placeholders only, 4000 at scale 1 and 16000 at scale 4; the single
    // !NoTable is left out.
    int references() const { return kRows * kColumns * scale; }
};

double timeExport(Document& d) {
    auto start = Clock::now();
    rtl::OUString out = d.svc->exportToString();
    double s = std::chrono::duration<double>(Clock::now() - start).count();
    // Checked after the clock has been read, so it adds nothing to the time. Since imports run
    // between the exports, it also stops the program when an import has changed the length of what
    // is exported.
    if (out.getLength() != d.xml.getLength()) std::abort();
    return s;
}

double timeImport(Document& d) {
    auto start = Clock::now();
    d.svc->importFromString(d.xml);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes a copy because sorting reorders it. Seven values give v[3], four give the mean of v[1] and
// v[2], and none gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number becomes 0 in atoi and is raised to one round.
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<std::unique_ptr<Document>> docs;
    // Scale 1 must come first: the growth figures below divide by the medians at index 0.
    for (int scale : {1, 2, 4}) docs.push_back(std::make_unique<Document>(scale));
    std::vector<std::vector<double>> exports(docs.size()), imports(docs.size());
    for (int r = 0; r < rounds; ++r)
        for (size_t k = 0; k < docs.size(); ++k) {
            // Each round starts one size further on: 0, 1, 2, then 1, 2, 0, then 2, 0, 1. No size
            // always follows the same point of a round.
            size_t i = (size_t(r) + k) % docs.size();
            // Hands free heap back to the system, so that a run does not start with the memory the
            // previous one left behind.
            malloc_trim(0);
            exports[i].push_back(timeExport(*docs[i]));
            malloc_trim(0);
            imports[i].push_back(timeImport(*docs[i]));
        }
    std::printf("exchange of a %d x %d table and %d paragraphs at 1x, 2x, 4x; %d rounds, median\n", kRows, kColumns,
                kParagraphs, rounds);
    for (size_t i = 0; i < docs.size(); ++i) {
        Document& d = *docs[i];
        // Clears the calls made by the constructor and the timed rounds. The export and import
        // that follow are run for their call counts, and their times are dropped.
        d.doc->resetCalls();
        timeExport(d);
        double exportCalls = double(d.doc->totalCalls()) / d.references();
        // Has to be read before the next reset clears the counters; the import's count is still in
        // place when the line is printed.
        int exportOrders = d.doc->calls("getElementNames");
        d.doc->resetCalls();
        timeImport(d);
        double importCalls = double(d.doc->totalCalls()) / d.references();
        std::printf("  %dx  export %8.1f ms (%.2fx)  import %8.1f ms (%.2fx)  calls per reference %.2f / %.2f, "
                    "table orderings %d / %d\n",
                    d.scale, median(exports[i]) * 1e3, median(exports[i]) / median(exports[0]), median(imports[i]) * 1e3,
                    median(imports[i]) / median(imports[0]), exportCalls, importCalls, exportOrders,
                    d.doc->calls("getElementNames"));
    }
    return 0;
}
