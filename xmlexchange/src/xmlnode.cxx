#include "xmlnode.hxx"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace xmlexchange {

namespace {

// One shared name for all text nodes: a document has millions of words.
const OUString& xmlTextName() {
    static const OUString name(u"XMLText");
    return name;
}

}  // namespace

bool isBlank(sal_Unicode c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isDelimiter(sal_Unicode c) {
    return isBlank(c) || c == '<' || c == '>' || c == '=' || c == '/';
}

sal_Int32 skipBlanks(const OUString& text, sal_Int32& position, sal_Int32 end) {
    sal_Int32 len = text.getLength();
    sal_Int32 start = std::max<sal_Int32>(position, 0);
    sal_Int32 last = (end > start && end < len) ? end : len - 1;
    for (sal_Int32 i = start; i <= last && i < len; ++i)
        if (!isBlank(text[i])) return position = i;
    return -1;
}

sal_Int32 findDelimiter(const OUString& text, sal_Int32& position, sal_Int32 end) {
    sal_Int32 len = text.getLength();
    sal_Int32 start = std::max<sal_Int32>(position, 0);
    sal_Int32 stop = (end > start && end < len) ? end : len;
    for (sal_Int32 i = start; i < stop; ++i)
        if (isDelimiter(text[i])) return position = i;
    return -1;
}

bool startsWithXmlDeclaration(const OUString& text) {
    sal_Int32 i = 0;
    while (i < text.getLength() && isBlank(text[i])) ++i;
    return i + 1 < text.getLength() && text[i] == '<' && text[i + 1] == '?';
}

sal_Int32 parseDecimal(const OUString& s) {
    sal_Int32 i = 0, n = s.getLength();
    bool negative = false;
    if (i < n && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    sal_Int64 v = 0;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > sal_Int64(INT32_MAX) + 1) v = sal_Int64(INT32_MAX) + 1;  // saturate, keep reading
    }
    if (negative) return sal_Int32(-v);
    return v > INT32_MAX ? INT32_MAX : sal_Int32(v);
}

void appendEscaped(rtl::OUStringBuffer& out, const OUString& s, bool attribute) {
    const sal_Unicode* p = s.getStr();
    sal_Int32 n = s.getLength(), run = 0;
    for (sal_Int32 i = 0; i < n; ++i) {
        const char* rep = nullptr;
        switch (p[i]) {
            case '&': rep = "&amp;"; break;
            case '<': rep = "&lt;"; break;
            case '>': rep = "&gt;"; break;
            case '"': rep = attribute ? "&quot;" : nullptr; break;
            default: break;
        }
        if (!rep) continue;
        out.append(p + run, i - run);
        out.appendAscii(rep);
        run = i + 1;
    }
    out.append(p + run, n - run);
}

OUString decodeReferences(const sal_Unicode* s, sal_Int32 len) {
    if (std::find(s, s + len, u'&') == s + len) return OUString(s, len);
    rtl::OUStringBuffer out(len);
    static const struct { const char* name; sal_Int32 len; sal_Unicode ch; } kNamed[] = {
        {"lt;", 3, '<'}, {"gt;", 3, '>'}, {"amp;", 4, '&'}, {"quot;", 5, '"'}, {"apos;", 5, '\''}};
    sal_Int32 i = 0;
    while (i < len) {
        if (s[i] != '&') {
            out.append(s[i++]);
            continue;
        }
        bool done = false;
        for (const auto& e : kNamed) {
            if (len - i - 1 < e.len) continue;
            bool same = true;
            for (sal_Int32 k = 0; k < e.len && same; ++k) same = s[i + 1 + k] == sal_Unicode(e.name[k]);
            if (same) {
                out.append(e.ch);
                i += 1 + e.len;
                done = true;
                break;
            }
        }
        if (!done && i + 1 < len && s[i + 1] == '#') {
            sal_Int32 j = i + 2;
            bool hex = j < len && (s[j] == 'x');
            if (hex) ++j;
            sal_uInt32 cp = 0;
            sal_Int32 digits = 0;
            for (; j < len && digits <= 8; ++j, ++digits) {
                sal_Unicode c = s[j];
                unsigned d;
                if (c >= '0' && c <= '9') d = c - '0';
                else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
                else break;
                cp = cp * (hex ? 16 : 10) + d;
            }
            bool allowed = digits > 0 && digits <= 8 && j < len && s[j] == ';' && cp != 0 &&
                           cp <= 0x10FFFF && !(cp >= 0xD800 && cp < 0xE000);
            if (allowed) {
                out.appendUtf32(cp);
                i = j + 1;
                done = true;
            }
        }
        if (!done) out.append(s[i++]);  // not a reference we know: kept as it stands
    }
    return out.makeStringAndClear();
}

