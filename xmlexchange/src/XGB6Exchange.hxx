// The component's own interfaces: the exchange (path, body and field region access), and
// import and export of the whole document. Inout parameters are non-const references that
// the method overwrites when it finds something.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace Tollaby::XML {

namespace uno = ::dez::ada::vivu::uno;
using ::rtl::OUString;

// Purely abstract, so a method added here must be implemented by every concrete class. Each method
// with a non-const reference parameter also returns a value of that parameter's type. Because the
// reference is overwritten only on a find, a caller that reuses a variable should set it to a
// known value before the call, or an older result may remain in it.
class XGB6Exchange : public uno::XInterface {
public:
    virtual uno::Sequence<OUString> getChildNames(const OUString& path, sal_Int32 index, uno::Sequence<OUString>& names) = 0;
    virtual sal_Int32 countChildren(const OUString& path, const OUString& name, sal_Int32& count) = 0;
    virtual OUString getBodyParagraph(const OUString& path, sal_Int32 index, OUString& text) = 0;
    virtual void setBodyParagraph(const OUString& path, sal_Int32 index, const OUString& text) = 0;
    virtual uno::Sequence<OUString> getBodyParagraphs(const OUString& path, uno::Sequence<OUString>& texts) = 0;
    virtual void setBodyParagraphs(const OUString& path, const uno::Sequence<OUString>& texts) = 0;
    virtual OUString getNodeText(const OUString& path, OUString& text) = 0;
    virtual void setNodeText(const OUString& path, const OUString& text) = 0;
    virtual uno::Sequence<OUString> getAttributeNames(const OUString& path, uno::Sequence<OUString>& names) = 0;
    virtual OUString getAttributeValue(const OUString& path, const OUString& name, OUString& value) = 0;
    virtual void setAttributeValue(const OUString& path, const OUString& name, const OUString& value) = 0;
    // Like getAttributeValue, but with an index beside the path; the setter below takes the same
    // path, index and name.
    virtual OUString getIndexedAttributeValue(const OUString& path, sal_Int32 index, const OUString& name, OUString& value) = 0;
    virtual void setIndexedAttributeValue(const OUString& path, sal_Int32 index, const OUString& name, const OUString& value) = 0;
    // Fields are reached by a single address instead of a path, and there is no inout parameter
    // here: the returned string is the only result.
    virtual OUString getFieldText(const OUString& address) = 0;
    virtual void setFieldText(const OUString& address, const OUString& text) = 0;
    virtual uno::Sequence<OUString> testFieldProperty(const OUString& key, const OUString& propertyName) = 0;
    virtual void scanTextFields() = 0;
    // The name given here repeats the namespace and the class name, so renaming either means
    // changing this text too.
    SUITE_UNO_INTERFACE("Tollaby.XML.XGB6Exchange", uno::XInterface)
};

}  // namespace Tollaby::XML

namespace Tollaby::Text {

namespace uno = ::dez::ada::vivu::uno;
using ::rtl::OUString;

// Both sources report through a sal_Bool, but only the file variant takes a type.
class XImport : public uno::XInterface {
public:
    virtual sal_Bool importFromFile(const OUString& path, sal_Int32 type) = 0;
    virtual sal_Bool importFromString(const OUString& xml) = 0;
    SUITE_UNO_INTERFACE("Tollaby.Text.XImport", uno::XInterface)
};

class XExport : public uno::XInterface {
public:
    virtual sal_Bool exportToFile(const OUString& path, sal_Int32 type) = 0;
    // Returns the text itself, so unlike exportToFile it has no separate status value.
    virtual OUString exportToString() = 0;
    SUITE_UNO_INTERFACE("Tollaby.Text.XExport", uno::XInterface)
};

}  // namespace Tollaby::Text
