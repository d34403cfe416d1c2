/*
 * Implements the exchange service over a template kept in the document's description. initialize
 * reads and parses that text and stores it with the frame under the mutex; later calls copy this
 * state in a snapshot and work on the document with the mutex released. Whole exports and imports
 * parse the template again with a handler, while the path methods look up a node in the stored
 * tree and bind just that one. The pending secrecy level is the state that passes from one write
 * to the next. The field methods need no template: they search the document's text fields for a
 * pair of markers.
 */
#include "gb6helper.hxx"

#include <exception>

#include "binding.hxx"
#include "dez/ada/vivu/document/XDocumentInfoSupplier.hxx"
#include "dez/ada/vivu/text/XText.hxx"
#include "fileio.hxx"
#include "textcodec.hxx"

namespace xmlexchange {

namespace text = ::dez::ada::vivu::text;
namespace frame = ::dez::ada::vivu::frame;
namespace beans = ::dez::ada::vivu::beans;
using uno::Reference;
using uno::Sequence;
using uno::UNO_QUERY;

namespace {

const char16_t kServiceName[] = u"Tollaby.XML.GB6Helper";
const char16_t kNoTable[] = u"!NoTable";
const char16_t kBodyElement[] = u"正文";

// Look-up of a template node: a path with "/" by path, a plain name as the index-th node of
// that name. The template root itself is never found.
XMLNode* lookup(const std::shared_ptr<const XMLNode>& tree, const OUString& path, sal_Int32 index) {
    if (!tree) return nullptr;
    auto* root = const_cast<XMLNode*>(tree.get());  // the look-ups only read
    return path.indexOf(u'/') >= 0 ? root->findByPath(path) : root->findByName(path, index);
}

// Without a slash lastIndexOf gives -1, so the copy starts at 0 and returns the whole name;
// "a/b/c" gives "c".
OUString lastSegment(const OUString& path) { return path.copy(path.lastIndexOf(u'/') + 1); }

Sequence<OUString> toSequence(const std::vector<OUString>& v) {
    Sequence<OUString> out(sal_Int32(v.size()));
    for (size_t i = 0; i < v.size(); ++i) out[sal_Int32(i)] = v[i];
    return out;
}

// Parses the optional declaration and then one item of `text`, without a handler.
void parseTemplate(const OUString& text, XMLNode& declaration, XMLNode& root) {
    sal_Int32 pos = 0;
    // Both parses share `pos`: the declaration moves it forward and the root is read from there.
    if (startsWithXmlDeclaration(text)) declaration.parse(text, pos, true);
    root.parse(text, pos, true);
}

// Notes whether the parse read the end of its top element (or found it empty).
struct RootClosed final : XMLParseHandler {
    explicit RootClosed(const XMLNode& r) : root(&r) {}
    void startElement(XMLNode&) override {}
    // End calls come for inner elements too, so the node's address is compared; a text cut off
    // inside the root never sets the flag.
    void endElement(XMLNode& node) override { seen = seen || &node == root; }
    void text(XMLNode&, std::u16string_view) override {}
    const XMLNode* root;
    bool seen = false;
};

// Gives the index at which the item after the declaration is to be read, or 0 when there is no
// declaration.
sal_Int32 skipDeclaration(const OUString& text) {
    sal_Int32 pos = 0;
    if (startsWithXmlDeclaration(text)) {
        XMLNode scratch;
        scratch.parse(text, pos, true);
    }
    return pos;
}

}  // namespace

// Starts with empty trees, so a look-up before initialize finds no node instead of meeting a null
// tree.
GB6Helper::GB6Helper()
    : m_declarationTree(std::make_shared<XMLNode>()), m_templateTree(std::make_shared<XMLNode>()) {}

GB6Helper::~GB6Helper() = default;

OUString GB6Helper::getImplementationName_static() { return OUString(u"Tollaby.Implementations.XML.GB6Helper"); }

Sequence<OUString> GB6Helper::getSupportedServiceNames_static() { return {OUString(kServiceName)}; }

// Runs a method's body and lets nothing but office exceptions out, since a caller across the
// interface knows no others. The result type is that of the body, so methods with and without a
// result share it. Nested use is fine: importFromFile calls importFromString, and the inner
// exception passes the outer wrapper through the first clause unchanged.
template <class F>
auto GB6Helper::guarded(F&& f) -> decltype(f()) {
    // The context reference is made only on the way out: a call on an object that nobody
    // holds yet must not release it.
    auto self = [this] { return Reference<uno::XInterface>(static_cast<Tollaby::XML::XGB6Exchange*>(this)); };
    try {
        return f();
    } catch (const uno::Exception&) {
        throw;  // the office's own errors reach the caller as they are
    } catch (const DocumentAccessError& e) {
        throw uno::RuntimeException(OUString(u"document access error ") + OUString::number(e.code), self());
    } catch (const XMLParseError& e) {
        throw uno::RuntimeException(e.position < 0 ? OUString(u"XML parse error -1")
                                                   : OUString(u"XML parse error at position ") + OUString::number(e.position),
                                    self());
    } catch (const std::exception& e) {
        throw uno::RuntimeException(OUString::fromUtf8(e.what()), self());
    } catch (...) {
        throw uno::RuntimeException(OUString(u"internal error"), self());
    }
}

GB6Helper::Snapshot GB6Helper::snapshot() {
    // Held only for the copy. The shared pointer keeps this template tree alive for the caller
    // even if initialize installs another one meanwhile.
    std::lock_guard<std::mutex> lock(m_mutex);
    return Snapshot{m_frame, m_description, m_templateTree};
}

OUString GB6Helper::getImplementationName() {
    return guarded([] { return OUString(u"Tollaby.Implementation.XML.GB6Helper"); });
}

sal_Bool GB6Helper::supportsService(const OUString& name) {
    return guarded([&]() -> sal_Bool { return name == OUString(kServiceName); });
}

Sequence<OUString> GB6Helper::getSupportedServiceNames() {
    return guarded([] { return getSupportedServiceNames_static(); });
}

// Follows the chain from frame to document information, and the code tells where it broke: -1
// without a frame, -2 without a controller or model, -3 without document information.
OUString GB6Helper::readDescription(const Reference<frame::XFrame>& f, const OUString& earlier) {
    if (!f.is()) throw DocumentAccessError{-1};
    Reference<frame::XController> controller = f->getController();
    Reference<frame::XModel> model = controller.is() ? controller->getModel() : Reference<frame::XModel>();
    if (!model.is()) throw DocumentAccessError{-2};
    Reference<::dez::ada::vivu::document::XDocumentInfoSupplier> supplier(model, UNO_QUERY);
    if (!supplier.is()) throw DocumentAccessError{-3};
    Reference<beans::XPropertySet> info(supplier->getDocumentInfo(), UNO_QUERY);
    if (!info.is()) throw DocumentAccessError{-3};
    OUString description = earlier;
    info->getPropertyValue(OUString(u"Description")) >>= description;  // not a string: keep the earlier text
    return description;
}

void GB6Helper::initialize(const Sequence<uno::Any>& arguments) {
    guarded([&] {
        // A call without arguments keeps the frame and template of an earlier one.
        if (!arguments.hasElements()) return;
        Reference<frame::XFrame> f;
        arguments[0] >>= f;  // anything else leaves the instance without a document
        OUString earlier;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Stored before the description is read. If reading throws, the instance has the new
            // frame and an empty pending level, but still the earlier description and trees.
            m_frame = f;
            m_pendingSecrecyLevel = OUString();
            earlier = m_description;
        }
        OUString description = readDescription(f, earlier);
        // Parsed into new trees, because snapshots may still be reading the old ones without the
        // lock.
        auto declaration = std::make_shared<XMLNode>();
        auto root = std::make_shared<XMLNode>();
        // Text and trees are replaced under one lock, so a snapshot cannot pair one description
        // with the tree of another.
        auto store = [&] {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_description = description;
            m_declarationTree = declaration;
            m_templateTree = root;
        };
        try {
            parseTemplate(description, *declaration, *root);
        } catch (...) {
            store();  // what was read before the error stays, as with any failed parse
            throw;
        }
        store();
    });
}

