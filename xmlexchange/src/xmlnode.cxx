#include "xmlnode.hxx"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace xmlexchange {

namespace {

static_assert(alignof(OUString) >= 8, "node flags live in the low bits of name pointers");

const OUString& emptyName() {
    static const OUString name;
    return name;
}

// One shared name for all text nodes: a document has millions of words.
const OUString& xmlTextName() {
    static const OUString name(u"XMLText");
    return name;
}

}  // namespace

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

sal_Int32 parseDecimal(std::u16string_view s) {
    size_t i = 0, n = s.size();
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

void appendEscaped(rtl::OUStringBuffer& out, std::u16string_view s, bool attribute) {
    const sal_Unicode* p = s.data();
    sal_Int32 n = sal_Int32(s.size()), run = 0;
    for (sal_Int32 i = 0; i < n; ++i) {
        sal_Unicode c = p[i];
        if (c > '>' || (c != '&' && c != '<' && c != '>' && c != '"')) continue;
        const char* rep = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : attribute ? "&quot;" : nullptr;
        if (!rep) continue;
        out.append(p + run, i - run);
        out.appendAscii(rep);
        run = i + 1;
    }
    out.append(p + run, n - run);
}

// The memory of one tree: nodes, attribute arrays and decoded texts in blocks that are only
// ever freed together; each distinct name once; and the parsed texts that ranges point into.
struct XMLNode::Store {
    struct Block {
        Block* next;
    };
    // Block sizes a little below powers of two, so the allocator adds no page for its own header.
    static constexpr size_t kFirstBlock = 1024 - 32, kLargestBlock = (size_t(256) << 10) - 32;

    Block* blocks = nullptr;
    char* cur = nullptr;
    char* end = nullptr;
    size_t nextBlock = kFirstBlock;
    std::vector<OUString> held;
    size_t heldUnits = 0;
    std::deque<OUString> names;
    std::unordered_map<std::u16string_view, const OUString*> index;
    // The names met last, by a cheap hash: tags repeat, and most look-ups end here.
    const OUString* recent[64] = {};

    ~Store() { releaseBlocks(); }

    void releaseBlocks() {
        while (blocks) {
            Block* next = blocks->next;
            std::free(blocks);
            blocks = next;
        }
        cur = end = nullptr;
        nextBlock = kFirstBlock;
    }
    void reset() {
        releaseBlocks();
        held.clear();
        heldUnits = 0;
        index.clear();
        names.clear();
        std::fill(std::begin(recent), std::end(recent), nullptr);
    }

    void* allocate(size_t bytes) {
        bytes = (bytes + 7) & ~size_t(7);
        if (size_t(end - cur) < bytes) grow(bytes);
        void* p = cur;
        cur += bytes;
        return p;
    }
    void grow(size_t bytes) {
        size_t size = std::max(nextBlock, bytes + sizeof(Block));
        nextBlock = std::min((nextBlock + 32) * 2 - 32, kLargestBlock);
        auto* b = static_cast<Block*>(std::malloc(size));
        if (!b) throw std::bad_alloc();
        b->next = blocks;
        blocks = b;
        cur = reinterpret_cast<char*>(b) + ((sizeof(Block) + 7) & ~size_t(7));
        end = reinterpret_cast<char*>(b) + size;
    }

    std::u16string_view copy(std::u16string_view s) {
        if (s.empty()) return {};
        auto* p = static_cast<sal_Unicode*>(allocate(s.size() * sizeof(sal_Unicode)));
        std::memcpy(p, s.data(), s.size() * sizeof(sal_Unicode));
        return {p, s.size()};
    }
    std::u16string_view hold(const OUString& s) {
        if (s.isEmpty()) return {};
        if (held.empty() || held.back().pData != s.pData) {
            held.push_back(s);
            heldUnits += size_t(s.getLength());
        }
        return s.view();
    }

    static size_t slot(std::u16string_view s) { return (s.size() * 31 + s.front() * 7 + s.back()) & 63; }
    // `owner`, when given, is a string with exactly these units that the table may share.
    const OUString* intern(std::u16string_view s, const OUString* owner = nullptr) {
        if (s.empty()) return &emptyName();
        const OUString*& hint = recent[slot(s)];
        if (hint && hint->view() == s) return hint;
        auto it = index.find(s);
        if (it == index.end()) {
            names.push_back(owner ? *owner : OUString(s.data(), sal_Int32(s.size())));
            const OUString* name = &names.back();
            it = index.emplace(name->view(), name).first;
        }
        return hint = it->second;
    }
    const OUString* intern(const OUString& s) { return intern(s.view(), &s); }
};

namespace {

// An attribute array in the store, with its count in the word just before it.
XMLAttribute* newAttributes(XMLNode::Store& store, size_t count) {
    auto* block = static_cast<std::size_t*>(store.allocate(sizeof(std::size_t) + sizeof(XMLAttribute) * count));
    block[0] = count;
    return reinterpret_cast<XMLAttribute*>(block + 1);
}

}  // namespace

// The text being parsed, with the index of its last "<": whether a tag follows a word can then
// be answered without searching, which keeps the parse linear in the input.
struct XMLNode::Input {
    const sal_Unicode* s;
    sal_Int32 len;
    sal_Int32 lastLt;
    Store& store;
    // The attributes of the tag being read, in name order.
    std::vector<std::pair<std::u16string_view, std::u16string_view>> attributes;
    // Nodes that read a word or an end tag, kept for the next item instead of being dropped.
    std::vector<XMLNode*> spare;

    Input(const OUString& t, Store& st) : s(t.getStr()), len(t.getLength()), lastLt(t.lastIndexOf(u'<')), store(st) {}

    // The text of a word or a value with its references decoded: a range of the input when it
    // has none (`amp` tells whether it holds an "&"), else a decoded copy in the store.
    std::u16string_view decoded(sal_Int32 from, sal_Int32 count, bool amp) {
        std::u16string_view raw(s + from, size_t(count));
        return amp ? store.copy(decodeReferences(raw)) : raw;
    }
    static std::u16string decodeReferences(std::u16string_view s);

    XMLNode* reader(XMLNode* parent) {
        XMLNode* n;
        if (!spare.empty()) {
            n = spare.back();
            spare.pop_back();
            n->m_parent = parent;
        } else {
            n = new (store.allocate(sizeof(XMLNode))) XMLNode(InStore{}, &emptyName(), parent);
        }
        return n;
    }
};

std::u16string XMLNode::Input::decodeReferences(std::u16string_view s) {
    std::u16string out;
    out.reserve(s.size());
    static const struct { const char* name; size_t len; sal_Unicode ch; } kNamed[] = {
        {"lt;", 3, '<'}, {"gt;", 3, '>'}, {"amp;", 4, '&'}, {"quot;", 5, '"'}, {"apos;", 5, '\''}};
    const size_t len = s.size();
    size_t i = 0;
    while (i < len) {
        if (s[i] != '&') {
            out += s[i++];
            continue;
        }
        bool done = false;
        for (const auto& e : kNamed) {
            if (len - i - 1 < e.len) continue;
            bool same = true;
            for (size_t k = 0; k < e.len && same; ++k) same = s[i + 1 + k] == sal_Unicode(e.name[k]);
            if (same) {
                out += e.ch;
                i += 1 + e.len;
                done = true;
                break;
            }
        }
        if (!done && i + 1 < len && s[i + 1] == '#') {
            size_t j = i + 2;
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
                if (cp < 0x10000) {
                    out += char16_t(cp);
                } else {
                    out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
                    out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
                }
                i = j + 1;
                done = true;
            }
        }
        if (!done) out += s[i++];  // not a reference we know: kept as it stands
    }
    return out;
}

