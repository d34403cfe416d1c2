// The component's own small XML reader and writer over UTF-16 text: elements with
// double-quoted attributes, text split into words, and "<!...>" / "<?...>" items kept
// verbatim. No DTD, no external entities: nothing in the input can make us fetch or expand
// anything beyond the five predefined entities and numeric character references.
//
// A tree keeps its nodes and attributes in a store owned by its root: one block of memory
// after another, freed all at once with the root. Names are kept once per tree, and texts
// and attribute values are ranges of the text that was parsed (which the store holds) until
// someone asks for a string. A node owns its children through that store: clearing or
// destroying it ends them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "rtl/ustrbuf.hxx"
#include "rtl/ustring.hxx"

namespace xmlexchange {

using rtl::OUString;

// A failed parse: -1 when a text run cannot be read, else the code-unit index where a tag
// went wrong.
struct XMLParseError {
    sal_Int32 position;
};

class XMLNode;

// What a parse reports while it builds a tree; the template binding implements it. Each
// top-level call brings its own handler, so two parses never share state.
class XMLParseHandler {
public:
    virtual void startElement(XMLNode& node) = 0;
    virtual void endElement(XMLNode& node) = 0;
    // `reader` is the transient node that read the word; its parent is the element holding it.
    // The run is valid while the tree lives.
    virtual void text(XMLNode& reader, std::u16string_view run) = 0;

protected:
    ~XMLParseHandler() = default;
};

// One attribute: its name, kept once per tree, and its value as a range.
class XMLAttribute {
public:
    const OUString& getName() const { return *m_name; }
    std::u16string_view getValue() const { return {m_value, size_t(m_length)}; }

private:
    friend class XMLNode;
    const OUString* m_name;
    const sal_Unicode* m_value;
    sal_Int32 m_length;
};

class XMLNode {
public:
    struct Store;

    // The attributes of a node, ordered by name in UTF-16 code-unit order.
    struct Attributes {
        const XMLAttribute* first;
        sal_uInt32 count;
        const XMLAttribute* begin() const { return first; }
        const XMLAttribute* end() const { return first + count; }
        bool empty() const { return count == 0; }
        size_t size() const { return count; }
    };

    // The children of a node in document order.
    class ChildIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = XMLNode*;
        using difference_type = std::ptrdiff_t;
        using pointer = XMLNode* const*;
        using reference = XMLNode* const&;
        ChildIterator() = default;
        ChildIterator(XMLNode* node, XMLNode* last) : m_node(node), m_last(last) {}
        XMLNode* operator*() const { return m_node; }
        ChildIterator& operator++() {
            m_node = m_node == m_last ? nullptr : m_node->m_next;
            return *this;
        }
        bool operator==(const ChildIterator& o) const { return m_node == o.m_node; }
        bool operator!=(const ChildIterator& o) const { return m_node != o.m_node; }

    private:
        XMLNode* m_node = nullptr;
        XMLNode* m_last = nullptr;
    };
    struct Children {
        XMLNode* last;
        ChildIterator begin() const { return last ? ChildIterator(last->m_next, last) : ChildIterator(); }
        ChildIterator end() const { return ChildIterator(); }
        bool empty() const { return last == nullptr; }
        size_t size() const { return size_t(std::distance(begin(), end())); }
    };

    // Deeper nesting than this is refused: a template or an imported file never needs it,
    // and it bounds the recursion of every tree walk.
    static constexpr sal_Int32 kMaxDepth = 256;

    XMLNode();
    // With a parent the node uses the parent's tree (it is not appended to it); without one
    // it is a root with a tree of its own.
    XMLNode(const OUString& name, XMLNode* parent);
    virtual ~XMLNode();
    XMLNode(const XMLNode&) = delete;
    XMLNode& operator=(const XMLNode&) = delete;

    const OUString& getName() const { return *namePointer(); }
    void setName(const OUString& name);
    XMLNode* getParent() const { return m_parent; }
    Attributes getAttributes() const { return {isText() ? nullptr : m_attributes, attributeCount()}; }
    Children getChildren() const { return {isText() ? nullptr : m_lastChild}; }
    XMLNode* getFirstChild() const { return hasChildren() ? m_lastChild->m_next : nullptr; }
    XMLNode* getLastChild() const { return isText() ? nullptr : m_lastChild; }
    bool hasAttributes() const { return attributeCount() != 0; }
    bool hasChildren() const { return !isText() && m_lastChild != nullptr; }
    bool isEmpty() const { return m_name & kEmptyFlag; }
    bool isSpecial() const { return m_name & kSpecialFlag; }
    void setEmpty(bool b) { setFlag(kEmptyFlag, b); }
    void setSpecial(bool b) { setFlag(kSpecialFlag, b); }
    virtual bool isTextNode() const { return false; }

    // The i-th child; an index out of range gives the node itself.
    XMLNode* getChild(sal_Int32 i);
    // New last children, kept in this node's tree.
    XMLNode* appendElement(const OUString& name);
    XMLNode* appendText(const OUString& text);
    XMLNode* appendText(std::u16string_view text);
    void setAttribute(const OUString& name, const OUString& value);
    void setAttribute(const OUString& name, std::u16string_view value);
    // Reading a missing attribute adds it with an empty value (it is not serialised).
    OUString getAttribute(const OUString& name);
    // The value, or nothing, without adding anything.
    std::optional<std::u16string_view> peekAttribute(std::u16string_view name) const;
    void clear();
    sal_Int32 countChildrenNamed(const OUString& name) const;
    bool isRoot() const { return m_parent == nullptr; }
    XMLNode* getRoot();
    // The last child's text: the text itself for a word, the serialisation of an element
    // without children, empty otherwise.
    OUString getText() const;

