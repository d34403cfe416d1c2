// Parse + serialise throughput of the exchange reader and writer on generated 1, 8 and 32 MB
// inputs, side by side with libxml2 (xmlReadMemory + xmlDocDumpMemory) and expat (SAX into a
// minimal tree, written back out). Ours includes decoding the UTF-8 input and encoding the
// output. After the runs it prints our rate against each baseline and how our time grows
// from 1 to 8 and 32 MB (linear growth: 8x the input in at most 10x the time).
#include <benchmark/benchmark.h>
#include <expat.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "textcodec.hxx"
#include "xmlgen.hxx"
#include "xmlnode.hxx"

using namespace xmlexchange;

namespace {

const std::string& input(int mb) {
    static std::map<int, std::string> cache;
    auto& s = cache[mb];
    if (s.empty()) s = xmlgen::Generator(42).sized(size_t(mb) << 20);
    return s;
}

void Ours(benchmark::State& state) {
    const std::string& in = input(int(state.range(0)));
    for (auto _ : state) {
        OUString text = decodeText(in, FileEncoding::Utf8);
        XMLNode root;
        sal_Int32 pos = 0;
        root.parse(text, pos, true);
        std::string out = encodeText(root.serialize(), FileEncoding::Utf8);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

void Libxml2(benchmark::State& state) {
    const std::string& in = input(int(state.range(0)));
    for (auto _ : state) {
        xmlDoc* doc = xmlReadMemory(in.data(), int(in.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_HUGE);
        xmlChar* out = nullptr;
        int len = 0;
        xmlDocDumpMemory(doc, &out, &len);
        benchmark::DoNotOptimize(out);
        xmlFree(out);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

// The smallest tree that keeps what expat reports, and its serialisation.
struct Node {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attrs;
    std::vector<std::unique_ptr<Node>> children;
    std::string text;
    void write(std::string& out) const {
        if (name.empty()) {
            out += text;
            return;
        }
        out += "<" + name;
        for (auto& [k, v] : attrs) out += " " + k + "=\"" + v + "\"";
        out += ">";
        for (auto& c : children) c->write(out);
        out += "</" + name + ">";
    }
};

struct ExpatBuilder {
    Node root;
    std::vector<Node*> stack{&root};
    static void start(void* d, const XML_Char* name, const XML_Char** atts) {
        auto* b = static_cast<ExpatBuilder*>(d);
        auto n = std::make_unique<Node>();
        n->name = name;
        for (int i = 0; atts[i]; i += 2) n->attrs.emplace_back(atts[i], atts[i + 1]);
        Node* raw = n.get();
        b->stack.back()->children.push_back(std::move(n));
        b->stack.push_back(raw);
    }
    static void end(void* d, const XML_Char*) { static_cast<ExpatBuilder*>(d)->stack.pop_back(); }
    static void chars(void* d, const XML_Char* s, int len) {
        auto n = std::make_unique<Node>();
        n->text.assign(s, size_t(len));
        static_cast<ExpatBuilder*>(d)->stack.back()->children.push_back(std::move(n));
    }
};

void Expat(benchmark::State& state) {
    const std::string& in = input(int(state.range(0)));
    for (auto _ : state) {
        ExpatBuilder b;
        XML_Parser p = XML_ParserCreate("UTF-8");
        XML_SetUserData(p, &b);
        XML_SetElementHandler(p, &ExpatBuilder::start, &ExpatBuilder::end);
        XML_SetCharacterDataHandler(p, &ExpatBuilder::chars);
        XML_Parse(p, in.data(), int(in.size()), 1);
        XML_ParserFree(p);
        std::string out;
        b.root.write(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}


// Collects the timings so the ratios can be printed after the table.
class Ratios : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;  // "Ours/8" -> real time per iteration
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Size by size, so each reader meets the heap in the state the others leave it in.
    for (int mb : {1, 8, 32}) {
        benchmark::RegisterBenchmark("Ours", Ours)->Arg(mb)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Libxml2", Libxml2)->Arg(mb)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Expat", Expat)->Arg(mb)->Unit(benchmark::kMillisecond);
    }
    Ratios rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    auto t = [&](const char* name) { return rep.seconds.count(name) ? rep.seconds[name] : 0.0; };
    std::printf("\nthroughput ours / libxml2, ours / expat (above 1: we are faster)\n");
    for (const char* mb : {"1", "8", "32"}) {
        std::string o = std::string("Ours/") + mb, l = std::string("Libxml2/") + mb, e = std::string("Expat/") + mb;
        if (t(o.c_str()) > 0)
            std::printf("  %2s MB: %.2f  %.2f\n", mb, t(l.c_str()) / t(o.c_str()), t(e.c_str()) / t(o.c_str()));
    }
    // 1 MB still fits the caches; from 8 MB on, the growth shows the algorithm.
    if (t("Ours/1") > 0)
        std::printf("growth of our time: 1 -> 8 MB %.2fx (linear: 8), 8 -> 32 MB %.2fx (linear: 4); "
                    "libxml2: %.2fx, %.2fx\n",
                    t("Ours/8") / t("Ours/1"), t("Ours/32") / t("Ours/8"), t("Libxml2/8") / t("Libxml2/1"),
                    t("Libxml2/32") / t("Libxml2/8"));
    benchmark::Shutdown();
    return 0;
}