XMLNode::XMLNode() : m_name(std::uintptr_t(&emptyName())), m_parent(nullptr) { m_store = nullptr; }

XMLNode::XMLNode(const OUString& name, XMLNode* parent) : m_name(std::uintptr_t(&emptyName())), m_parent(parent) {
    if (!parent) m_store = nullptr;
    setName(name);
}

XMLNode::~XMLNode() {
    if (!m_parent) delete m_store;
}

XMLNode::Store& XMLNode::treeStore() {
    XMLNode* root = getRoot();
    if (!root->m_store) root->m_store = new Store;
    return *root->m_store;
}

void XMLNode::setName(const OUString& name) { setNamePointer(name.isEmpty() ? &emptyName() : treeStore().intern(name)); }

XMLTextNode::XMLTextNode(const OUString& text, XMLNode* parent) : XMLNode(xmlTextName(), parent) {
    setFlag(kTextFlag, true);
    setText(text);
}

XMLTextNode::XMLTextNode(InStore, std::u16string_view text, XMLNode* parent) : XMLNode(InStore{}, &xmlTextName(), parent) {
    setFlag(kTextFlag, true);
    m_text = text.data();
    m_textLength = text.size();
}

void XMLTextNode::setText(const OUString& text) {
    std::u16string_view v = treeStore().hold(text);
    m_text = v.data();
    m_textLength = v.size();
}