OUString GB6Helper::exportText(const Snapshot& s) {
    OUString pending;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        pending = m_pendingSecrecyLevel;
    }
    // The binding refers to this local copy. An export splits values and joins none, so the copy
    // is not written back.
    DocumentBinding binding(s.frame, pending);
    // `walk` only receives the parsed template. `output` is a holder: the handler puts the copied
    // root below it, and that first child is what gets serialized.
    XMLNode walk(OUString(u"root"), nullptr), output(OUString(u"content"), nullptr);
    sal_Int32 pos = skipDeclaration(s.description);
    ExportHandler handler(binding, output);
    walk.parse(s.description, pos, true, &handler);
    return output.getChild(0)->serialize();
}

OUString GB6Helper::exportToString() {
    return guarded([&] { return exportText(snapshot()); });
}

sal_Bool GB6Helper::exportToFile(const OUString& path, sal_Int32 type) {
    return guarded([&]() -> sal_Bool {
        // One value supplies both the label in the declaration and the encoder, so the two agree.
        FileEncoding enc = encodingForType(type);
        // The whole text first: a failing export must not touch the file.
        OUString text = OUString::createFromAscii("<?xml version=\"1.0\" ") +
                        OUString::createFromAscii("encoding=\"") + OUString::createFromAscii(encodingLabel(enc)) +
                        OUString::createFromAscii("\" ?>") + exportText(snapshot());
        // A failed write comes back as false, while a failed export throws before this point.
        return replaceFile(path, encodeText(text, enc).view());
    });
}

