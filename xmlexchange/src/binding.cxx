/*
 * Resolves the template's placeholders against the document and carries values both ways. A cell
 * reference is split into table alias, row and column; the alias picks a table from an order by
 * vertical position, which is worked out on first need and then reused. Body placeholders go
 * through a paragraph cursor for reading and single writes, while an import replaces the text
 * above the second-to-last table. On export the handler builds a copy as the template is parsed;
 * on import it moves through the imported tree in step with the template and writes what it finds
 * there. Combined cells are taken apart and put together by element name.
 */
#include "binding.hxx"

namespace xmlexchange {

namespace text = ::dez::ada::vivu::text;
namespace frame = ::dez::ada::vivu::frame;
namespace container = ::dez::ada::vivu::container;
using uno::Reference;
using uno::UNO_QUERY;

namespace {

// Neither prefix is the start of the other, as they differ at the second character, so the
// handlers may test them in either order.
const char16_t kTable[] = u"!Table";
const char16_t kNoTable[] = u"!NoTable";
const char16_t kSecrecyLevel[] = u"秘密等级";
const char16_t kSecrecyPeriod[] = u"保密期限";
const char16_t kIssuer[] = u"签发人";
const char16_t kParagraph[] = u"自然段";
constexpr sal_Unicode kStar = u'★';
constexpr sal_Unicode kColon = u'：';

// Takes 0 to 51: 0 gives A, 25 gives Z, 26 gives a and 51 gives z.
sal_Unicode columnLetter(sal_Int32 d) { return d < 26 ? sal_Unicode('A' + d) : sal_Unicode('a' + d - 26); }

// The text between `open` and the first `close` after it, or empty; `after` is the index
// just past `close`, or the length when there is none.
std::u16string_view between(std::u16string_view s, sal_Unicode open, sal_Unicode close, size_t* after) {
    // With "!Table(t1)(2,3)" and round brackets, a is 6 and b is 9, so the result is "t1" and
    // `after` is 10, where the next bracket starts.
    size_t a = s.find(open);
    size_t b = a == s.npos ? s.npos : s.find(close, a + 1);
    *after = b == s.npos ? s.size() : b + 1;
    return b == s.npos ? std::u16string_view() : s.substr(a + 1, b - a - 1);
}

}  // namespace

bool isTableReference(std::u16string_view text) {
    std::u16string_view t(kTable);
    // One character may stand before the prefix, such as a quote kept with an attribute value. The
    // empty test has to come first, because substr(1) throws on an empty view.
    return beginsWith(text, t) || (!text.empty() && beginsWith(text.substr(1), t));
}

OUString makeCellName(sal_Int32 row, sal_Int32 column) {
    rtl::OUStringBuffer letters;
    sal_Unicode buf[8];
    sal_Int32 n = 0;
    // Counts in base 52 without a zero digit, which is why 1 is taken off before each division: 52
    // gives "z", 53 gives "AA" and 54 gives "AB". Letters come out last first and are reversed
    // below. The largest sal_Int32 needs six letters, so the buffer cannot fill up.
    for (sal_Int64 c = column; c > 0 && n < 8; c = (c - 1) / 52) buf[n++] = columnLetter(sal_Int32((c - 1) % 52));
    while (n > 0) letters.append(buf[--n]);
    letters.append(row);
    return letters.makeStringAndClear();
}

// The string is held by reference and has to outlive the binding; joinCombinedText writes to it.
DocumentBinding::DocumentBinding(Reference<frame::XFrame> frame, OUString& pendingSecrecyLevel)
    : m_frame(std::move(frame)), m_pendingSecrecyLevel(pendingSecrecyLevel) {}

Reference<frame::XModel> DocumentBinding::model() {
    // The controller is stored on the way to the model, so once this returns m_controller is set
    // too. After a failure m_model is still null and the next call tries again.
    if (m_model.is()) return m_model;
    if (!m_frame.is()) throw DocumentAccessError{-1};
    m_controller = m_frame->getController();
    if (!m_controller.is()) throw DocumentAccessError{-1};
    m_model = m_controller->getModel();
    if (!m_model.is()) throw DocumentAccessError{-1};
    return m_model;
}

Reference<container::XNameAccess> DocumentBinding::tables() {
    // The flag records that the document was asked, not that it had tables, so a null answer is
    // remembered as well.
    if (m_haveTables) return m_tables;
    Reference<text::XTextTablesSupplier> supplier(model(), UNO_QUERY);
    if (supplier.is()) m_tables = supplier->getTextTables();
    m_haveTables = true;
    return m_tables;
}

Reference<text::XTextTable> DocumentBinding::orderedTable(size_t index) {
    // The order has to be there first: sorting is what gives m_fetched and m_orderedTables their
    // size.
    const auto& order = tableOrder();
    if (index >= order.size()) return {};
    if (!m_fetched[index]) {
        // Marked before the look-up, so a name that leads to no table is not looked up again and
        // keeps giving null.
        m_fetched[index] = true;
        Reference<container::XNameAccess> all = tables();
        if (all.is() && all->hasByName(order[index]))
            m_orderedTables[index] = Reference<text::XTextTable>(all->getByName(order[index]), UNO_QUERY);
    }
    return m_orderedTables[index];
}

Reference<text::XTextViewCursor> DocumentBinding::viewCursor() {
    // Called for its effect on m_controller, which the query below needs.
    model();
    Reference<text::XTextViewCursorSupplier> supplier(m_controller, UNO_QUERY);
    return supplier.is() ? supplier->getViewCursor() : Reference<text::XTextViewCursor>();
}

void DocumentBinding::sortTablesByPosition() {
    m_order.clear();
    m_orderedTables.clear();
    m_fetched.clear();
    m_ordered = true;
    Reference<container::XNameAccess> all = tables();
    if (!all.is()) return;
    uno::Sequence<OUString> names = all->getElementNames();
    Reference<text::XTextViewCursor> cursor = viewCursor();
    std::vector<sal_Int32> ys;
    for (const OUString& name : names) {
        // A table without a cell A1, or a document without a view cursor, counts as position 0.
        sal_Int32 y = 0;
        Reference<text::XTextTable> table(all->getByName(name), UNO_QUERY);
        Reference<text::XTextRange> a1(table.is() ? table->getCellByName(OUString(u"A1")) : nullptr, UNO_QUERY);
        if (a1.is() && cursor.is()) {
            // The position is read from the view cursor, so sorting moves the cursor the user
            // sees.
            cursor->gotoRange(a1->getStart(), false);
            y = cursor->getPosition().Y;
        }
        m_order.push_back(name);
        ys.push_back(y);
    }
    // An exchange sort: equal positions keep the order this procedure gives them, which is
    // what templates written for the office rely on.
    for (size_t j = 0; j + 1 < m_order.size(); ++j)
        for (size_t k = j + 1; k < m_order.size(); ++k)
            if (ys[k] < ys[j]) {
                // Positions and names are swapped together to keep the indexes paired. The sort is
                // not stable: a and b at 5 followed by c at 1 end as c, b, a, because c changes
                // places with a. A library sort could give equal positions another order and so
                // bind aliases to other tables.
                std::swap(ys[j], ys[k]);
                std::swap(m_order[j], m_order[k]);
            }
    // One slot per name, at the same index as in m_order, each still to be fetched.
    m_orderedTables.resize(m_order.size());
    m_fetched.assign(m_order.size(), false);
}

const std::vector<OUString>& DocumentBinding::tableOrder() {
    if (!m_ordered) sortTablesByPosition();
    return m_order;
}

Reference<text::XTextRange> DocumentBinding::cellRange(std::u16string_view ref) {
    size_t rest = 0;
    std::u16string_view alias = between(ref, '(', ')', &rest);
    std::u16string_view tail = ref.substr(rest);
    // Each search starts only if the one before it succeeded, so a malformed reference ends with
    // row or column 0 instead of an index out of range. For "!Table(t1)(2,3)" the tail is "(2,3)",
    // which gives row 2, column 3 and the cell name "C2".
    size_t open = tail.find(u'('), comma = open == tail.npos ? tail.npos : tail.find(u',', open + 1);
    size_t close = comma == tail.npos ? tail.npos : tail.find(u')', comma + 1);
    sal_Int32 row = comma == tail.npos ? 0 : parseDecimal(tail.substr(open + 1, comma - open - 1));
    sal_Int32 column = close == tail.npos ? 0 : parseDecimal(tail.substr(comma + 1, close - comma - 1));
    OUString cellName = makeCellName(row, column);

    if (!tables().is()) return {};
    sal_Int64 n = sal_Int64(tableOrder().size()), index = -1;
    // The last two aliases count from the end. With three tables t1, t2 and t3 mean indexes 0, 1
    // and 2; with a single table t2 becomes -1 and finds nothing, while t1 and t3 both mean index
    // 0. An unknown alias stays at -1.
    if (beginsWith(alias, u"t1")) index = 0;
    else if (beginsWith(alias, u"t2")) index = n - 2;
    else if (beginsWith(alias, u"t3")) index = n - 1;
    if (index < 0 || index >= n) return {};
    Reference<text::XTextTable> table = orderedTable(size_t(index));
    if (!table.is()) return {};
    return Reference<text::XTextRange>(table->getCellByName(cellName), UNO_QUERY);
}

OUString DocumentBinding::resolveTableReference(std::u16string_view text) {
    // Plain text returns before the document is reached, so it resolves even without a frame.
    if (!isTableReference(text)) return OUString(text);
    model();
    Reference<text::XTextRange> cell = cellRange(text);
    return cell.is() ? cell->getString() : OUString();
}

void DocumentBinding::writeTableReference(std::u16string_view text, const OUString& value) {
    if (!isTableReference(text)) return;
    model();
    Reference<text::XTextRange> cell = cellRange(text);
    if (cell.is()) cell->setString(value);
}

Reference<text::XParagraphCursor> DocumentBinding::paragraphWalk(Reference<text::XText>* body) {
    Reference<text::XTextDocument> doc(model(), UNO_QUERY);
    if (!doc.is()) throw DocumentAccessError{-1};
    Reference<text::XText> t = doc->getText();
    if (!t.is()) throw DocumentAccessError{-1};
    Reference<text::XParagraphCursor> cursor(t->createTextCursor(), UNO_QUERY);
    if (!cursor.is()) throw DocumentAccessError{-1};
    if (body) *body = t;
    // Callers start with the first paragraph already under the cursor, hence their do-while loops.
    cursor->gotoStart(false);
    return cursor;
}

sal_Int32 DocumentBinding::countBodyParagraphs() {
    Reference<text::XParagraphCursor> c = paragraphWalk(nullptr);
    sal_Int32 n = 0;
    // The body of the loop runs before the first move, so even an empty text counts as one
    // paragraph.
    do {
        c->gotoEndOfParagraph(true);
        if (n < INT32_MAX) ++n;
    } while (c->gotoNextParagraph(false));
    return n;
}

OUString DocumentBinding::getBodyParagraph(sal_Int32 n) {
    Reference<text::XParagraphCursor> c = paragraphWalk(nullptr);
    sal_Int32 step = 0;
    do {
        c->gotoEndOfParagraph(true);
        // Paragraphs are numbered from 1. For 0 or a negative n the loop stops after the first
        // step, and past the last paragraph gotoNextParagraph returns false; both give an empty
        // string.
        if (++step == n) return c->getString();
    } while (step < n && c->gotoNextParagraph(false));
    return OUString();
}

void DocumentBinding::setBodyParagraph(const OUString& value, sal_Int32 n) {
    Reference<text::XParagraphCursor> c = paragraphWalk(nullptr);
    sal_Int32 step = 0;
    do {
        c->gotoEndOfParagraph(true);
        if (++step == n) {
            // The cursor has the whole paragraph selected, so its text is replaced. A number out
            // of range changes nothing.
            c->setString(value);
            return;
        }
    } while (step < n && c->gotoNextParagraph(false));
}

void DocumentBinding::exportBodyParagraphs(XMLNode& into) {
    Reference<text::XParagraphCursor> c = paragraphWalk(nullptr);
    const OUString paragraph(kParagraph);
    do {
        c->gotoEndOfParagraph(true);
        into.appendElement(paragraph)->appendText(c->getString());
    } while (c->gotoNextParagraph(false));
}

void DocumentBinding::importBodyParagraphs(const XMLNode& from) {
    Reference<text::XTextDocument> doc(model(), UNO_QUERY);
    if (!doc.is()) throw DocumentAccessError{-1};
    Reference<text::XText> body = doc->getText();
    if (!body.is()) throw DocumentAccessError{-1};
    Reference<text::XTextRange> insertion = body->getStart();
    const auto& order = tableOrder();
    if (order.size() < 2) return;  // no second-to-last table: nothing to replace up to
    Reference<text::XTextTable> t2 = orderedTable(order.size() - 2);
    Reference<text::XTextRange> a1(t2.is() ? t2->getCellByName(OUString(u"A1")) : nullptr, UNO_QUERY);
    Reference<text::XTextViewCursor> cursor = viewCursor();
    // Checked before the first change, so a missing cell or cursor leaves the body as it was.
    if (!a1.is() || !cursor.is()) return;
    cursor->gotoRange(a1->getStart(), false);
    cursor->goLeft(1, false);  // out of the table, to the end of the text above it
    // Extends the selection from above the table back to the start of the body; the call below
    // then clears it.
    cursor->gotoRange(insertion, true);
    cursor->setString(OUString());
    for (XMLNode* c : from.getChildren()) {
        // Breaks go between texts and not after the last: three children make two breaks. Without
        // children the text is only cleared.
        if (c != from.getFirstChild())
            body->insertControlCharacter(insertion, text::ControlCharacter::PARAGRAPH_BREAK, false);
        body->insertString(insertion, c->getText(), false);
    }
}

OUString DocumentBinding::splitCombinedText(const XMLNode& node, const OUString& value) {
    const OUString& name = node.getName();
    // Names are matched by prefix, so an element name with a suffix is treated alike. For a cell
    // holding "A★B" the level is "A" and the period "B"; without a star the level is empty and the
    // period is the whole value.
    if (beginsWith(name, kSecrecyLevel)) {
        sal_Int32 i = value.indexOf(kStar);
        return i < 0 ? OUString() : value.copy(0, i);
    }
    if (beginsWith(name, kSecrecyPeriod)) {
        sal_Int32 i = value.indexOf(kStar);
        return i < 0 ? value : value.copy(i + 1);
    }
    if (beginsWith(name, kIssuer)) {
        sal_Int32 i = value.indexOf(kColon);
        return i < 0 ? value : value.copy(i + 1);
    }
    return value;
}

OUString DocumentBinding::joinCombinedText(const XMLNode& node, const OUString& value) {
    const OUString& name = node.getName();
    if (beginsWith(name, kSecrecyLevel)) {
        // Kept for the period element, which writes both parts: level "A" and then period "B" give
        // "A★B". The level therefore has to be joined before its period, or the period gets
        // whatever level was pending.
        m_pendingSecrecyLevel = value;
        return value;
    }
    if (beginsWith(name, kSecrecyPeriod)) return m_pendingSecrecyLevel + OUString(kStar) + value;
    if (beginsWith(name, kIssuer)) return OUString(kIssuer) + OUString(kColon) + value;
    return value;
}

void ExportHandler::startElement(XMLNode& node) {
    XMLNode* copy = m_current->appendElement(node.getName());
    copy->setEmpty(node.isEmpty());
    copy->setSpecial(node.isSpecial());
    for (const XMLAttribute& a : node.getAttributes()) {
        // Attribute values are copied unsplit; splitting by element name is applied to text alone.
        if (isTableReference(a.getValue())) copy->setAttribute(a.getName(), m_binding.resolveTableReference(a.getValue()));
        else copy->setAttribute(a.getName(), a.getValue());
    }
    // Text and child elements that follow go into this copy until endElement steps back to its
    // parent, so the two calls have to come in pairs.
    m_current = copy;
}

void ExportHandler::endElement(XMLNode&) {
    if (m_current->getParent()) m_current = m_current->getParent();
}

void ExportHandler::text(XMLNode&, std::u16string_view run) {
    if (beginsWith(run, kNoTable)) {
        m_binding.exportBodyParagraphs(*m_current);
    } else if (beginsWith(run, kTable)) {
        // The copy carries the template element's name, which decides how the cell's text is
        // split.
        m_current->appendText(m_binding.splitCombinedText(*m_current, m_binding.resolveTableReference(run)));
    } else {
        m_current->appendText(run);
    }
}

ImportHandler::Level::Level(XMLNode* n) : node(n) {
    // The keys are views of the children's names, so the imported tree must not change while a
    // level exists. Children of one name keep their document order, and the count beside them
    // starts at 0.
    for (XMLNode* c : n->getChildren()) byName[c->getName().view()].first.push_back(c);
}

void ImportHandler::enter(XMLNode* node) {
    m_levels.emplace_back(node);
    m_current = node;
}

void ImportHandler::startElement(XMLNode& node) {
    if (!m_current) {
        enter(m_root);
    } else if (m_skipDepth > 0) {
        // Elements nested in a skipped one only raise the depth, so that endElement can tell when
        // the skipped element itself closes.
        ++m_skipDepth;
        return;
    } else {
        auto& [children, met] = m_levels.back().byName[node.getName().view()];
        // Counted even when nothing matches. With two template elements of a name and one
        // imported, the first gets n = 0 and is entered; the second gets n = 1 and is skipped.
        size_t n = met++;
        if (n >= children.size()) {
            m_skipDepth = 1;  // the import lacks this element: nothing inside it is written
            return;
        }
        enter(children[n]);
    }
    // The value as the file holds it: our reader keeps no quotes around values, so a quote
    // at either end is the value's own (a cell that read "x" was written as &quot;x&quot;).
    // A missing attribute empties its cell.
    for (const XMLAttribute& a : node.getAttributes()) {
        if (!isTableReference(a.getValue())) continue;
        std::optional<std::u16string_view> imported = m_current->peekAttribute(a.getName().view());
        m_binding.writeTableReference(a.getValue(), imported ? OUString(*imported) : OUString());
    }
}

void ImportHandler::endElement(XMLNode&) {
    if (m_skipDepth > 0) {
        --m_skipDepth;
        return;
    }
    // The root's level stays, so m_current remains valid after the root ends. Popping returns to
    // the parent's level with its counts intact, and the next sibling goes on from there.
    if (m_levels.size() > 1) {
        m_levels.pop_back();
        m_current = m_levels.back().node;
    }
}

void ImportHandler::text(XMLNode& reader, std::u16string_view run) {
    XMLNode* element = reader.getParent();
    if (!element || !m_current || m_skipDepth > 0) return;
    if (beginsWith(run, kNoTable)) {
        // Names have to agree except at the root, which may be called differently in the two
        // trees.
        if (m_current->getName() == element->getName() || m_current == m_root) m_binding.importBodyParagraphs(*m_current);
    } else if (beginsWith(run, kTable)) {
        OUString value = m_binding.joinCombinedText(*m_current, m_current->getText());
        m_binding.writeTableReference(run, value);
    }
}

}  // namespace xmlexchange