void XMLTextNode::serializeInto(rtl::OUStringBuffer& out) const { appendEscaped(out, getTextView(), false); }

void XMLNode::link(XMLNode* child) {
    if (isText()) throw std::logic_error("a text has no children");
    if (m_lastChild) {
        child->m_next = m_lastChild->m_next;
        m_lastChild->m_next = child;
    } else {
        child->m_next = child;
    }
    m_lastChild = child;
}

XMLNode* XMLNode::getChild(sal_Int32 i) {
    if (i < 0) return this;
    for (XMLNode* c : getChildren())
        if (i-- == 0) return c;
    return this;
}

XMLNode* XMLNode::appendElement(const OUString& name) {
    Store& st = treeStore();
    auto* n = new (st.allocate(sizeof(XMLNode))) XMLNode(InStore{}, name.isEmpty() ? &emptyName() : st.intern(name), this);
    link(n);
    return n;
}

XMLNode* XMLNode::appendText(const OUString& text) {
    Store& st = treeStore();
    auto* n = new (st.allocate(sizeof(XMLTextNode))) XMLTextNode(InStore{}, st.hold(text), this);
    link(n);
    return n;
}

XMLNode* XMLNode::appendText(std::u16string_view text) {
    Store& st = treeStore();
    auto* n = new (st.allocate(sizeof(XMLTextNode))) XMLTextNode(InStore{}, st.copy(text), this);
    link(n);
    return n;
}

const XMLAttribute* XMLNode::findAttribute(std::u16string_view name) const {
    const Attributes all = getAttributes();
    const XMLAttribute* begin = all.begin();
    const XMLAttribute* end = all.end();
    const XMLAttribute* it = std::lower_bound(begin, end, name, [](const XMLAttribute& a, std::u16string_view n) {
        return a.getName().view() < n;
    });
    return it != end && it->getName().view() == name ? it : nullptr;
}

void XMLNode::putAttribute(const OUString* name, std::u16string_view value) {
    if (isText()) return;  // a text has no attributes
    const sal_uInt32 count = attributeCount();
    XMLAttribute* end = m_attributes + count;
    XMLAttribute* it = std::lower_bound(m_attributes, end, name->view(), [](const XMLAttribute& a, std::u16string_view n) {
        return a.getName().view() < n;
    });
    if (it == end || it->m_name->view() != name->view()) {
        // A new array one longer: attributes are set a few at a time, and the store frees
        // the old one with the tree.
        size_t at = size_t(it - m_attributes);
        XMLAttribute* grown = newAttributes(treeStore(), count + 1);
        std::copy(m_attributes, m_attributes + at, grown);
        std::copy(m_attributes + at, end, grown + at + 1);
        m_attributes = grown;
        it = grown + at;
        it->m_name = name;
    }
    it->m_value = value.data();
    it->m_length = sal_Int32(value.size());
}

void XMLNode::setAttribute(const OUString& name, const OUString& value) {
    Store& st = treeStore();
    putAttribute(st.intern(name), st.hold(value));
}

void XMLNode::setAttribute(const OUString& name, std::u16string_view value) {
    Store& st = treeStore();
    putAttribute(st.intern(name), st.copy(value));
}

OUString XMLNode::getAttribute(const OUString& name) {
    const XMLAttribute* a = findAttribute(name.view());
    if (!a) {
        setAttribute(name, std::u16string_view());
        return OUString();
    }
    std::u16string_view v = a->getValue();
    if (!v.empty() && v[0] == '"') return v.size() >= 2 ? OUString(v.data() + 1, sal_Int32(v.size()) - 2) : OUString();
    return OUString(v.data(), sal_Int32(v.size()));
}

std::optional<std::u16string_view> XMLNode::peekAttribute(std::u16string_view name) const {
    const XMLAttribute* a = findAttribute(name);
    if (!a) return std::nullopt;
    return a->getValue();
}

void XMLNode::clear() {
    if (!isText()) {
        m_lastChild = nullptr;
        m_attributes = nullptr;
    }
    if (!m_parent && m_store) {
        // A root's tree goes with its children; only its own name is kept.
        OUString name = getName();
        m_store->reset();
        setNamePointer(&emptyName());
        setName(name);
    }
}

sal_Int32 XMLNode::countChildrenNamed(const OUString& name) const {
    sal_Int32 n = 0;
    for (XMLNode* c : getChildren()) n += c->getName() == name;
    return n;
}

