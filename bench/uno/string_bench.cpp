// String building and UTF-8 <-> UTF-16 conversion: the runtime against std::u16string and
// iconv doing the same work on the same text. After the runs, each pair is summed up as a
// ratio of times (runtime / baseline; below 1 means the runtime is faster).
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdio>
#include <map>
#include <string>

#include "rtl/ustrbuf.hxx"
#include "rtl/ustring.hxx"

namespace {

// Mixed text as the suite handles it: Chinese with ASCII markup and numbers.
const std::string& sampleUtf8() {
    // Built on the first call and kept for the whole run, so every conversion works on the same
    // text. The benchmarks take the reference before their timed loop, which keeps this work out
    // of the figures.
    static const std::string s = [] {
        std::string t;
        for (int i = 0; i < 2000; ++i) t += "<段落 编号=\"" + std::to_string(i) + "\">通知：会议于下午三点召开 meeting at 3pm</段落>\n";
        return t;
    }();
    return s;
}

const std::u16string& sampleUtf16() {
    static const std::u16string s = [] {
        rtl::OUString u = rtl::OUString::fromUtf8(sampleUtf8());
        return std::u16string(u.getStr(), size_t(u.getLength()));
    }();
    return s;
}

// Build_Runtime and Build_Baseline index this with i % 8, so the divisor must follow the number of
// entries. One pass adds 25 UTF-16 units; 10000 appends are 1250 passes, or 31250 units per built
// string.
const char16_t* pieces[] = {u"<单元格>", u"A1", u"秘密★10年", u"</单元格>", u" ", u"第", u"12", u"段\n"};

void Build_Runtime(benchmark::State& state) {
    for (auto _ : state) {
        // Created inside the loop, so each iteration also pays for growing the buffer from empty.
        rtl::OUStringBuffer b;
        for (int i = 0; i < 10000; ++i) b.append(pieces[i % 8]);
        rtl::OUString s = b.makeStringAndClear();
        benchmark::DoNotOptimize(s.getStr());
    }
}

void Build_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        std::u16string b;
        for (int i = 0; i < 10000; ++i) b += pieces[i % 8];
        // The counterpart of makeStringAndClear: the finished text is moved out, so the baseline
        // pays for no second copy of it.
        std::u16string s = std::move(b);
        benchmark::DoNotOptimize(s.data());
    }
}

void Utf8ToUtf16_Runtime(benchmark::State& state) {
    const std::string& in = sampleUtf8();
    for (auto _ : state) {
        rtl::OUString s = rtl::OUString::fromUtf8(in);
        benchmark::DoNotOptimize(s.getStr());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

std::u16string iconvTo16(iconv_t cd, const std::string& in) {
    // One unit per input byte is always room enough: UTF-8 spends one to three bytes on a single
    // unit and four on a surrogate pair.
    std::u16string out(in.size(), u'\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = reinterpret_cast<char*>(out.data());
    size_t dstLeft = out.size() * 2;
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    // iconv lowers dstLeft by the bytes it writes. For the three bytes of 段 there is room for 3
    // units, or 6 bytes; 2 are written, 4 stay, and 3 - 4 / 2 leaves 1 unit.
    out.resize(out.size() - dstLeft / 2);
    return out;
}

std::string iconvTo8(iconv_t cd, const std::u16string& in) {
    // The worst case is three bytes for one unit; a surrogate pair takes four for two units.
    std::string out(in.size() * 3, '\0');
    char* src = reinterpret_cast<char*>(const_cast<char16_t*>(in.data()));
    size_t srcLeft = in.size() * 2;
    char* dst = out.data();
    size_t dstLeft = out.size();
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.resize(out.size() - dstLeft);
    return out;
}

void Utf8ToUtf16_Baseline(benchmark::State& state) {
    const std::string& in = sampleUtf8();
    // Naming the byte order keeps iconv from putting a byte order mark before the text. One
    // descriptor serves all iterations, so opening it is not timed.
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    for (auto _ : state) {
        std::u16string s = iconvTo16(cd, in);
        benchmark::DoNotOptimize(s.data());
    }
    iconv_close(cd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

void Utf16ToUtf8_Runtime(benchmark::State& state) {
    const std::u16string& in16 = sampleUtf16();
    // Made before the loop, so only the encoding to UTF-8 is timed.
    rtl::OUString in(in16.data(), sal_Int32(in16.size()));
    for (auto _ : state) {
        rtl::OString s = rtl::OUStringToOString(in, RTL_TEXTENCODING_UTF8);
        benchmark::DoNotOptimize(s.getStr());
    }
}

void Utf16ToUtf8_Baseline(benchmark::State& state) {
    const std::u16string& in = sampleUtf16();
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    for (auto _ : state) {
        std::string s = iconvTo8(cd, in);
        benchmark::DoNotOptimize(s.data());
    }
    iconv_close(cd);
}

BENCHMARK(Build_Runtime);
BENCHMARK(Build_Baseline);
BENCHMARK(Utf8ToUtf16_Runtime);
BENCHMARK(Utf8ToUtf16_Baseline);
BENCHMARK(Utf16ToUtf8_Runtime);
BENCHMARK(Utf16ToUtf8_Baseline);

// Keeps the time per iteration of every run, for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perIteration;
    void ReportRuns(const std::vector<Run>& runs) override {
        // The accumulated time covers all iterations of a run, hence the division; runs without
        // iterations are left out. A later run of the same name replaces the earlier value.
        for (const Run& r : runs)
            if (r.iterations > 0) perIteration[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nruntime / baseline (time ratio, below 1 is faster):\n");
    // Each prefix plus _Runtime or _Baseline must spell a registered function's name, or the
    // lookup finds nothing. A pair with one half missing, as when a command line filter drops it,
    // prints no ratio.
    for (const char* pair : {"Build", "Utf8ToUtf16", "Utf16ToUtf8"}) {
        auto ours = reporter.perIteration.find(std::string(pair) + "_Runtime");
        auto base = reporter.perIteration.find(std::string(pair) + "_Baseline");
        if (ours != reporter.perIteration.end() && base != reporter.perIteration.end() && base->second > 0)
            std::printf("  %-12s %.2f\n", pair, ours->second / base->second);
    }
    benchmark::Shutdown();
    return 0;
}
