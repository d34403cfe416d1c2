// The component's own small XML reader and writer over UTF-16 text: elements with
// double-quoted attributes, text split into words, and "<!...>" / "<?...>" items kept
// verbatim. No DTD, no external entities: nothing in the input can make us fetch or expand
// anything beyond the five predefined entities and numeric character references.
#pragma once

#include <memory>
#include <vector>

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
    virtual void text(XMLNode& reader, const OUString& run) = 0;

protected:
    ~XMLParseHandler() = default;
};

// Attributes ordered by name in UTF-16 code-unit order, in one array: elements have few.
class XMLAttributes {
public:
    using value_type = std::pair<OUString, OUString>;
    std::vector<value_type>::const_iterator begin() const { return m_items.begin(); }
    std::vector<value_type>::const_iterator end() const { return m_items.end(); }
    bool empty() const { return m_items.empty(); }
    size_t size() const { return m_items.size(); }
    void clear() { m_items.clear(); }
    const OUString* find(const OUString& name) const;
    // The value of that name, added empty in its place when missing.
    OUString& operator[](const OUString& name);

private:
    std::vector<value_type> m_items;
};

class XMLNode {
public:
    using Attributes = XMLAttributes;
    using Children = std::vector<std::unique_ptr<XMLNode>>;

    // Deeper nesting than this is refused: a template or an imported file never needs it,
    // and it bounds the recursion of every tree walk.
    static constexpr sal_Int32 kMaxDepth = 256;

    XMLNode() = default;
    XMLNode(const OUString& name, XMLNode* parent) : m_name(name), m_parent(parent) {}
    virtual ~XMLNode() = default;
    XMLNode(const XMLNode&) = delete;
    XMLNode& operator=(const XMLNode&) = delete;

    const OUString& getName() const { return m_name; }
    void setName(const OUString& name) { m_name = name; }
    XMLNode* getParent() const { return m_parent; }
    const Attributes& getAttributes() const { return m_attributes; }
    const Children& getChildren() const { return m_children; }
    bool hasAttributes() const { return !m_attributes.empty(); }
    bool hasChildren() const { return !m_children.empty(); }
    bool isEmpty() const { return m_isEmpty; }
    bool isSpecial() const { return m_isSpecial; }
    void setEmpty(bool b) { m_isEmpty = b; }
    void setSpecial(bool b) { m_isSpecial = b; }
    virtual bool isTextNode() const { return false; }

    // The i-th child; an index out of range gives the node itself.
    XMLNode* getChild(sal_Int32 i);
    XMLNode* appendChild(std::unique_ptr<XMLNode> child);
    void setAttribute(const OUString& name, const OUString& value);
    // Reading a missing attribute adds it with an empty value (it is not serialised).
    OUString getAttribute(const OUString& name);
    // The value, or null, without adding anything.
    const OUString* peekAttribute(const OUString& name) const;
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
    bool parse(const OUString& text, sal_Int32& position, bool clear,
               XMLParseHandler* handler = nullptr);

    OUString serialize() const;
    virtual void serializeInto(rtl::OUStringBuffer& out) const;

protected:
    OUString m_name;

private:
    struct Input;
    bool parseAt(const Input& in, sal_Int32& position, bool clear, XMLParseHandler* handler,
                 sal_Int32 depth);
    bool parseTag(const Input& in, sal_Int32& position);
    XMLNode* findRelative(const OUString& path, sal_Int32 from);

    XMLNode* m_parent = nullptr;
    Attributes m_attributes;
    Children m_children;
    bool m_isEmpty = false;
    bool m_isSpecial = false;
};

class XMLTextNode : public XMLNode {
public:
    XMLTextNode(const OUString& text, XMLNode* parent);
    const OUString& getTextValue() const { return m_text; }
    void setText(const OUString& text) { m_text = text; }
    bool isTextNode() const override { return true; }
    void serializeInto(rtl::OUStringBuffer& out) const override;

private:
    OUString m_text;
};

// Helpers over a text and a position.
bool isBlank(sal_Unicode c);
bool isDelimiter(sal_Unicode c);
sal_Int32 skipBlanks(const OUString& text, sal_Int32& position, sal_Int32 end);
sal_Int32 findDelimiter(const OUString& text, sal_Int32& position, sal_Int32 end);
bool startsWithXmlDeclaration(const OUString& text);

// Markup-significant characters in values we write, and their decoding on read.
void appendEscaped(rtl::OUStringBuffer& out, const OUString& s, bool attribute);
OUString decodeReferences(const sal_Unicode* s, sal_Int32 len);

// Reads a decimal number (leading digits with an optional sign, 0 when there are none) that
// saturates at the sal_Int32 range instead of overflowing.
sal_Int32 parseDecimal(const OUString& s);

}  // namespace xmlexchange