XMLNode* XMLNode::getRoot() {
    XMLNode* n = this;
    while (n->m_parent) n = n->m_parent;
    return n;
}

OUString XMLNode::getText() const {
    if (!hasChildren()) return OUString();
    const XMLNode& last = *m_lastChild;
    if (last.isTextNode()) return static_cast<const XMLTextNode&>(last).getTextValue();
    if (last.hasChildren()) return OUString();
    return last.serialize();
}

XMLNode* XMLNode::firstChildNamed(const OUString& name) const {
    for (XMLNode* c : getChildren())
        if (c->getName() == name) return c;
    return nullptr;
}

XMLNode* XMLNode::findByPath(const OUString& path) {
    static const OUString kSlashes(u"//");
    if (path.indexOf(kSlashes, 1) > 0) return nullptr;
    if (path.startsWith(kSlashes)) {
        if (!isRoot()) return getRoot()->findByPath(path);
        sal_Int32 slash = path.indexOf(u'/', 2);
        if (slash < 0) return nullptr;
        if (!path.copy(2, slash - 2).equals(getName())) return nullptr;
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
            if (close > open + 1) n = parseDecimal(segment.view().substr(size_t(open) + 1, size_t(close - open - 1)));
        }
        if (slash >= 0) {
            // Only the last segment's index counts; inner segments take the first match.
            node = node->firstChildNamed(name);
            if (!node) return nullptr;
            from = slash + 1;
            continue;
        }
        if (n < 0) return nullptr;
        for (XMLNode* c : node->getChildren()) {
            if (c->getName() != name) continue;
            if (n == 0) return c;
            --n;
        }
        return nullptr;
    }
}

XMLNode* XMLNode::findByName(const OUString& name, sal_Int32 index) {
    if (index < 0 || name.indexOf(u'/') >= 0) return nullptr;
    sal_Int32 remaining = index;
    for (XMLNode* c : getChildren()) {
        if (c->getName() == name) {
            if (remaining == 0) return c;
            --remaining;
        } else if (remaining == index) {
            if (XMLNode* found = c->findByName(name, index)) return found;
        }
    }
    return nullptr;
}

bool XMLNode::parse(const OUString& text, sal_Int32& position, bool clear, XMLParseHandler* handler) {
    if (clear) this->clear();  // before the text is held: clearing a root empties its store
    Store& st = treeStore();
    st.hold(text);
    Input in(text, st);
    if (position < 0) position = 0;
    if (position > in.len) position = in.len;
    sal_Int32 depth = 1;
    for (XMLNode* p = m_parent; p && depth <= kMaxDepth; p = p->m_parent) ++depth;
    return parseAt(in, position, clear, handler, depth);
}

bool XMLNode::parseAt(Input& in, sal_Int32& position, bool clear, XMLParseHandler* handler, sal_Int32 depth) {
    if (clear) {
        m_lastChild = nullptr;  // a reader is never a text node
        m_attributes = nullptr;
        m_name &= ~(kEmptyFlag | kSpecialFlag);
    }
    // Blanks, then either a tag or a word.
    const sal_Unicode* s = in.s;
    sal_Int32 i = position;
    while (i < in.len && isBlank(s[i])) ++i;
    if (i < in.len && s[i] == '<') {
        position = i;
        if (depth > kMaxDepth) throw XMLParseError{position};
        setNamePointer(&emptyName());
        if (!parseTag(in, position)) return false;
        if (handler) handler->startElement(*this);
        if (isEmpty()) {
            if (handler) handler->endElement(*this);
            return true;
        }
        // The node that reads a word is only a reader and is used again for the next item.
        XMLNode* child = nullptr;
        while (position > 0 && position < in.len) {
            if (!child) child = in.reader(this);
            if (!child->parseAt(in, position, true, handler, depth + 1)) {
                in.spare.push_back(child);
                if (handler) handler->endElement(*this);
                return true;
            }
            if (!child->getName().isEmpty()) {
                link(child);
                child = nullptr;
            }
        }
        if (child) in.spare.push_back(child);
        return true;  // left open at the end of the input: no end callback
    }
    if (i < in.len && in.lastLt > i) position = i;  // a word, and a tag somewhere after it
    sal_Int32 start = position;
    bool amp = false;
    for (; position < in.len && !isDelimiter(s[position]); ++position) amp |= s[position] == '&';
    if (position == start || position == in.len) {
        position = start;
        throw XMLParseError{-1};
    }
    std::u16string_view run = in.decoded(start, position - start, amp);
    if (m_parent) {
        m_parent->link(new (in.store.allocate(sizeof(XMLTextNode))) XMLTextNode(InStore{}, run, m_parent));
        if (handler) handler->text(*this, run);
    }
    return true;
}