sal_Bool GB6Helper::importFromString(const OUString& xml) {
    return guarded([&]() -> sal_Bool {
        // One snapshot serves both the check and the walk, so the template that was checked is the
        // one that gets applied.
        Snapshot s = snapshot();
        // Both texts are read before anything is written, so a broken template or file
        // leaves the document as it was.
        sal_Int32 templatePos = skipDeclaration(s.description);
        {
            XMLNode check;
            // Parsing moves its position, so the check works on a copy and leaves templatePos at
            // the root for the walk below.
            sal_Int32 p = templatePos;
            check.parse(s.description, p, true);
        }
        XMLNode imported(OUString(u"content"), nullptr);
        // The root is the first element: a declaration, comments or a DOCTYPE before it are
        // passed over, or the walk would take a comment for the root and empty its cells.
        sal_Int32 xmlPos = 0;
        for (;;) {
            sal_Int32 p = xmlPos;
            while (p < xml.getLength() && isBlank(xml[p])) ++p;
            // Two characters are read, hence the test on p + 1. In a text such as "<?xml ...?><!--
            // note --><doc>" the loop takes two items and stops at "<d", with xmlPos just after
            // the comment.
            if (p + 1 >= xml.getLength() || xml[p] != '<' || (xml[p + 1] != '!' && xml[p + 1] != '?')) break;
            XMLNode item;
            item.parse(xml, p, true);
            // An item that does not move the position forward would keep the loop running for
            // ever.
            if (item.getName().isEmpty() || p <= xmlPos) break;  // "<!" without ">": nothing more to read
            xmlPos = p;
        }
        // An import needs the whole document: a text that ends before its root element closes
        // (a file cut off anywhere) is refused with the document as it was.
        RootClosed closed(imported);
        imported.parse(xml, xmlPos, true, &closed);
        // No document access has happened yet, so returning false here changes nothing.
        if (!closed.seen || imported.getName().isEmpty() || imported.isSpecial()) return false;

        OUString pending;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Worked on as a copy, so that the mutex is not held while the document is being
            // written.
            pending = m_pendingSecrecyLevel;
        }
        DocumentBinding binding(s.frame, pending);
        ImportHandler handler(binding, imported);
        XMLNode walk(OUString(u"root"), nullptr);
        try {
            // The template drives the walk and the handler looks up the matching imported element,
            // so imported elements that the template does not name are ignored.
            walk.parse(s.description, templatePos, true, &handler);
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Cells written before the error stay written, so the level that was joined along with
            // them is kept too.
            m_pendingSecrecyLevel = pending;
            throw;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pendingSecrecyLevel = pending;
        return true;
    });
}

