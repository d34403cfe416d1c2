// A seeded generator of XML in the subset that our reader shares with the general-purpose
// ones: elements, double-quoted attributes, words of text (ASCII and Chinese, with the
// predefined entities), comments and blanks of every kind between items.
#pragma once

#include <random>
#include <string>

namespace xmlgen {

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    std::string document(int maxDepth = 6, int maxChildren = 5) {
        std::string out;
        element(out, maxDepth, maxChildren);
        return out;
    }

    // About `bytes` of XML: one root with many records below it.
    std::string sized(size_t bytes) {
        std::string out = "<root>";
        while (out.size() < bytes) {
            out += "\n  ";
            element(out, 3, 4);
        }
        out += "\n</root>";
        return out;
    }

private:
    int pick(int n) { return int(rng_() % unsigned(n)); }

    std::string name() {
        static const char* const kNames[] = {"a", "b", "item", "x_1", "Row.2", "z-9", "标题", "正文", "自然段", "签发人"};
        return kNames[pick(10)];
    }
    std::string blank() {
        static const char* const kBlanks[] = {" ", "  ", "\n", "\t", "\r\n", " \n "};
        return kBlanks[pick(6)];
    }
    std::string word() {
        static const char* const kWords[] = {"one", "two", "中文", "通知", "&amp;", "x&lt;y", "&#x4E2D;",
                                             "a;b", "★", "10年", "&quot;q&quot;", "!Table(t1)(1,1)"};
        return kWords[pick(12)];
    }
    std::string value() {
        static const char* const kValues[] = {"", "1", "v w", "中 文", "a&amp;b", "&lt;x&gt;", "'", ">", "!NoTable"};
        return kValues[pick(9)];
    }

    void element(std::string& out, int depth, int maxChildren) {
        std::string n = name();
        out += "<" + n;
        int attrs = pick(4);
        static const char* const kAttr[] = {"id", "k", "值", "B"};
        int first = pick(4);  // distinct names: a repeated attribute is an error elsewhere
        for (int i = 0; i < attrs; ++i) out += blank() + kAttr[(first + i) % 4] + "=\"" + value() + "\"";
        if (depth == 0 || pick(5) == 0) {
            out += pick(2) ? "/>" : " />";
            return;
        }
        out += ">";
        int children = pick(maxChildren + 1);
        for (int i = 0; i < children; ++i) {
            out += blank();
            switch (pick(4)) {
                case 0: out += word(); break;
                case 1: out += "<!-- note " + word() + " -->"; break;
                default: element(out, depth - 1, maxChildren); break;
            }
        }
        if (pick(2)) out += blank();
        out += "</" + n + ">";
    }

    std::mt19937 rng_;
};

}  // namespace xmlgen