void XMLNode::storeAttributes(Input& in) {
    if (in.attributes.empty()) return;
    if (attributeCount() == 0) {
        XMLAttribute* a = newAttributes(in.store, in.attributes.size());
        for (size_t k = 0; k < in.attributes.size(); ++k) {
            a[k].m_name = in.store.intern(in.attributes[k].first);
            a[k].m_value = in.attributes[k].second.data();
            a[k].m_length = sal_Int32(in.attributes[k].second.size());
        }
        m_attributes = a;
    } else {
        for (const auto& [name, value] : in.attributes) putAttribute(in.store.intern(name), value);
    }
    in.attributes.clear();
}

bool XMLNode::parseTag(Input& in, sal_Int32& position) {
    const sal_Unicode* s = in.s;
    const sal_Int32 len = in.len;
    ++position;  // past "<"
    bool endTag = false;
    if (position < len && s[position] == '/') {
        ++position;
        endTag = true;
    } else if (position < len && (s[position] == '!' || s[position] == '?')) {
        m_name |= kEmptyFlag | kSpecialFlag;
        const sal_Unicode* gt = std::find(s + position, s + len, u'>');
        if (gt == s + len) {
            setNamePointer(&emptyName());
            position = 0;  // stops every element being read
            return true;
        }
        setNamePointer(in.store.intern(std::u16string_view(s + position, size_t(gt - s - position))));
        position = sal_Int32(gt - s) + 1;
        return true;
    }
    sal_Int32 start = position;
    while (position < len && !isDelimiter(s[position])) ++position;
    if (position == len) position = start;  // no delimiter after the name
    if (position == start) return true;     // an empty name
    std::u16string_view name(s + start, size_t(position - start));
    if (endTag) {
        if (m_parent && m_parent->getName().view() == name) {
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
    setNamePointer(in.store.intern(name));
    in.attributes.clear();
    // The attributes read before a failure stay with the node, as they do after success.
    try {
        bool done = parseAttributes(in, position);
        storeAttributes(in);
        return done;
    } catch (const XMLParseError&) {
        storeAttributes(in);
        throw;
    }
}

bool XMLNode::parseAttributes(Input& in, sal_Int32& position) {
    const sal_Unicode* s = in.s;
    const sal_Int32 len = in.len;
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
            m_name |= kEmptyFlag;
            position = std::min(position + 2, len);
            return true;
        }
        sal_Int32 nameStart = position;
        while (position < len && !isDelimiter(s[position])) ++position;
        std::u16string_view attrName(s + nameStart, size_t(position - nameStart));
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
        sal_Int32 close = position;
        bool amp = false;
        for (; close < len && s[close] != '"'; ++close) amp |= s[close] == '&';
        if (close != len) {
            std::u16string_view value = in.decoded(position, close - position, amp);
            auto& list = in.attributes;
            auto it = std::lower_bound(list.begin(), list.end(), attrName,
                                       [](const auto& a, std::u16string_view n) { return a.first < n; });
            if (it != list.end() && it->first == attrName) it->second = value;  // the later one wins
            else list.insert(it, {attrName, value});
            position = close + 1;
        }
    }
}

OUString XMLNode::serialize() const {
    // A parsed tree writes back about as much as it read: room for that up front saves
    // growing the buffer step by step over a large document.
    size_t expected = !m_parent && m_store ? m_store->heldUnits + m_store->heldUnits / 16 : 0;
    rtl::OUStringBuffer out(sal_Int32(std::clamp<size_t>(expected, 64, size_t(1) << 30)));
    serializeInto(out);
    return out.makeStringAndClear();
}

void XMLNode::serializeInto(rtl::OUStringBuffer& out) const {
    out.append(u'<');
    const OUString& name = getName();
    out.append(name);
    for (const XMLAttribute& a : getAttributes()) {
        if (a.m_length == 0) continue;
        out.append(u' ');
        out.append(*a.m_name);
        out.appendAscii("=\"");
        appendEscaped(out, a.getValue(), true);
        out.append(u'"');
    }
    if (!isEmpty()) {
        out.append(u'>');
        for (XMLNode* c : getChildren()) {
            out.append(u' ');
            c->serializeInto(out);
        }
        out.appendAscii("</");
        out.append(name);
    } else if (!isSpecial()) {
        out.append(u'/');
    }
    out.append(u'>');
}

}  // namespace xmlexchange
