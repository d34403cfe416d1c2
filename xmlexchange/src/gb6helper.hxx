// The service object: one per client, bound to the document of the frame it was initialised
// with. Every call works on its own instance's document with state of its own, so instances
// on different documents never see each other, and calls from several threads do not share
// a parse. No lock is held while the document is called.
#pragma once

#include <memory>
#include <mutex>

#include "XGB6Exchange.hxx"
#include "cppuhelper/implbase.hxx"
#include "dez/ada/vivu/frame/XFrame.hxx"
#include "dez/ada/vivu/lang/XInitialization.hxx"
#include "dez/ada/vivu/lang/XServiceInfo.hxx"
#include "xmlnode.hxx"

namespace xmlexchange {

namespace uno = ::dez::ada::vivu::uno;

class GB6Helper final
    : public ::cppu::WeakImplHelper5<Tollaby::XML::XGB6Exchange, Tollaby::Text::XImport, Tollaby::Text::XExport,
                                     ::dez::ada::vivu::lang::XInitialization, ::dez::ada::vivu::lang::XServiceInfo> {
public:
    GB6Helper();

    static OUString getImplementationName_static();  // the registration name
    static uno::Sequence<OUString> getSupportedServiceNames_static();

    // XInitialization
    void initialize(const uno::Sequence<uno::Any>& arguments) override;
    // XServiceInfo
    OUString getImplementationName() override;
    sal_Bool supportsService(const OUString& name) override;
    uno::Sequence<OUString> getSupportedServiceNames() override;
    // XExport, XImport
    sal_Bool exportToFile(const OUString& path, sal_Int32 type) override;
    OUString exportToString() override;
    sal_Bool importFromFile(const OUString& path, sal_Int32 type) override;
    sal_Bool importFromString(const OUString& xml) override;
    // XGB6Exchange
    uno::Sequence<OUString> getChildNames(const OUString& path, sal_Int32 index, uno::Sequence<OUString>& names) override;
    sal_Int32 countChildren(const OUString& path, const OUString& name, sal_Int32& count) override;
    OUString getBodyParagraph(const OUString& path, sal_Int32 index, OUString& text) override;
    void setBodyParagraph(const OUString& path, sal_Int32 index, const OUString& text) override;
    uno::Sequence<OUString> getBodyParagraphs(const OUString& path, uno::Sequence<OUString>& texts) override;
    void setBodyParagraphs(const OUString& path, const uno::Sequence<OUString>& texts) override;
    OUString getNodeText(const OUString& path, OUString& text) override;
    void setNodeText(const OUString& path, const OUString& text) override;
    uno::Sequence<OUString> getAttributeNames(const OUString& path, uno::Sequence<OUString>& names) override;
    OUString getAttributeValue(const OUString& path, const OUString& name, OUString& value) override;
    void setAttributeValue(const OUString& path, const OUString& name, const OUString& value) override;
    OUString getIndexedAttributeValue(const OUString& path, sal_Int32 index, const OUString& name, OUString& value) override;
    void setIndexedAttributeValue(const OUString& path, sal_Int32 index, const OUString& name, const OUString& value) override;
    OUString getFieldText(const OUString& address) override;
    void setFieldText(const OUString& address, const OUString& text) override;
    uno::Sequence<OUString> testFieldProperty(const OUString& key, const OUString& propertyName) override;
    void scanTextFields() override;

private:
    ~GB6Helper() override;

    // What a call works with: taken under the lock at its start, used without it.
    struct Snapshot {
        uno::Reference<::dez::ada::vivu::frame::XFrame> frame;
        OUString description;
        std::shared_ptr<const XMLNode> templateTree;
    };
    Snapshot snapshot();
    OUString readDescription(const uno::Reference<::dez::ada::vivu::frame::XFrame>& frame, const OUString& earlier);
    OUString exportText(const Snapshot& s);
    template <class F> auto guarded(F&& f) -> decltype(f());

    std::mutex m_mutex;
    uno::Reference<::dez::ada::vivu::frame::XFrame> m_frame;
    OUString m_description;
    std::shared_ptr<const XMLNode> m_declarationTree;
    std::shared_ptr<const XMLNode> m_templateTree;
    OUString m_pendingSecrecyLevel;
};

}  // namespace xmlexchange
