// The component as a client of the office meets it: loaded by file name into a service
// manager, created by service name with a document's frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "XGB6Exchange.hxx"
#include "cppuhelper/bootstrap.hxx"
#include "cppuhelper/shlib.hxx"
#include "dez/ada/vivu/lang/XComponent.hxx"
#include "dez/ada/vivu/lang/XInitialization.hxx"
#include "dez/ada/vivu/lang/XMultiComponentFactory.hxx"
#include "textmodel/UnoTextDocument.hxx"

namespace fixture {

using namespace ::dez::ada::vivu;
using namespace ::dez::ada::vivu::uno;
using ::rtl::OUString;

inline OUString ou(const std::u16string& s) { return OUString(s.data(), sal_Int32(s.size())); }
inline std::string utf8(const OUString& s) { return s.toUtf8(); }

// One service manager with the component registered, for the whole test program.
struct Runtime {
    Reference<XComponentContext> context = cppu::defaultBootstrap_InitialComponentContext();
    Reference<lang::XMultiServiceFactory> msf{context->getServiceManager(), UNO_QUERY_THROW};
    Sequence<OUString> implementations = cppu::registerSharedLibraryComponent(msf, OUString::fromUtf8(XMLEXCHANGE_UNO));
    static Runtime& get() {
        static Runtime* r = new Runtime;  // lives to the end: objects may outlive any test
        return *r;
    }
};

struct Service {
    Reference<XInterface> object;
    Reference<Tollaby::XML::XGB6Exchange> x;
    Reference<Tollaby::Text::XImport> in;
    Reference<Tollaby::Text::XExport> out;
};

inline Service createService(const Sequence<Any>& arguments) {
    Runtime& rt = Runtime::get();
    Reference<lang::XMultiComponentFactory> mcf(rt.msf, UNO_QUERY_THROW);
    Service s;
    s.object = mcf->createInstanceWithArgumentsAndContext(OUString(u"Tollaby.XML.GB6Helper"), arguments, rt.context);
    s.x.set(s.object, UNO_QUERY);
    s.in.set(s.object, UNO_QUERY);
    s.out.set(s.object, UNO_QUERY);
    return s;
}

// A document with the given template as its description, and a service initialised with it.
struct Bound {
    std::shared_ptr<textmodel::TextDocument> doc = std::make_shared<textmodel::TextDocument>();
    Reference<frame::XFrame> frame;
    Service svc;
    std::string initError;  // what initialize raised, if anything
    Bound& describe(const std::u16string& description) {
        doc->description = description;
        return *this;
    }
    Bound& open(const textmodel::FrameOptions& options = {}) {
        frame = textmodel::createFrame(doc, options);
        svc = createService({});
        try {
            Reference<lang::XInitialization>(svc.object, UNO_QUERY_THROW)->initialize({Any(frame)});
        } catch (const RuntimeException& e) {
            initError = e.Message.toUtf8();
        }
        return *this;
    }
};

// The message of the RuntimeException a call raised, or "no exception".
template <class F> std::string raised(F&& f) {
    try {
        f();
    } catch (const RuntimeException& e) {
        return e.Message.toUtf8();
    }
    return "no exception";
}

}  // namespace fixture
