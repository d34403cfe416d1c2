// Parse + serialise of the exchange reader and writer on 10 MB of generated XML of our kind,
// side by side with pugixml, libxml2 (xmlReadMemory + xmlDocDumpMemory) and expat (SAX into a
// minimal tree, written back out), and the heap each tree holds once it is built.
//
// Every reader starts from the same UTF-8 bytes and ends with UTF-8 bytes: ours includes
// decoding to UTF-16 and encoding back. pugixml keeps comments (parse_comments) as ours does,
// so both write back what they read. The rounds are interleaved (each round runs every reader
// once, in a rotating order) and the heap is trimmed before each run, because the order alone
// moves single runs by a factor of up to three. Printed: the median time of each reader, the
// median of the per-round ratios against ours, the heap held by each tree as a multiple of the
// input, and how our time grows from 1 MB to 10 MB (linear: 10x).
//   xmlexchange_bench [rounds [reader]]     (a reader's name runs it alone, for profiling)
#include <expat.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "textcodec.hxx"
#include "xmlgen.hxx"
#include "xmlnode.hxx"

using namespace xmlexchange;

namespace {

using Clock = std::chrono::steady_clock;

// Bytes the allocator hands out right now, after giving back what it can.
size_t heapInUse() {
    malloc_trim(0);
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Ours: the tree over the decoded text, held until `release`.
struct OursTree {
    XMLNode root;
    void build(const std::string& in) {
        OUString text = decodeText(in, FileEncoding::Utf8).value();
        sal_Int32 pos = 0;
        root.parse(text, pos, true);
    }
    rtl::OString write() const { return encodeText(root.serialize(), FileEncoding::Utf8); }
};

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

struct PugiTree {
    pugi::xml_document doc;
    void build(const std::string& in) { doc.load_buffer(in.data(), in.size(), pugi::parse_default | pugi::parse_comments); }
    std::string write() const {
        StringWriter w;
        doc.save(w, "", pugi::format_raw | pugi::format_no_declaration);
        return std::move(w.out);
    }
};

struct Libxml2Tree {
    xmlDoc* doc = nullptr;
    ~Libxml2Tree() { xmlFreeDoc(doc); }
    void build(const std::string& in) {
        doc = xmlReadMemory(in.data(), int(in.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_HUGE);
    }
    std::string write() const {
        xmlChar* out = nullptr;
        int len = 0;
        xmlDocDumpMemory(doc, &out, &len);
        std::string s(reinterpret_cast<const char*>(out), size_t(len));
        xmlFree(out);
        return s;
    }
};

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

struct ExpatTree {
    Node root;
    std::vector<Node*> stack{&root};
    static void start(void* d, const XML_Char* name, const XML_Char** atts) {
        auto* b = static_cast<ExpatTree*>(d);
        auto n = std::make_unique<Node>();
        n->name = name;
        for (int i = 0; atts[i]; i += 2) n->attrs.emplace_back(atts[i], atts[i + 1]);
        Node* raw = n.get();
        b->stack.back()->children.push_back(std::move(n));
        b->stack.push_back(raw);
    }
    static void end(void* d, const XML_Char*) { static_cast<ExpatTree*>(d)->stack.pop_back(); }
    static void chars(void* d, const XML_Char* s, int len) {
        auto n = std::make_unique<Node>();
        n->text.assign(s, size_t(len));
        static_cast<ExpatTree*>(d)->stack.back()->children.push_back(std::move(n));
    }
    void build(const std::string& in) {
        XML_Parser p = XML_ParserCreate("UTF-8");
        XML_SetUserData(p, this);
        XML_SetElementHandler(p, &ExpatTree::start, &ExpatTree::end);
        XML_SetCharacterDataHandler(p, &ExpatTree::chars);
        XML_Parse(p, in.data(), int(in.size()), 1);
        XML_ParserFree(p);
    }
    std::string write() const {
        std::string out;
        for (auto& c : root.children) c->write(out);
        return out;
    }
};

size_t sizeOf(const std::string& s);
size_t sizeOf(const rtl::OString& s);

struct Reader {
    const char* name;
    // Parse and serialise once; the seconds it took.
    std::function<double(const std::string&)> run;
    // The heap the built tree holds.
    std::function<size_t(const std::string&)> heap;
};

template <class Tree>
Reader reader(const char* name) {
    return Reader{name,
                  [](const std::string& in) {
                      auto start = Clock::now();
                      {
                          Tree t;
                          t.build(in);
                          auto out = t.write();
                          if (sizeOf(out) < in.size() / 4) std::abort();  // it must have read the document
                      }
                      return std::chrono::duration<double>(Clock::now() - start).count();
                  },
                  [](const std::string& in) {
                      size_t before = heapInUse();
                      auto t = std::make_unique<Tree>();
                      t->build(in);
                      size_t after = heapInUse();
                      return after > before ? after - before : 0;
                  }};
}

size_t sizeOf(const std::string& s) { return s.size(); }
size_t sizeOf(const rtl::OString& s) { return size_t(s.getLength()); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs every reader once per round, each round starting with the next reader.
std::vector<std::vector<double>> interleaved(const std::vector<Reader>& readers, const std::string& in, int rounds) {
    std::vector<std::vector<double>> times(readers.size());
    for (int r = 0; r < rounds; ++r)
        for (size_t k = 0; k < readers.size(); ++k) {
            size_t i = (size_t(r) + k) % readers.size();
            malloc_trim(0);
            times[i].push_back(readers[i].run(in));
        }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const std::string big = xmlgen::Generator(42).sized(size_t(10) << 20);
    const std::string small = xmlgen::Generator(42).sized(size_t(1) << 20);
    std::vector<Reader> readers = {reader<OursTree>("ours"), reader<PugiTree>("pugixml"),
                                   reader<Libxml2Tree>("libxml2"), reader<ExpatTree>("expat")};
    if (argc > 2) {
        for (const Reader& r : readers)
            if (std::string(argv[2]) == r.name)
                for (int i = 0; i < rounds; ++i) {
                    malloc_trim(0);
                    r.run(big);
                }
        return 0;
    }

    for (const Reader& r : readers) r.run(small);  // warm the code and the allocator
    auto times = interleaved(readers, big, rounds);
    std::printf("parse + serialise of %.1f MB, %d interleaved rounds, median\n", big.size() / 1048576.0, rounds);
    for (size_t i = 0; i < readers.size(); ++i) {
        std::vector<double> ratios;
        for (int r = 0; r < rounds; ++r) ratios.push_back(times[0][size_t(r)] / times[i][size_t(r)]);
        std::printf("  %-8s %8.1f ms   ours / it %.2fx\n", readers[i].name, median(times[i]) * 1e3, median(ratios));
    }

    std::printf("heap held by the built tree, as a multiple of the input\n");
    for (const Reader& r : readers) std::printf("  %-8s %6.2fx\n", r.name, double(r.heap(big)) / double(big.size()));

    auto grow = interleaved({readers[0], readers[1]}, small, rounds);
    std::printf("growth of our time from %.1f to %.1f MB: %.2fx (linear: %.1fx)\n", small.size() / 1048576.0,
                big.size() / 1048576.0, median(times[0]) / median(grow[0]), double(big.size()) / double(small.size()));
    return 0;
}