sal_Bool GB6Helper::importFromFile(const OUString& path, sal_Int32 type) {
    return guarded([&]() -> sal_Bool {
        std::string bytes;
        // An unreadable file gives false, as does a text that importFromString refuses; errors in
        // the template or the document still arrive as exceptions.
        if (!readWholeFile(path, bytes)) return false;
        std::optional<OUString> text = decodeText(bytes, encodingForType(type));
        if (!text) return false;  // bytes that are not the chosen encoding: nothing is imported
        return importFromString(*text);
    });
}

// The path interface reads the instance's template; the document is reached per call.
Sequence<OUString> GB6Helper::getChildNames(const OUString& path, sal_Int32 index, Sequence<OUString>& names) {
    return guarded([&]() -> Sequence<OUString> {
        Snapshot s = snapshot();
        XMLNode* node = lookup(s.templateTree, path, index);
        // The result is empty here, but the caller's `names` keeps what it held; the other path
        // methods also leave their output alone when no node is found.
        if (!node) return {};
        std::vector<OUString> out;
        for (XMLNode* c : node->getChildren()) out.push_back(c->getName());
        // The list goes out twice, through the parameter and as the result.
        names = toSequence(out);
        return names;
    });
}

sal_Int32 GB6Helper::countChildren(const OUString& path, const OUString& name, sal_Int32& count) {
    return guarded([&]() -> sal_Int32 {
        Snapshot s = snapshot();
        XMLNode* node = lookup(s.templateTree, path, 0);
        if (!node) return 0;
        sal_Int32 n;
        // For a path that ends in the body element `name` plays no part: a "!NoTable" body counts
        // the document's paragraphs, and a body with other text counts as 1.
        if (lastSegment(path) == OUString(kBodyElement)) {
            if (beginsWith(node->getText(), kNoTable)) {
                // Counting joins no texts; the string is there because the binding needs one to
                // refer to.
                OUString pending;
                n = DocumentBinding(s.frame, pending).countBodyParagraphs();
            } else {
                n = 1;
            }
        } else {
            n = node->countChildrenNamed(name);
        }
        count = n;
        return n;
    });
}

OUString GB6Helper::getBodyParagraph(const OUString& path, sal_Int32 index, OUString& text) {
    return guarded([&]() -> OUString {
        Snapshot s = snapshot();
        XMLNode* node = lookup(s.templateTree, path, index);
        // A missing node hands the caller's text back unchanged, whereas a node without the
        // "!NoTable" text sets it to an empty string.
        if (!node) return text;
        OUString result;
        if (beginsWith(node->getText(), kNoTable)) {
            OUString pending;
            result = DocumentBinding(s.frame, pending).getBodyParagraph(index);
        }
        text = result;
        return result;
    });
}

void GB6Helper::setBodyParagraph(const OUString& path, sal_Int32 index, const OUString& text) {
    guarded([&] {
        Snapshot s = snapshot();
        XMLNode* node = lookup(s.templateTree, path, index);
        // Without the placeholder the node does not stand for the document's body, so nothing is
        // written.
        if (!node || !beginsWith(node->getText(), kNoTable)) return;
        OUString pending;
        DocumentBinding(s.frame, pending).setBodyParagraph(text, index);
    });
}

