/*
 * Puts UNO objects around one shared TextDocument, so that code written against the interfaces of
 * a text editor can run on the plain model. createFrame builds a frame that leads to a controller,
 * from there to the model and the view cursor, and the model hands out text, tables, fields and
 * document info. The objects hold positions, names or ids and leave the work to TextDocument.
 * Methods that call record do so first, so a failure it raises comes before any change.
 * FrameOptions decides which parts of the chain exist or show up in queryInterface.
 */
#include "textmodel/UnoTextDocument.hxx"

#include "cppuhelper/implbase.hxx"
#include "dez/ada/vivu/document/XDocumentInfoSupplier.hxx"
#include "dez/ada/vivu/text/XText.hxx"

namespace textmodel {

namespace {

namespace uno = ::dez::ada::vivu::uno;
namespace text = ::dez::ada::vivu::text;
namespace beans = ::dez::ada::vivu::beans;
namespace lang = ::dez::ada::vivu::lang;
namespace awt = ::dez::ada::vivu::awt;
namespace container = ::dez::ada::vivu::container;
using ::dez::ada::vivu::uno::Reference;
using ::rtl::OUString;
using Doc = std::shared_ptr<TextDocument>;

OUString toOU(const std::u16string& s) { return OUString(s.data(), sal_Int32(s.size())); }
std::u16string fromOU(const OUString& s) { return std::u16string(s.getStr(), size_t(s.getLength())); }

// Every range and cursor of ours can say where it is, so a range handed back to us (to
// gotoRange, insertString ...) is understood whatever its interface.
class Located {
public:
    virtual Position anchorPos() = 0;
    virtual Position endPos() = 0;

protected:
    // Not virtual but protected: outside code cannot delete through a Located pointer, since the
    // reference count of the UNO object decides its lifetime.
    ~Located() = default;
};

// Takes the step from interface to position by dynamic_cast. The pointer adds no reference, so it
// is good only while r is held. Null and foreign ranges throw, so callers use the result without a
// null test.
Located* located(const Reference<text::XTextRange>& r) {
    if (!r.is()) throw uno::RuntimeException(OUString(u"null text range"));
    auto* l = dynamic_cast<Located*>(r.get());
    if (!l) throw uno::RuntimeException(OUString(u"a text range of another document model"));
    return l;
}

// Declared ahead because RangeBase returns both kinds of object, while their classes derive from
// RangeBase and come later.
Reference<text::XText> bodyText(const Doc& doc);
Reference<text::XTextRange> makeRange(const Doc& doc, Position a, Position b);

// The range behaviour shared by plain ranges and cursors.
template <class I>
class RangeBase : public ::cppu::WeakImplHelper<I>, public Located {
public:
    // anchor is the fixed side and end the one that cursors move, so end may lie before anchor.
    // Both are copies that edits made elsewhere do not adjust.
    RangeBase(Doc d, Position a, Position b) : doc(std::move(d)), anchor(std::move(a)), end(std::move(b)) {}
    Position anchorPos() override { return anchor; }
    Position endPos() override { return end; }
    Reference<text::XText> getText() override {
        doc->record("getText");
        return bodyText(doc);
    }
    Reference<text::XTextRange> getStart() override {
        doc->record("getStart");
        Position p = before(end, anchor) ? end : anchor;
        return makeRange(doc, p, p);
    }
    OUString getString() override {
        doc->record("getString");
        return toOU(doc->textBetween(anchor, end));
    }
    void setString(const OUString& s) override {
        doc->record("setString");
        // A backward range from 5 to 2 is put in order first: lo 2, hi 5. With "abcd" as the new
        // text the range then runs from 2 to 6.
        Position lo = before(end, anchor) ? end : anchor;
        Position hi = before(end, anchor) ? anchor : end;
        doc->replace(lo, hi, fromOU(s));
        anchor = lo;  // the range now holds the new text
        end = lo;
        end.offset += size_t(s.getLength());
    }

protected:
    Doc doc;
    Position anchor, end;
};

// A separate class and not just RangeBase, so that BodyText::moveTo can tell plain ranges, which
// move behind inserted text, from cursors, which keep their place.
class Range final : public RangeBase<text::XTextRange> {
public:
    using RangeBase::RangeBase;
    void reposition(const Position& p) { anchor = end = p; }
};

Reference<text::XTextRange> makeRange(const Doc& doc, Position a, Position b) {
    return Reference<text::XTextRange>(new Range(doc, std::move(a), std::move(b)));
}

template <class I>
class CursorBase : public RangeBase<I> {
public:
    using RangeBase<I>::RangeBase;
    using RangeBase<I>::doc;
    using RangeBase<I>::anchor;
    using RangeBase<I>::end;
    // Only end walks; without expand the anchor follows. Steps already made are kept when one
    // fails, so count 5 from offset 2 of a paragraph in block 0 ends at offset 0 and returns
    // false. A count of zero or less makes no step and returns true.
    sal_Bool goLeft(sal_Int16 count, sal_Bool expand) override {
        doc->record("goLeft");
        bool ok = true;
        for (sal_Int16 i = 0; i < count && ok; ++i) ok = doc->left(end);
        if (!expand) anchor = end;
        return ok;
    }
    void gotoStart(sal_Bool expand) override {
        doc->record("gotoStart");
        end = doc->bodyStart();
        if (!expand) anchor = end;
    }
    void gotoRange(const Reference<text::XTextRange>& range, sal_Bool expand) override {
        doc->record("gotoRange");
        Located* l = located(range);
        Position a = l->anchorPos(), b = l->endPos();
        // The target is the start of the given range, whichever way it runs: one from 7 back to 3
        // puts end at 3.
        end = before(b, a) ? b : a;
        if (!expand) anchor = end;
    }
};

class ParagraphCursor final : public CursorBase<text::XParagraphCursor> {
public:
    using CursorBase::CursorBase;
    sal_Bool gotoEndOfParagraph(sal_Bool expand) override {
        doc->record("gotoEndOfParagraph");
        end.offset = doc->paragraphLength(end.block);
        if (!expand) anchor = end;
        return true;
    }
    sal_Bool gotoNextParagraph(sal_Bool expand) override {
        doc->record("gotoNextParagraph");
        bool ok = doc->nextParagraph(end);
        if (!expand) anchor = end;
        return ok;
    }
};

class ViewCursor final : public CursorBase<text::XTextViewCursor> {
public:
    using CursorBase::CursorBase;
    ::dez::ada::vivu::awt::Point getPosition() override {
        doc->record("getPosition");
        ::dez::ada::vivu::awt::Point p;
        // Y depends on the block alone, so a view cursor moved within one paragraph keeps its Y. X
        // is not filled from the document.
        p.Y = doc->positionY(end);
        return p;
    }
};

class BodyText final : public RangeBase<text::XText> {
public:
    // d is copied to the base and not moved, because the other arguments read through d and C++
    // does not fix the order in which arguments are evaluated.
    explicit BodyText(Doc d) : RangeBase(d, d->bodyStart(), d->bodyEnd()) {}
    // Asked anew on each call, so a BodyText passed as a range covers the text as it is now and
    // not as it was when built.
    Position anchorPos() override { return doc->bodyStart(); }
    Position endPos() override { return doc->bodyEnd(); }
    OUString getString() override {
        doc->record("getString");
        return toOU(doc->textBetween(doc->bodyStart(), doc->bodyEnd()));
    }
    Reference<text::XTextRange> getStart() override {
        doc->record("getStart");
        return makeRange(doc, doc->bodyStart(), doc->bodyStart());
    }
    Reference<text::XTextCursor> createTextCursor() override {
        doc->record("createTextCursor");
        return Reference<text::XTextCursor>(new ParagraphCursor(doc, doc->bodyStart(), doc->bodyStart()));
    }
    Reference<text::XTextCursor> createTextCursorByRange(const Reference<text::XTextRange>& r) override {
        doc->record("createTextCursorByRange");
        Located* l = located(r);
        return Reference<text::XTextCursor>(new ParagraphCursor(doc, l->anchorPos(), l->endPos()));
    }
    // Without absorbing, the text goes in at the range's start and a collapsed range moves
    // behind it, so consecutive insertions come out in order.
    void insertString(const Reference<text::XTextRange>& r, const OUString& s, sal_Bool absorb) override {
        doc->record("insertString");
        Located* l = located(r);
        Position a = l->anchorPos(), b = l->endPos();
        if (before(b, a)) std::swap(a, b);
        // With absorb false both ends are a, which makes replace a plain insertion. Inserting "ab"
        // at 3 returns offset 5, and the next insertion through the same Range starts there.
        Position after = doc->replace(a, absorb ? b : a, fromOU(s));
        moveTo(r, after);
    }
    void insertControlCharacter(const Reference<text::XTextRange>& r, sal_Int16 c, sal_Bool) override {
        doc->record("insertControlCharacter");
        if (c != text::ControlCharacter::PARAGRAPH_BREAK)
            throw ::dez::ada::vivu::lang::IllegalArgumentException(OUString(u"unknown control character"));
        // A Range ends up at the start of the new paragraph; a position in a cell comes back from
        // splitParagraph unchanged.
        Position after = doc->splitParagraph(located(r)->anchorPos());
        moveTo(r, after);
    }

private:
    static void moveTo(const Reference<text::XTextRange>& r, const Position& p) {
        if (auto* range = dynamic_cast<Range*>(r.get())) range->reposition(p);
    }
};


// A cell is a text of its own; its ranges stand in the table's block with the cell's name.
class Cell final : public ::cppu::WeakImplHelper<::dez::ada::vivu::table::XCell, text::XText> , public Located {
public:
    Cell(Doc d, size_t block, std::u16string name) : doc(std::move(d)), block(block), name(std::move(name)) {}
    Position anchorPos() override { return Position{block, 0, name}; }
    Position endPos() override { return Position{block, value().size(), name}; }
    Reference<text::XText> getText() override {
        doc->record("getText");
        return this;
    }
    Reference<text::XTextRange> getStart() override {
        doc->record("getStart");
        return makeRange(doc, anchorPos(), anchorPos());
    }
    OUString getString() override {
        doc->record("getString");
        return toOU(value());
    }
    void setString(const OUString& s) override {
        doc->record("setString");
        // Both positions name the same block and cell, which sends replace down its cell branch:
        // the whole string is exchanged and no block is added or removed.
        doc->replace(anchorPos(), endPos(), fromOU(s));
    }
    Reference<text::XTextCursor> createTextCursor() override {
        doc->record("createTextCursor");
        return Reference<text::XTextCursor>(new ParagraphCursor(doc, anchorPos(), anchorPos()));
    }
    Reference<text::XTextCursor> createTextCursorByRange(const Reference<text::XTextRange>& r) override {
        doc->record("createTextCursorByRange");
        Located* l = located(r);
        return Reference<text::XTextCursor>(new ParagraphCursor(doc, l->anchorPos(), l->endPos()));
    }
    void insertString(const Reference<text::XTextRange>& r, const OUString& s, sal_Bool absorb) override {
        doc->record("insertString");
        Located* l = located(r);
        // replace orders the offsets of one cell itself, so a backward selection needs no swap
        // here. With absorb false it gets an empty range and inserts at the anchor.
        doc->replace(l->anchorPos(), absorb ? l->endPos() : l->anchorPos(), fromOU(s));
    }
    void insertControlCharacter(const Reference<text::XTextRange>&, sal_Int16, sal_Bool) override {
        doc->record("insertControlCharacter");
    }

private:
    std::u16string value() const {
        const auto& b = doc->blocks();
        if (block >= b.size()) return u"";
        auto it = b[block].cells.find(name);
        return it == b[block].cells.end() ? u"" : it->second;
    }
    Doc doc;
    size_t block;
    std::u16string name;
};

size_t blockOfTable(const Doc& doc, const std::u16string& name) { return doc->tableBlock(name); }

// Holds the name and not the block number, so the table is found again after blocks before it were
// added or removed.
class Table final : public ::cppu::WeakImplHelper<text::XTextTable> {
public:
    Table(Doc d, std::u16string name) : doc(std::move(d)), name(std::move(name)) {}
    Reference<::dez::ada::vivu::table::XCell> getCellByName(const OUString& cellName) override {
        doc->record("getCellByName");
        size_t block = blockOfTable(doc, name);
        // blocks().size() is the answer for an unknown table and must be tested first, or the
        // index would run past the end. An unknown cell gives an empty reference and no exception,
        // so callers have to check it.
        if (block == doc->blocks().size() || !doc->blocks()[block].cells.count(fromOU(cellName))) return {};
        return Reference<::dez::ada::vivu::table::XCell>(new Cell(doc, block, fromOU(cellName)));
    }
    Reference<text::XTextRange> getAnchor() override {
        size_t block = blockOfTable(doc, name);
        // An empty cell name makes the range stand on the table as a whole. TextDocument::left
        // steps from there to the end of the paragraph directly before the table, if there is one.
        return makeRange(doc, Position{block, 0, {}}, Position{block, 0, {}});
    }

private:
    Doc doc;
    std::u16string name;
};

class Tables final : public ::cppu::WeakImplHelper<container::XNameAccess> {
public:
    explicit Tables(Doc d) : doc(std::move(d)) {}
    uno::Any getByName(const OUString& name) override {
        doc->record("getByName");
        if (!doc->tableByName(fromOU(name))) throw container::NoSuchElementException(name);
        return uno::Any(Reference<text::XTextTable>(new Table(doc, fromOU(name))));
    }
    uno::Sequence<OUString> getElementNames() override {
        doc->record("getElementNames");
        auto names = doc->tableNames();
        uno::Sequence<OUString> out(sal_Int32(names.size()));
        for (size_t i = 0; i < names.size(); ++i) out[sal_Int32(i)] = toOU(names[i]);
        return out;
    }
    sal_Bool hasByName(const OUString& name) override {
        doc->record("hasByName");
        return doc->tableByName(fromOU(name)) != nullptr;
    }
    uno::Type getElementType() override { return text::XTextTable::static_type(); }
    sal_Bool hasElements() override { return !doc->tableNames().empty(); }

private:
    Doc doc;
};

class DocumentInfo final : public ::cppu::WeakImplHelper<::dez::ada::vivu::document::XDocumentInfo, beans::XPropertySet> {
public:
    explicit DocumentInfo(Doc d) : doc(std::move(d)) {}
    uno::Any getPropertyValue(const OUString& name) override {
        doc->record("getPropertyValue");
        if (name != OUString(u"Description")) throw beans::UnknownPropertyException(name);
        // With descriptionIsString off a number is handed out in place of the text, which lets a
        // caller meet a value of the wrong type.
        if (!doc->descriptionIsString) return uno::Any(sal_Int32(7));
        return uno::Any(toOU(doc->description));
    }
    void setPropertyValue(const OUString& name, const uno::Any& v) override {
        doc->record("setPropertyValue");
        if (name != OUString(u"Description")) throw beans::UnknownPropertyException(name);
        OUString s;
        // The extraction fails when the value is no string, and the old description then stays
        // without an exception.
        if (v >>= s) doc->description = fromOU(s);
    }

private:
    Doc doc;
};

// Keeps only the id, because edits copy and move Field objects and a pointer would not survive
// them. Each lookup has to expect that the field is gone.
class TextField final : public ::cppu::WeakImplHelper<text::XTextField, beans::XPropertySet> {
public:
    TextField(Doc d, int id) : doc(std::move(d)), id(id) {}
    uno::Any queryInterface(const uno::Type& type) override {
        Field* f = doc->fieldById(id);
        // The class does implement XPropertySet; the empty Any makes it look absent for a field
        // whose hasPropertySet is off. Once the field is gone the normal answer applies.
        if (type == beans::XPropertySet::static_type() && f && !f->hasPropertySet) return uno::Any();
        return WeakImplHelper::queryInterface(type);
    }
    Reference<text::XTextRange> getAnchor() override {
        doc->record("getAnchor");
        size_t block = 0;
        Field* f = doc->fieldById(id, &block);
        if (!f) throw uno::RuntimeException(OUString(u"the field is gone"));
        Position p{block, f->offset, {}};
        return makeRange(doc, p, p);
    }
    uno::Any getPropertyValue(const OUString& name) override {
        doc->record("getPropertyValue");
        Field* f = doc->fieldById(id);
        if (!f) throw uno::RuntimeException(OUString(u"the field is gone"));
        // With hasContent off, Content falls through to the exception at the end, like a property
        // that does not exist. contentIsString off gives a number in place of the text.
        if (name == OUString(u"Content") && f->hasContent)
            return f->contentIsString ? uno::Any(toOU(f->content)) : uno::Any(sal_Int32(42));
        if (name == OUString(u"Author")) return uno::Any(toOU(f->author));
        throw beans::UnknownPropertyException(name);
    }
    void setPropertyValue(const OUString& name, const uno::Any&) override {
        throw beans::UnknownPropertyException(name);
    }

private:
    Doc doc;
    int id;
};

class FieldEnumeration final : public ::cppu::WeakImplHelper<container::XEnumeration> {
public:
    // The ids are a snapshot: fields added later are not visited, and for one deleted meanwhile
    // nextElement still gives a TextField, whose getAnchor then throws. ids reads through doc, so
    // doc must stay declared before it.
    explicit FieldEnumeration(Doc d) : doc(std::move(d)), ids(doc->fieldIds()) {}
    sal_Bool hasMoreElements() override {
        doc->record("hasMoreElements");
        return next < ids.size();
    }
    uno::Any nextElement() override {
        doc->record("nextElement");
        if (next >= ids.size()) throw container::NoSuchElementException(OUString(u"no more fields"));
        return uno::Any(Reference<text::XTextField>(new TextField(doc, ids[next++])));
    }

private:
    Doc doc;
    std::vector<int> ids;
    size_t next = 0;
};

class Fields final : public ::cppu::WeakImplHelper<container::XEnumerationAccess> {
public:
    explicit Fields(Doc d) : doc(std::move(d)) {}
    Reference<container::XEnumeration> createEnumeration() override {
        doc->record("createEnumeration");
        return Reference<container::XEnumeration>(new FieldEnumeration(doc));
    }
    uno::Type getElementType() override { return text::XTextField::static_type(); }
    sal_Bool hasElements() override { return !doc->fieldIds().empty(); }

private:
    Doc doc;
};

Reference<text::XText> bodyText(const Doc& doc) { return Reference<text::XText>(new BodyText(doc)); }

// Adds only the options to the shared document. Its getters for text, tables, fields and info
// build a new object on each call, and two of them still see the same data.
class Model final : public ::cppu::WeakImplHelper<::dez::ada::vivu::frame::XModel, text::XTextDocument,
                                                 ::dez::ada::vivu::document::XDocumentInfoSupplier,
                                                 text::XTextTablesSupplier, text::XTextFieldsSupplier> {
public:
    Model(Doc d, const FrameOptions& o) : doc(std::move(d)), options(o) {}
    uno::Any queryInterface(const uno::Type& type) override {
        // An interface switched off is answered with an empty Any, as for one not implemented,
        // although the class has its methods. Other types go to the helper.
        if ((type == ::dez::ada::vivu::document::XDocumentInfoSupplier::static_type() && !options.documentInfo) ||
            (type == text::XTextTablesSupplier::static_type() && !options.textTables) ||
            (type == text::XTextFieldsSupplier::static_type() && !options.textFields))
            return uno::Any();
        return WeakImplHelper::queryInterface(type);
    }
    Reference<text::XText> getText() override {
        doc->record("getText");
        return bodyText(doc);
    }
    Reference<::dez::ada::vivu::document::XDocumentInfo> getDocumentInfo() override {
        doc->record("getDocumentInfo");
        return Reference<::dez::ada::vivu::document::XDocumentInfo>(new DocumentInfo(doc));
    }
    Reference<container::XNameAccess> getTextTables() override {
        doc->record("getTextTables");
        return Reference<container::XNameAccess>(new Tables(doc));
    }
    Reference<container::XEnumerationAccess> getTextFields() override {
        doc->record("getTextFields");
        return Reference<container::XEnumerationAccess>(new Fields(doc));
    }
    // The rest of the model the component never calls.
    sal_Bool attachResource(const OUString&, const uno::Sequence<beans::PropertyValue>&) override { return false; }
    OUString getURL() override { return OUString(); }
    uno::Sequence<beans::PropertyValue> getArgs() override { return {}; }
    Reference<::dez::ada::vivu::frame::XController> getCurrentController() override { return {}; }
    void dispose() override {}
    void addEventListener(const Reference<lang::XEventListener>&) override {}
    void removeEventListener(const Reference<lang::XEventListener>&) override {}

private:
    Doc doc;
    FrameOptions options;
};

// Builds its parts in the constructor and hands out the same ones each time, so a move of the view
// cursor is still there when getViewCursor is called again.
class Controller final : public ::cppu::WeakImplHelper<::dez::ada::vivu::frame::XController, text::XTextViewCursorSupplier> {
public:
    Controller(Doc d, const FrameOptions& o)
        : doc(std::move(d)), options(o), viewCursor(new ViewCursor(doc, doc->bodyStart(), doc->bodyStart())) {
        if (options.model) model = new Model(doc, options);
    }
    uno::Any queryInterface(const uno::Type& type) override {
        if (type == text::XTextViewCursorSupplier::static_type() && !options.viewCursor) return uno::Any();
        return WeakImplHelper::queryInterface(type);
    }
    Reference<::dez::ada::vivu::frame::XModel> getModel() override {
        doc->record("getModel");
        return model;
    }
    Reference<text::XTextViewCursor> getViewCursor() override {
        doc->record("getViewCursor");
        return viewCursor;
    }
    void attachFrame(const Reference<::dez::ada::vivu::frame::XFrame>&) override {}
    Reference<::dez::ada::vivu::frame::XFrame> getFrame() override { return {}; }

private:
    // doc must stay ahead of viewCursor, which is initialised from it: members are initialised in
    // the order of their declaration.
    Doc doc;
    FrameOptions options;
    Reference<::dez::ada::vivu::frame::XModel> model;
    Reference<text::XTextViewCursor> viewCursor;
};

class Frame final : public ::cppu::WeakImplHelper<::dez::ada::vivu::frame::XFrame> {
public:
    Frame(Doc d, const FrameOptions& o) : doc(std::move(d)) {
        // d is already moved from here, so the member doc is passed on. Without the controller
        // option the chain ends at the frame.
        if (o.controller) controller = new Controller(doc, o);
    }
    Reference<::dez::ada::vivu::frame::XController> getController() override {
        doc->record("getController");
        return controller;
    }
    // The rest of the frame the component never calls.
    Reference<awt::XWindow> getContainerWindow() override { return {}; }
    Reference<awt::XWindow> getComponentWindow() override { return {}; }
    sal_Bool setComponent(const Reference<awt::XWindow>&, const Reference<::dez::ada::vivu::frame::XController>&) override {
        return false;
    }
    OUString getName() override { return OUString(); }
    void setName(const OUString&) override {}
    Reference<::dez::ada::vivu::frame::XFrame> findFrame(const OUString&, sal_Int32) override { return {}; }
    void activate() override {}
    void dispose() override {}
    void addEventListener(const Reference<lang::XEventListener>&) override {}
    void removeEventListener(const Reference<lang::XEventListener>&) override {}

private:
    Doc doc;
    Reference<::dez::ada::vivu::frame::XController> controller;
};

}  // namespace

// The returned Reference owns the new frame, and the objects below it share ownership of doc, so
// the document lives on when the caller lets go of its pointer.
Reference<::dez::ada::vivu::frame::XFrame> createFrame(const std::shared_ptr<TextDocument>& doc, const FrameOptions& options) {
    return Reference<::dez::ada::vivu::frame::XFrame>(new Frame(doc, options));
}

}  // namespace textmodel
