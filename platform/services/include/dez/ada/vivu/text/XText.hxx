// The text model of text documents: ranges, texts, cursors, the view cursor, tables and text
// fields, as far as clients of the office call them.
#pragma once

#include "dez/ada/vivu/awt/Point.hxx"
#include "dez/ada/vivu/container/XEnumeration.hxx"
#include "dez/ada/vivu/table/XCell.hxx"

namespace dez::ada::vivu::text {

class XText;

class XTextRange : public uno::XInterface {
public:
    virtual uno::Reference<XText> getText() = 0;
    virtual uno::Reference<XTextRange> getStart() = 0;
    virtual ::rtl::OUString getString() = 0;
    virtual void setString(const ::rtl::OUString& text) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.text.XTextRange", uno::XInterface)
};

class XTextCursor;

namespace ControlCharacter {
constexpr sal_Int16 PARAGRAPH_BREAK = 0;
}  // namespace ControlCharacter

class XSimpleText : public XTextRange {
public:
    virtual uno::Reference<XTextCursor> createTextCursor() = 0;
    virtual uno::Reference<XTextCursor> createTextCursorByRange(const uno::Reference<XTextRange>& start) = 0;
    // With absorb, the text replaces the range; without, it goes in at the range's start.
    virtual void insertString(const uno::Reference<XTextRange>& range, const ::rtl::OUString& text, sal_Bool absorb) = 0;
    // IllegalArgumentException for an unknown control character.
    virtual void insertControlCharacter(const uno::Reference<XTextRange>& range, sal_Int16 character, sal_Bool absorb) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.text.XSimpleText", XTextRange)
};

class XText : public XSimpleText {
public:
    SUITE_UNO_INTERFACE("dez.ada.vivu.text.XText", XSimpleText)
};

class XTextCursor : public XTextRange {
public:
    virtual sal_Bool goLeft(sal_Int16 count, sal_Bool expand) = 0;
    virtual void gotoStart(sal_Bool expand) = 0;
    virtual void gotoRange(const uno::Reference<XTextRange>& range, sal_Bool expand) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.text.XTextCursor", XTextRange)
};

class XParagraphCursor : public XTextCursor {
public:
    virtual sal_Bool gotoEndOfParagraph(sal_Bool expand) = 0;
    virtual sal_Bool gotoNextParagraph(sal_Bool expand) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.text.XParagraphCursor", XTextCursor)
};

class XTextDocument : public uno::XInterface {
public:
    virtual uno::Reference<XText> getText() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.text.XTextDocument", uno::XInterface)
};

class XTextViewCursor : public XTextCursor {
public:
    virtual awt::Point getPosition() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.text.XTextViewCursor", XTextCursor)
};

class XTextViewCursorSupplier : public uno::XInterface {
public:
    virtual uno::Reference<XTextViewCursor> getViewCursor() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.text.XTextViewCursorSupplier", uno::XInterface)
};

class XTextContent : public uno::XInterface {
public:
    virtual uno::Reference<XTextRange> getAnchor() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.text.XTextContent", uno::XInterface)
};

class XTextTable : public XTextContent {
public:
    // Null for a name that is not a cell of the table.
    virtual uno::Reference<table::XCell> getCellByName(const ::rtl::OUString& name) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.text.XTextTable", XTextContent)
};

class XTextTablesSupplier : public uno::XInterface {
public:
    virtual uno::Reference<container::XNameAccess> getTextTables() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.text.XTextTablesSupplier", uno::XInterface)
};

class XTextField : public XTextContent {
public:
    SUITE_UNO_INTERFACE("dez.ada.vivu.text.XTextField", XTextContent)
};

class XTextFieldsSupplier : public uno::XInterface {
public:
    virtual uno::Reference<container::XEnumerationAccess> getTextFields() = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.text.XTextFieldsSupplier", uno::XInterface)
};

}  // namespace dez::ada::vivu::text