Sequence<OUString> GB6Helper::getBodyParagraphs(const OUString& path, Sequence<OUString>& texts) {
    return guarded([&]() -> Sequence<OUString> {
        Snapshot s = snapshot();
        XMLNode* node = lookup(s.templateTree, path, 0);
        if (!node || !beginsWith(node->getText(), kNoTable)) return {};
        // A throwaway element collects the paragraphs as children, so this method shares the
        // export's walk; only their texts are kept below.
        XMLNode local(lastSegment(path), nullptr);
        OUString pending;
        DocumentBinding(s.frame, pending).exportBodyParagraphs(local);
        std::vector<OUString> out;
        for (XMLNode* c : local.getChildren()) out.push_back(c->getText());
        texts = toSequence(out);
        return texts;
    });
}

void GB6Helper::setBodyParagraphs(const OUString& path, const Sequence<OUString>& texts) {
    guarded([&] {
        Snapshot s = snapshot();
        XMLNode* node = lookup(s.templateTree, path, 0);
        if (!node || !beginsWith(node->getText(), kNoTable)) return;
        XMLNode local(lastSegment(path), nullptr);
        const OUString temp(u"temp");
        // The element name never reaches the document, because importBodyParagraphs reads just the
        // children's texts.
        for (const OUString& t : texts) local.appendElement(temp)->appendText(t);
        OUString pending;
        DocumentBinding binding(s.frame, pending);
        binding.sortTablesByPosition();
        // An empty sequence clears the text above the second-to-last table. A document with fewer
        // than two tables is left unchanged.
        binding.importBodyParagraphs(local);
    });
}

OUString GB6Helper::getNodeText(const OUString& path, OUString& text) {
    return guarded([&]() -> OUString {
        Snapshot s = snapshot();
        XMLNode* node = lookup(s.templateTree, path, 0);
        if (!node) return text;
        OUString pending;
        DocumentBinding binding(s.frame, pending);
        // The node's name chooses the part: for a shared cell holding "A★B" a secrecy period node
        // returns "B". Literal text in the template takes the same path, since it resolves to
        // itself.
        text = binding.splitCombinedText(*node, binding.resolveTableReference(node->getText().view()));
        return text;
    });
}

void GB6Helper::setNodeText(const OUString& path, const OUString& text) {
    guarded([&] {
        Snapshot s = snapshot();
        XMLNode* node = lookup(s.templateTree, path, 0);
        if (!node) return;
        OUString pending;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            pending = m_pendingSecrecyLevel;
        }
        DocumentBinding binding(s.frame, pending);
        // Joining may replace `pending`, so the copy is stored again below before the cell is
        // written. Setting the level to "A" in one call and the period to "B" in the next thus
        // writes "A★B".
        OUString value = binding.joinCombinedText(*node, text);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pendingSecrecyLevel = pending;
        }
        // Only a table reference leads to a write; with literal text in the node the call changes
        // neither document nor template.
        binding.writeTableReference(node->getText().view(), value);
    });
}

Sequence<OUString> GB6Helper::getAttributeNames(const OUString& path, Sequence<OUString>& names) {
    return guarded([&]() -> Sequence<OUString> {
        Snapshot s = snapshot();
        XMLNode* node = lookup(s.templateTree, path, 0);
        if (!node) return {};
        std::vector<OUString> out;
        for (const XMLAttribute& a : node->getAttributes()) out.push_back(a.getName());
        names = toSequence(out);
        return names;
    });
}