    XMLNode* findByPath(const OUString& path);
    XMLNode* findByName(const OUString& name, sal_Int32 index);
    // The first direct child of that name.
    XMLNode* firstChildNamed(const OUString& name) const;

    // Reads one item at `position` into this node. False only when the item is the end tag
    // of this node's parent. Throws XMLParseError.
    bool parse(const OUString& text, sal_Int32& position, bool clear, XMLParseHandler* handler = nullptr);

    OUString serialize() const;
    virtual void serializeInto(rtl::OUStringBuffer& out) const;

protected:
    struct InStore {};  // a node made inside a tree's store
    XMLNode(InStore, const OUString* name, XMLNode* parent) : m_name(std::uintptr_t(name)), m_parent(parent) {}
    Store& treeStore();
    void link(XMLNode* child);

    // The name, with three flags in its low bits (a name is a string object, aligned to 8):
    // nodes are many, and every word of a document is one.
    static constexpr std::uintptr_t kTextFlag = 1, kEmptyFlag = 2, kSpecialFlag = 4, kFlags = 7;
    std::uintptr_t m_name;
    const OUString* namePointer() const { return reinterpret_cast<const OUString*>(m_name & ~kFlags); }
    void setNamePointer(const OUString* name) { m_name = std::uintptr_t(name) | (m_name & kFlags); }
    void setFlag(std::uintptr_t flag, bool on) { m_name = on ? m_name | flag : m_name & ~flag; }
    bool isText() const { return m_name & kTextFlag; }
    sal_uInt32 attributeCount() const {
        return isText() || !m_attributes ? 0 : sal_uInt32(reinterpret_cast<const std::size_t*>(m_attributes)[-1]);
    }

private:
    struct Input;
    bool parseAt(Input& in, sal_Int32& position, bool clear, XMLParseHandler* handler, sal_Int32 depth);
    bool parseTag(Input& in, sal_Int32& position);
    bool parseAttributes(Input& in, sal_Int32& position);
    void storeAttributes(Input& in);
    XMLNode* findRelative(const OUString& path, sal_Int32 from);
    const XMLAttribute* findAttribute(std::u16string_view name) const;
    void putAttribute(const OUString* name, std::u16string_view value);

    XMLNode* m_parent;
    // A node in a tree is linked to its next sibling; a root has none and keeps its store.
    union {
        XMLNode* m_next = nullptr;
        Store* m_store;
    };

protected:
    // An element's children and attributes, or a text node's text: a text has neither, and
    // a document holds many words. The children form a ring through their next links (the
    // last points back to the first), so one link per node gives both ends. The attributes
    // are an array in the store with their count just before it.
    union {
        XMLNode* m_lastChild = nullptr;
        const sal_Unicode* m_text;
    };
    union {
        XMLAttribute* m_attributes = nullptr;
        std::size_t m_textLength;
    };
};

class XMLTextNode : public XMLNode {
public:
    XMLTextNode(const OUString& text, XMLNode* parent);
    std::u16string_view getTextView() const { return {m_text, m_textLength}; }
    OUString getTextValue() const { return OUString(m_text, sal_Int32(m_textLength)); }
    void setText(const OUString& text);
    bool isTextNode() const override { return true; }
    void serializeInto(rtl::OUStringBuffer& out) const override;

private:
    friend class XMLNode;
    XMLTextNode(InStore, std::u16string_view text, XMLNode* parent);
};

// Character classes: blanks " \t\n\r", and delimiters, the blanks and "<>=/".
inline bool isBlank(sal_Unicode c) { return c <= ' ' && (c == ' ' || c == '\t' || c == '\n' || c == '\r'); }
inline bool isDelimiter(sal_Unicode c) {
    // Bit i of the mask stands for the code unit i below 64; "<", "=" and ">" are 60 to 62.
    constexpr sal_uInt64 mask = (sal_uInt64(1) << ' ') | (sal_uInt64(1) << '\t') | (sal_uInt64(1) << '\n') |
                                (sal_uInt64(1) << '\r') | (sal_uInt64(1) << '<') | (sal_uInt64(1) << '=') |
                                (sal_uInt64(1) << '>') | (sal_uInt64(1) << '/');
    return c < 64 && ((mask >> c) & 1);
}

// Helpers over a text and a position.
sal_Int32 skipBlanks(const OUString& text, sal_Int32& position, sal_Int32 end);
sal_Int32 findDelimiter(const OUString& text, sal_Int32& position, sal_Int32 end);
bool startsWithXmlDeclaration(const OUString& text);

// Markup-significant characters in values we write.
void appendEscaped(rtl::OUStringBuffer& out, std::u16string_view s, bool attribute);

// Reads a decimal number (leading digits with an optional sign, 0 when there are none) that
// saturates at the sal_Int32 range instead of overflowing.
sal_Int32 parseDecimal(std::u16string_view s);

}  // namespace xmlexchange
