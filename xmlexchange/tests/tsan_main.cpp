// Two service instances on two documents, driven from two threads at once. Built with
// ThreadSanitizer in the fuzz configuration: the instances must share no state.
#include <cstdio>
#include <thread>

#include "dez/ada/vivu/lang/XInitialization.hxx"
#include "gb6helper.hxx"
#include "textmodel/UnoTextDocument.hxx"

using namespace dez::ada::vivu;
using namespace dez::ada::vivu::uno;

namespace {

// One thread's whole workload, with its own document, frame and service. The two runs differ in
// the name alone, so text that crossed from one instance to the other shows up as the wrong name.
bool work(const char16_t* name) {
    auto doc = std::make_shared<textmodel::TextDocument>();
    doc->description = u"<公文 k=\"!Table(t1)(1,2)\"><标题>!Table(t1)(1,1)</标题><正文>!NoTable</正文></公文>";
    doc->paragraph(name).table(u"T", {{u"A1", name}, {u"B1", name}}).table(u"U", {{u"A1", u""}});
    auto* svc = new xmlexchange::GB6Helper;
    // Holds a count for as long as svc is used through the raw pointer, and destroys the service
    // on return.
    Reference<Tollaby::XML::XGB6Exchange> keep(svc);
    svc->initialize({Any(textmodel::createFrame(doc))});
    // The first export is the yardstick: importing it and exporting again must reproduce it
    // exactly, 200 times over.
    rtl::OUString first = svc->exportToString();
    for (int i = 0; i < 200; ++i) {
        svc->importFromString(first);
        rtl::OUString text;
        if (svc->exportToString() != first || svc->getNodeText(rtl::OUString(u"标题"), text) != rtl::OUString(name)) {
            std::fprintf(stderr, "instance %s saw another document\n", rtl::OUString(name).toUtf8().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main() {
    bool a = false, b = false;
    std::thread t1([&] { a = work(u"甲"); }), t2([&] { b = work(u"乙"); });
    // Each flag is written by one thread and read after both joins, so the flags need no lock.
    t1.join();
    t2.join();
    std::puts(a && b ? "two instances, two documents, two threads: ok" : "FAILED");
    return a && b ? 0 : 1;
}