OUString GB6Helper::getIndexedAttributeValue(const OUString& path, sal_Int32 index, const OUString& name, OUString& value) {
    return guarded([&]() -> OUString {
        Snapshot s = snapshot();
        XMLNode* node = lookup(s.templateTree, path, index);
        auto v = node ? node->peekAttribute(name.view()) : std::nullopt;  // reading adds nothing
        // A missing node and a missing attribute are treated alike: the caller's value is returned
        // as it came.
        if (!v) return value;
        OUString pending;
        // The placeholder has to start at index 0 here, which is stricter than isTableReference.
        // Any other value is returned as the template has it.
        value = beginsWith(*v, u"!Table") ? DocumentBinding(s.frame, pending).resolveTableReference(*v) : OUString(*v);
        return value;
    });
}

void GB6Helper::setIndexedAttributeValue(const OUString& path, sal_Int32 index, const OUString& name, const OUString& value) {
    guarded([&] {
        Snapshot s = snapshot();
        XMLNode* node = lookup(s.templateTree, path, index);
        auto v = node ? node->peekAttribute(name.view()) : std::nullopt;
        // A literal attribute belongs to the template, which this interface does not change, so
        // the call ends without effect.
        if (!v || !beginsWith(*v, u"!Table")) return;
        OUString pending;
        DocumentBinding(s.frame, pending).writeTableReference(*v, value);
    });
}

OUString GB6Helper::getAttributeValue(const OUString& path, const OUString& name, OUString& value) {
    // Index 0 takes the first node of a plain name; for a path with slashes the index is not used.
    return getIndexedAttributeValue(path, 0, name, value);
}

void GB6Helper::setAttributeValue(const OUString& path, const OUString& name, const OUString& value) {
    setIndexedAttributeValue(path, 0, name, value);
}

namespace {

// The marker search of the field region methods, on the instance's own document.
struct FieldSearch {
    OUString failure;  // set when the search could not start
    Reference<::dez::ada::vivu::container::XEnumeration> fields;

    // Records a missing frame or model as text instead of throwing, because getFieldText hands
    // that text to its caller as the result.
    FieldSearch(const Reference<frame::XFrame>& f) {
        if (!f.is()) {
            failure = OUString(u"xFrame is null");
            return;
        }
        Reference<frame::XController> controller = f->getController();
        model = controller.is() ? controller->getModel() : Reference<frame::XModel>();
        if (!model.is()) failure = OUString(u"xModel is null");
    }
    // Has to return true before next() is called, since next() uses `fields` without a null test.
    bool open() {
        Reference<text::XTextFieldsSupplier> supplier(model, UNO_QUERY);
        if (!supplier.is()) return false;
        Reference<::dez::ada::vivu::container::XEnumerationAccess> access = supplier->getTextFields();
        if (access.is()) fields = access->createEnumeration();
        return fields.is();
    }
    // The next field with properties, or false at the end.
    bool next(Reference<beans::XPropertySet>& props) {
        while (fields->hasMoreElements()) {
            Reference<text::XTextField> field(fields->nextElement(), UNO_QUERY);
            if (!field.is()) continue;
            // A field without a property set has no Content to compare and is passed over.
            props.set(field, UNO_QUERY);
            if (props.is()) return true;
        }
        return false;
    }
    Reference<frame::XModel> model;
};

struct Region {
    OUString start, end, failure;
};

Region regionOf(const OUString& address) {
    Region r;
    if (!address.startsWith(OUString(u"Fields["))) {
        r.failure = OUString(u"nothing to do");
        return r;
    }
    // The search starts at 7, the length of "Fields[". In "Fields[abc]" the bracket is at 10, so
    // three characters are copied and the markers are "abc__@*Start@" and "abc__@*End@". Text
    // after the bracket is ignored.
    sal_Int32 close = address.indexOf(u']', 7);
    if (close < 0) {
        r.failure = OUString(u"] is <7");
        return r;
    }
    OUString name = address.copy(7, close - 7);
    r.start = name + OUString(u"__@*Start@");
    r.end = name + OUString(u"__@*End@");
    return r;
}

// Walks the fields; with both markers found, hands a cursor over the region to `found`.
// Returns the running list of every field's Content when the markers were not both there.
template <class F>
OUString searchRegion(FieldSearch& search, const Region& region, F&& found, bool& done) {
    rtl::OUStringBuffer list;
    Reference<beans::XPropertySet> props, startField, endField;
    done = false;
    while (search.next(props)) {
        // Declared inside the loop, so a Content that is no string counts as empty and does not
        // repeat the previous field's text.
        OUString content;
        props->getPropertyValue(OUString(u"Content")) >>= content;
        list.append(content).appendAscii(" | ");
        // Until the pair is complete a later marker replaces an earlier one of the same kind:
        // start, start, end gives the region from the second start.
        if (content == region.start) startField = props;
        else if (content == region.end) endField = props;
        if (startField.is() && endField.is()) {
            Reference<text::XTextContent> a(startField, UNO_QUERY), b(endField, UNO_QUERY);
            if (!a.is() || !b.is()) throw uno::RuntimeException(OUString(u"a region marker has no anchor"));
            Reference<text::XTextRange> startAnchor = a->getAnchor(), endAnchor = b->getAnchor();
            // The cursor comes from the text that holds the start marker, which need not be the
            // document's body, and is then stretched to the end marker.
            Reference<text::XTextCursor> cursor = startAnchor->getText()->createTextCursorByRange(startAnchor);
            cursor->gotoRange(endAnchor, true);
            done = true;
            return found(cursor);
        }
    }
    // Two fields with the contents a and b and no complete pair give "a | b | ".
    return list.makeStringAndClear();
}

}  // namespace