const OUString* XMLAttributes::find(const OUString& name) const {
    auto it = std::lower_bound(m_items.begin(), m_items.end(), name,
                               [](const value_type& a, const OUString& n) { return a.first.compareTo(n) < 0; });
    return it != m_items.end() && it->first == name ? &it->second : nullptr;
}

OUString& XMLAttributes::operator[](const OUString& name) {
    auto it = std::lower_bound(m_items.begin(), m_items.end(), name,
                               [](const value_type& a, const OUString& n) { return a.first.compareTo(n) < 0; });
    if (it == m_items.end() || it->first != name) it = m_items.insert(it, value_type(name, OUString()));
    return it->second;
}

// The text being parsed, with the index of its last "<": whether a tag follows a word can then
// be answered without searching, which keeps the parse linear in the input. Names repeat
// throughout a document, so each distinct one is made once and shared.
struct XMLNode::Input {
    const OUString& text;
    const sal_Unicode* s;
    sal_Int32 len;
    sal_Int32 lastLt;
    mutable std::unordered_map<std::u16string_view, OUString> names;
    explicit Input(const OUString& t) : text(t), s(t.getStr()), len(t.getLength()), lastLt(t.lastIndexOf(u'<')) {}
    OUString name(sal_Int32 from, sal_Int32 count) const {
        std::u16string_view key(s + from, size_t(count));
        auto it = names.find(key);
        if (it == names.end()) {
            if (names.size() > 4096) names.clear();  // a document of endless distinct names
            it = names.emplace(key, OUString(s + from, count)).first;
        }
        return it->second;
    }
};

XMLTextNode::XMLTextNode(const OUString& text, XMLNode* parent) : XMLNode(xmlTextName(), parent), m_text(text) {}

void XMLTextNode::serializeInto(rtl::OUStringBuffer& out) const { appendEscaped(out, m_text, false); }

XMLNode* XMLNode::getChild(sal_Int32 i) {
    if (i < 0 || size_t(i) >= m_children.size()) return this;
    return m_children[size_t(i)].get();
}

