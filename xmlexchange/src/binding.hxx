// Binding the mapping template to a document: placeholders that name a table cell
// ("!Table(t1)(row,col)") or the body paragraphs ("!NoTable"), resolved and written through
// the office's text interfaces, and the two parse handlers that copy a template with its
// placeholders filled in (export) or walk it through an imported tree (import).
//
// One DocumentBinding serves one top-level call on one document: it holds the document
// chain, the table order and the tables themselves for that call only, so calls on other
// documents, or later calls on this one, never see a stale order. Each table is fetched once
// per call; a reference then costs only its cell.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "dez/ada/vivu/frame/XFrame.hxx"
#include "dez/ada/vivu/text/XText.hxx"
#include "xmlnode.hxx"

namespace xmlexchange {

namespace uno = ::dez::ada::vivu::uno;

// The document could not be reached: -1 no frame, controller or model (-2, -3 are the
// description's own codes).
struct DocumentAccessError {
    sal_Int32 code;
};

// The column letters (A-Z, a-z, then two letters ...) and the row: every column has a name
// of its own; a column below 1 has no letters.
OUString makeCellName(sal_Int32 row, sal_Int32 column);

bool isTableReference(std::u16string_view text);  // "!Table" at index 0 or 1
inline bool beginsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
inline bool beginsWith(const OUString& text, std::u16string_view prefix) { return beginsWith(text.view(), prefix); }

class DocumentBinding {
public:
    // `pendingSecrecyLevel` is the caller's: it lives as long as the service instance.
    DocumentBinding(uno::Reference<::dez::ada::vivu::frame::XFrame> frame, OUString& pendingSecrecyLevel);

    // A text that is no reference resolves to itself and writes nothing.
    OUString resolveTableReference(std::u16string_view text);
    void writeTableReference(std::u16string_view text, const OUString& value);
    // Orders the tables by their vertical position again.
    void sortTablesByPosition();
    const std::vector<OUString>& tableOrder();

    sal_Int32 countBodyParagraphs();
    OUString getBodyParagraph(sal_Int32 n);
    void setBodyParagraph(const OUString& text, sal_Int32 n);
    // One 自然段 element with the paragraph's text per body paragraph, appended to `into`.
    void exportBodyParagraphs(XMLNode& into);
    // Replaces the body above the second-to-last table by the texts of `from`'s children.
    void importBodyParagraphs(const XMLNode& from);

    OUString splitCombinedText(const XMLNode& node, const OUString& text);
    OUString joinCombinedText(const XMLNode& node, const OUString& value);

private:
    uno::Reference<::dez::ada::vivu::frame::XModel> model();
    uno::Reference<::dez::ada::vivu::container::XNameAccess> tables();
    // The table at `index` of the order, fetched on first use; null when it is not there.
    uno::Reference<::dez::ada::vivu::text::XTextTable> orderedTable(size_t index);
    uno::Reference<::dez::ada::vivu::text::XTextRange> cellRange(std::u16string_view text);
    uno::Reference<::dez::ada::vivu::text::XTextViewCursor> viewCursor();
    uno::Reference<::dez::ada::vivu::text::XParagraphCursor> paragraphWalk(uno::Reference<::dez::ada::vivu::text::XText>* text);

    uno::Reference<::dez::ada::vivu::frame::XFrame> m_frame;
    uno::Reference<::dez::ada::vivu::frame::XController> m_controller;
    uno::Reference<::dez::ada::vivu::frame::XModel> m_model;
    OUString& m_pendingSecrecyLevel;
    uno::Reference<::dez::ada::vivu::container::XNameAccess> m_tables;
    bool m_haveTables = false;
    std::vector<OUString> m_order;
    std::vector<uno::Reference<::dez::ada::vivu::text::XTextTable>> m_orderedTables;
    std::vector<bool> m_fetched;
    bool m_ordered = false;
};

// Export: builds below `output` a copy of the template with every placeholder resolved.
class ExportHandler final : public XMLParseHandler {
public:
    ExportHandler(DocumentBinding& binding, XMLNode& output) : m_binding(binding), m_current(&output) {}
    void startElement(XMLNode& node) override;
    void endElement(XMLNode& node) override;
    void text(XMLNode& reader, std::u16string_view run) override;

private:
    DocumentBinding& m_binding;
    XMLNode* m_current;
};

// Import: follows the template through the imported tree. The template's root stands for
// the imported root whatever their names; below it, the n-th template element of a name
// stands for the n-th imported element of that name under the same parent, and a template
// element the import lacks is skipped with everything inside it, so nothing is written from
// the wrong place.
class ImportHandler final : public XMLParseHandler {
public:
    ImportHandler(DocumentBinding& binding, XMLNode& imported) : m_binding(binding), m_root(&imported) {}
    void startElement(XMLNode& node) override;
    void endElement(XMLNode& node) override;
    void text(XMLNode& reader, std::u16string_view run) override;

private:
    // An imported element the walk has entered, with its children by name and how many
    // template elements of each name have been met below it so far.
    struct Level {
        XMLNode* node;
        std::unordered_map<std::u16string_view, std::pair<std::vector<XMLNode*>, size_t>> byName;
        explicit Level(XMLNode* n);
    };
    void enter(XMLNode* node);

    DocumentBinding& m_binding;
    XMLNode* m_root;
    XMLNode* m_current = nullptr;
    std::vector<Level> m_levels;
    sal_Int32 m_skipDepth = 0;
};

}  // namespace xmlexchange