OUString GB6Helper::getFieldText(const OUString& address) {
    return guarded([&]() -> OUString {
        FieldSearch search(snapshot().frame);
        if (!search.failure.isEmpty()) return search.failure;
        Region region = regionOf(address);
        if (!region.failure.isEmpty()) return region.failure;
        if (!search.open()) return OUString(u"nothing to do");
        bool done;
        // Either the region's text or, without both markers, the list of field contents is
        // returned; the result alone does not tell the two apart.
        return searchRegion(search, region, [](const Reference<text::XTextCursor>& c) { return c->getString(); }, done);
    });
}

void GB6Helper::setFieldText(const OUString& address, const OUString& value) {
    guarded([&] {
        FieldSearch search(snapshot().frame);
        Region region = regionOf(address);
        // The cases that getFieldText reports as text end quietly here, as this method returns
        // nothing.
        if (!search.failure.isEmpty() || !region.failure.isEmpty() || !search.open()) return;
        bool done;
        searchRegion(search, region, [&](const Reference<text::XTextCursor>& c) {
            c->setString(value);
            // An empty string satisfies the result type that searchRegion shares with the reading
            // call; it is dropped.
            return OUString();
        }, done);
    });
}

Sequence<OUString> GB6Helper::testFieldProperty(const OUString& key, const OUString& propertyName) {
    return guarded([&]() -> Sequence<OUString> {
        // Every early exit returns this one-element list and not an empty sequence.
        const Sequence<OUString> none{OUString(u"null")};
        FieldSearch search(snapshot().frame);
        if (!search.failure.isEmpty() || !search.open()) return none;
        Reference<beans::XPropertySet> props;
        // Looks at the first field with properties and no further; a key other than "test" ends
        // the same way as a document without fields.
        if (!search.next(props) || key != OUString(u"test")) return none;
        OUString value;
        // A property that holds no string is answered with the word "Content".
        if (!(props->getPropertyValue(propertyName) >>= value)) value = OUString(u"Content");
        return {value};
    });
}

void GB6Helper::scanTextFields() {
    guarded([&] {
        FieldSearch search(snapshot().frame);
        if (!search.failure.isEmpty() || !search.open()) return;
        Reference<beans::XPropertySet> props;
        // Advances to the first field with properties and drops it, so the document's content is
        // not changed.
        search.next(props);
    });
}

}  // namespace xmlexchange