XMLNode* XMLNode::appendChild(std::unique_ptr<XMLNode> child) {
    child->m_parent = this;
    if (m_children.empty()) m_children.reserve(4);  // most elements hold a few items
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

void XMLNode::setAttribute(const OUString& name, const OUString& value) { m_attributes[name] = value; }

OUString XMLNode::getAttribute(const OUString& name) {
    const OUString& v = m_attributes[name];
    if (v.getLength() > 0 && v[0] == '"') return v.getLength() >= 2 ? v.copy(1, v.getLength() - 2) : OUString();
    return v;
}

const OUString* XMLNode::peekAttribute(const OUString& name) const { return m_attributes.find(name); }

void XMLNode::clear() {
    m_children.clear();
    m_attributes.clear();
}

sal_Int32 XMLNode::countChildrenNamed(const OUString& name) const {
    sal_Int32 n = 0;
    for (const auto& c : m_children) n += c->m_name == name;
    return n;
}

XMLNode* XMLNode::getRoot() {
    XMLNode* n = this;
    while (n->m_parent) n = n->m_parent;
    return n;
}

OUString XMLNode::getText() const {
    if (m_children.empty()) return OUString();
    const XMLNode& last = *m_children.back();
    if (last.isTextNode()) return static_cast<const XMLTextNode&>(last).getTextValue();
    if (last.hasChildren()) return OUString();
    return last.serialize();
}

XMLNode* XMLNode::firstChildNamed(const OUString& name) const {
    for (const auto& c : m_children)
        if (c->m_name == name) return c.get();
    return nullptr;
}

XMLNode* XMLNode::findByPath(const OUString& path) {
    static const OUString kSlashes(u"//");
    if (path.indexOf(kSlashes, 1) > 0) return nullptr;
    if (path.startsWith(kSlashes)) {
        if (!isRoot()) return getRoot()->findByPath(path);
        sal_Int32 slash = path.indexOf(u'/', 2);
        if (slash < 0) return nullptr;
        if (!path.copy(2, slash - 2).equals(m_name)) return nullptr;
        return findRelative(path, slash + 1);
    }
    return findRelative(path, 0);
}

XMLNode* XMLNode::findRelative(const OUString& path, sal_Int32 from) {
    XMLNode* node = this;
    for (;;) {
        sal_Int32 slash = path.indexOf(u'/', from);
        OUString segment = slash < 0 ? path.copy(from) : path.copy(from, slash - from);
        OUString name = segment;
        sal_Int32 n = 0;
        sal_Int32 open = segment.indexOf(u'[');
        if (open >= 0) {
            name = segment.copy(0, open);
            sal_Int32 close = segment.indexOf(u']');
            if (close > open + 1) n = parseDecimal(segment.copy(open + 1, close - open - 1));
        }
        if (slash >= 0) {
            // Only the last segment's index counts; inner segments take the first match.
            node = node->firstChildNamed(name);
            if (!node) return nullptr;
            from = slash + 1;
            continue;
        }
        if (n < 0) return nullptr;
        for (const auto& c : node->m_children) {
            if (c->m_name != name) continue;
            if (n == 0) return c.get();
            --n;
        }
        return nullptr;
    }
}

XMLNode* XMLNode::findByName(const OUString& name, sal_Int32 index) {
    if (index < 0 || name.indexOf(u'/') >= 0) return nullptr;
    sal_Int32 remaining = index;
    for (const auto& c : m_children) {
        if (c->m_name == name) {
            if (remaining == 0) return c.get();
            --remaining;
        } else if (remaining == index) {
            if (XMLNode* found = c->findByName(name, index)) return found;
        }
    }
    return nullptr;
}

bool XMLNode::parse(const OUString& text, sal_Int32& position, bool clear, XMLParseHandler* handler) {
    Input in(text);
    if (position < 0) position = 0;
    if (position > in.len) position = in.len;
    sal_Int32 depth = 1;
    for (XMLNode* p = m_parent; p && depth <= kMaxDepth; p = p->m_parent) ++depth;
    return parseAt(in, position, clear, handler, depth);
}

bool XMLNode::parseAt(const Input& in, sal_Int32& position, bool clear, XMLParseHandler* handler,
                      sal_Int32 depth) {
    if (clear) {
        this->clear();
        m_isEmpty = m_isSpecial = false;
    }
    // Blanks, then either a tag or a word.
    sal_Int32 i = position;
    while (i < in.len && isBlank(in.s[i])) ++i;
    if (i < in.len && in.s[i] == '<') {
        position = i;
        if (depth > kMaxDepth) throw XMLParseError{position};
        m_name = OUString();
        if (!parseTag(in, position)) return false;
        if (handler) handler->startElement(*this);
        if (m_isEmpty) {
            if (handler) handler->endElement(*this);
            return true;
        }
        // The node that reads a word is only a reader and is used again for the next item.
        std::unique_ptr<XMLNode> child;
        while (position > 0 && position < in.len) {
            if (!child) child = std::make_unique<XMLNode>(OUString(), this);
            if (!child->parseAt(in, position, true, handler, depth + 1)) {
                if (handler) handler->endElement(*this);
                return true;
            }
            if (!child->m_name.isEmpty()) appendChild(std::move(child));
        }
        return true;  // left open at the end of the input: no end callback
    }
    if (i < in.len && in.lastLt > i) position = i;  // a word, and a tag somewhere after it
    sal_Int32 start = position;
    while (position < in.len && !isDelimiter(in.s[position])) ++position;
    if (position == start || position == in.len) {
        position = start;
        throw XMLParseError{-1};
    }
    OUString run = decodeReferences(in.s + start, position - start);
    if (m_parent) {
        m_parent->appendChild(std::make_unique<XMLTextNode>(run, m_parent));
        if (handler) handler->text(*this, run);
    }
    return true;
}

bool XMLNode::parseTag(const Input& in, sal_Int32& position) {
    const sal_Unicode* s = in.s;
    const sal_Int32 len = in.len;
    ++position;  // past "<"
    bool endTag = false;
    if (position < len && s[position] == '/') {
        ++position;
        endTag = true;
    } else if (position < len && (s[position] == '!' || s[position] == '?')) {
        m_isEmpty = m_isSpecial = true;
        const sal_Unicode* gt = std::find(s + position, s + len, u'>');
        if (gt == s + len) {
            m_name = OUString();
            position = 0;  // stops every element being read
            return true;
        }
        m_name = OUString(s + position, sal_Int32(gt - s) - position);
        position = sal_Int32(gt - s) + 1;
        return true;
    }
    sal_Int32 start = position;
    while (position < len && !isDelimiter(s[position])) ++position;
    if (position == len) position = start;  // no delimiter after the name
    if (position == start) return true;     // an empty name
    OUString name = in.name(start, position - start);
    if (endTag) {
        if (m_parent && m_parent->m_name == name) {
            sal_Int32 p = position;
            while (p < len && isBlank(s[p])) ++p;
            if (p < len) position = p;
            if (position < len && s[position] == '>') {
                ++position;
                return false;
            }
        }
        throw XMLParseError{position};
    }
    m_name = name;
    for (;;) {
        sal_Int32 p = position;
        while (p < len && isBlank(s[p])) ++p;
        if (p == len) return true;  // the element stays open
        position = p;
        if (s[position] == '>') {
            ++position;
            return true;
        }
        if (s[position] == '/') {
            m_isEmpty = true;
            position = std::min(position + 2, len);
            return true;
        }
        sal_Int32 nameStart = position;
        while (position < len && !isDelimiter(s[position])) ++position;
        OUString attrName = in.name(nameStart, position - nameStart);
        const sal_Unicode* eq = std::find(s + position, s + len, u'=');
        if (eq == s + len) {
            // Nothing left to give the attribute a value. The position would fall back to the
            // start of the text; report it there instead of reading the text again.
            sal_Int32 q = 0;
            while (q < len && isBlank(s[q])) ++q;
            position = std::min(q, len);
            throw XMLParseError{position};
        }
        position = sal_Int32(eq - s) + 1;
        while (position < len && isBlank(s[position])) ++position;
        if (position >= len || s[position] != '"') throw XMLParseError{std::min(position, len)};
        ++position;
        const sal_Unicode* close = std::find(s + position, s + len, u'"');
        if (close != s + len) {
            m_attributes[attrName] = decodeReferences(s + position, sal_Int32(close - s) - position);
            position = sal_Int32(close - s) + 1;
        }
    }
}

OUString XMLNode::serialize() const {
    rtl::OUStringBuffer out(64);
    serializeInto(out);
    return out.makeStringAndClear();
}

void XMLNode::serializeInto(rtl::OUStringBuffer& out) const {
    out.append(u'<');
    out.append(m_name);
    for (const auto& [name, value] : m_attributes) {
        if (value.isEmpty()) continue;
        out.append(u' ');
        out.append(name);
        out.appendAscii("=\"");
        appendEscaped(out, value, true);
        out.append(u'"');
    }
    if (!m_isEmpty) {
        out.append(u'>');
        for (const auto& c : m_children) {
            out.append(u' ');
            c->serializeInto(out);
        }
        out.appendAscii("</");
        out.append(m_name);
    } else if (!m_isSpecial) {
        out.append(u'/');
    }
    out.append(u'>');
}

}  // namespace xmlexchange
