// The component library and its service object, over a real load.
#include <dlfcn.h>

#include <cstdio>

#include "cppuhelper/weakref.hxx"
#include "dez/ada/vivu/lang/XServiceInfo.hxx"
#include "dez/ada/vivu/lang/XSingleComponentFactory.hxx"
#include "dez/ada/vivu/lang/XTypeProvider.hxx"
#include "dez/ada/vivu/registry/XRegistryKey.hxx"
#include "service_fixture.hxx"
#include "uno/environment.h"

using namespace fixture;

namespace {

// Runs nm over the built library and compares its defined dynamic symbols with a fixed list, so an
// extra export fails the test just as a missing one does.
TEST(Library, ExportsExactlyTheThreeEntryPoints) {
    std::string cmd = std::string("nm -D --defined-only '") + XMLEXCHANGE_UNO + "'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<std::string> names;
    char line[512];
    while (fgets(line, sizeof line, p)) {
        std::string l(line);
        // The name is what follows the last blank, less the newline that fgets keeps. For "T f\n"
        // the size is 4 and the blank is at 1, so the name starts at 2 and has 4 - 1 - 2 = 1
        // character, "f".
        names.push_back(l.substr(l.rfind(' ') + 1, l.size() - l.rfind(' ') - 2));
    }
    ASSERT_EQ(pclose(p), 0);
    // Sorting makes the comparison independent of the order nm prints; the expected list is
    // therefore in byte order too, and a new entry has to go in its sorted place.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"component_getFactory", "component_getImplementationEnvironment",
                                               "component_writeInfo"}));
}

// Calls the three C entry points without a service manager, so a failure here points at the
// library itself and not at registration.
TEST(Library, EntryPointsDirectly) {
    // RTLD_NOW resolves the library's undefined functions at load, so a missing one fails at this
    // line with a dlerror text instead of at a later call.
    void* lib = dlopen(XMLEXCHANGE_UNO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto env = reinterpret_cast<component_getImplementationEnvironmentFunc>(dlsym(lib, "component_getImplementationEnvironment"));
    auto info = reinterpret_cast<component_writeInfoFunc>(dlsym(lib, "component_writeInfo"));
    auto factory = reinterpret_cast<component_getFactoryFunc>(dlsym(lib, "component_getFactory"));
    ASSERT_TRUE(env && info && factory);

    // Starts as null so that an entry point which writes nothing fails the string comparison.
    const sal_Char* name = nullptr;
    uno_Environment* e = nullptr;
    env(&name, &e);
    EXPECT_STREQ(name, "msci");

    Reference<registry::XRegistryKey> root = cppu::createMemoryRegistryKey();
    // The registry lives in memory; writeInfo has to create the path opened next, implementation
    // name first, then UNO/SERVICES, with one subkey for the service.
    ASSERT_TRUE(info(nullptr, root.get()));
    Reference<registry::XRegistryKey> services =
        root->openKey(OUString(u"/Tollaby.Implementations.XML.GB6Helper/UNO/SERVICES"));
    ASSERT_TRUE(services.is());
    Sequence<OUString> keys = services->getKeyNames();
    ASSERT_EQ(keys.getLength(), 1);
    // A search rather than an equality, because a key name may carry its whole path in front of
    // the service name.
    EXPECT_GE(keys[0].indexOf(OUString(u"Tollaby.XML.GB6Helper")), 0) << keys[0];
    // Without a key to write to, the entry point reports failure by its return value.
    EXPECT_FALSE(info(nullptr, nullptr));

    struct Row { const char* impl; bool found; };
    // The factory is looked up by the exact implementation name. The spelling without the "s" in
    // "Implementations", the service name and the empty name each give null.
    for (Row r : {Row{"Tollaby.Implementations.XML.GB6Helper", true}, Row{"Tollaby.Implementation.XML.GB6Helper", false},
                  Row{"Tollaby.XML.GB6Helper", false}, Row{"", false}}) {
        void* f = factory(r.impl, nullptr, nullptr);
        EXPECT_EQ(f != nullptr, r.found) << r.impl;
        // The factory comes back already acquired. UNO_REF_NO_ACQUIRE lets the temporary take over
        // that count and release it at the end of the statement; an ordinary Reference would add
        // and drop a count of its own and leave the first one standing.
        if (f) Reference<XInterface>(static_cast<XInterface*>(f), UNO_REF_NO_ACQUIRE);  // hand the count back
    }
}

// Follows one object from registration through creation and initialize to its answers about
// itself. Two names are pinned here: registration yields "Tollaby.Implementations.XML.GB6Helper",
// while the object reports "Tollaby.Implementation.XML.GB6Helper", without the "s". Neither is
// accepted as a service name.
TEST(Service, CreatedByNameWithAFrameAndAnsweringForItself) {
    Runtime& rt = Runtime::get();
    ASSERT_EQ(rt.implementations.getLength(), 1);
    EXPECT_EQ(rt.implementations[0], OUString(u"Tollaby.Implementations.XML.GB6Helper"));

    Bound b;
    // Template and table are set before open(), since initialize reads the description at that
    // moment. The node text then comes from the document: (1,1) of the first table is cell A1, so
    // node "a" gives "甲".
    b.describe(u"<r><a>!Table(t1)(1,1)</a></r>").doc->table(u"T", {{u"A1", u"甲"}}).paragraph(u"");
    b.open();
    ASSERT_TRUE(b.svc.x.is() && b.svc.in.is() && b.svc.out.is());
    OUString text;
    EXPECT_EQ(utf8(b.svc.x->getNodeText(OUString(u"a"), text)), "甲") << "initialize read the template";

    Reference<lang::XServiceInfo> info(b.svc.object, UNO_QUERY_THROW);
    EXPECT_EQ(info->getImplementationName(), OUString(u"Tollaby.Implementation.XML.GB6Helper"));
    struct Row { const char16_t* name; bool supported; };
    // The match is exact: a trailing blank, lower case, an implementation name or an empty string
    // is not supported.
    for (Row r : {Row{u"Tollaby.XML.GB6Helper", true}, Row{u"Tollaby.XML.GB6Helper ", false},
                  Row{u"tollaby.xml.gb6helper", false}, Row{u"Tollaby.Implementations.XML.GB6Helper", false},
                  Row{u"Tollaby.Implementation.XML.GB6Helper", false}, Row{u"", false}})
        EXPECT_EQ(bool(info->supportsService(OUString(r.name))), r.supported) << OUString(r.name);
    Sequence<OUString> names = info->getSupportedServiceNames();
    ASSERT_EQ(names.getLength(), 1);
    EXPECT_EQ(names[0], OUString(u"Tollaby.XML.GB6Helper"));

    Reference<lang::XTypeProvider> types(b.svc.object, UNO_QUERY_THROW);
    std::vector<std::string> typeNames;
    for (const Type& t : types->getTypes()) typeNames.push_back(utf8(t.getTypeName()));
    // The vectors are compared element by element, so the order of the types counts as well as the
    // set.
    EXPECT_EQ(typeNames, (std::vector<std::string>{"Tollaby.XML.XGB6Exchange", "Tollaby.Text.XImport", "Tollaby.Text.XExport",
                                                   "dez.ada.vivu.lang.XInitialization", "dez.ada.vivu.lang.XServiceInfo",
                                                   "dez.ada.vivu.lang.XTypeProvider"}));
    // UNO_QUERY leaves the reference empty when the interface is not implemented, where
    // UNO_QUERY_THROW would raise.
    EXPECT_FALSE(Reference<frame::XFrame>(b.svc.object, UNO_QUERY).is());
}

TEST(Service, DestroyedAtTheLastRelease) {
    Bound b;
    b.describe(u"<r/>").open();
    // The weak reference adds no lasting count. Each get() makes a temporary hard reference that
    // is gone at the end of its statement, so the checks themselves don't keep the service alive.
    WeakReference<XInterface> weak(b.svc.object);
    ASSERT_TRUE(weak.get().is());
    // Clears all four references in the struct at once; one left over would keep the object alive.
    // The frame and document in b still exist, so this also shows that they hold no count on the
    // service.
    b.svc = Service();
    EXPECT_FALSE(weak.get().is());
}

// Creation without arguments gives a usable object with no template, and an export then raises the
// same message as an empty description does.
TEST(Service, FactoryAlsoCreatesWithoutArguments) {
    Runtime& rt = Runtime::get();
    Reference<Tollaby::Text::XExport> out(rt.msf->createInstance(OUString(u"Tollaby.XML.GB6Helper")), UNO_QUERY);
    ASSERT_TRUE(out.is());
    EXPECT_EQ(raised([&] { out->exportToString(); }), "XML parse error -1") << "no description without initialize";
}

// Pins the message for each way initialize can fail. Code -2 covers a missing controller or model
// and -3 missing document info; parse error -1 means there was no root element to read, be the
// description empty, a bare declaration or no string. Counted from zero, position 9 in
// "<r><a></r>" is the final ">", where the closing tag that doesn't match <a> ends.
TEST(Initialize, ResultCodes) {
    struct Row {
        const char* what;
        textmodel::FrameOptions options;
        bool descriptionIsString;
        std::u16string description;
        const char* expected;
    };
    // Each variant switches off one part of an otherwise complete frame, so a row's message can be
    // put down to that part alone.
    textmodel::FrameOptions noController, noModel, noInfo;
    noController.controller = false;
    noModel.model = false;
    noInfo.documentInfo = false;
    const Row rows[] = {
        {"no controller", noController, true, u"<r/>", "document access error -2"},
        {"no model", noModel, true, u"<r/>", "document access error -2"},
        {"no document info", noInfo, true, u"<r/>", "document access error -3"},
        {"empty description", {}, true, u"", "XML parse error -1"},
        {"a declaration only", {}, true, u"<?xml version=\"1.0\"?>", "XML parse error -1"},
        {"non-string description", {}, false, u"", "XML parse error -1"},
        {"a broken template", {}, true, u"<r><a></r>", "XML parse error at position 9"},
        {"a good template", {}, true, u"<r/>", "no exception"},
    };
    for (const auto& r : rows) {
        // A new document and service for each row, so that a failed initialize can't colour the
        // next result.
        auto doc = std::make_shared<textmodel::TextDocument>();
        doc->description = r.description;
        doc->descriptionIsString = r.descriptionIsString;
        Reference<frame::XFrame> f = textmodel::createFrame(doc, r.options);
        Service s = createService({});
        Reference<lang::XInitialization> init(s.object, UNO_QUERY_THROW);
        EXPECT_EQ(raised([&] { init->initialize({Any(f)}); }), r.expected) << r.what;
        // The frame is kept whatever happened: the field methods see it.
        if (r.options.controller && r.options.model)
            EXPECT_NE(utf8(s.x->getFieldText(OUString(u"x"))), "xFrame is null") << r.what;
    }
}

// An empty argument list is accepted and changes nothing, while a first argument that is not a
// frame raises -1. Either way no frame is stored, which getFieldText reports as returned text and
// not as an exception.
TEST(Initialize, ArgumentsOtherThanAFrame) {
    Service s = createService({});
    Reference<lang::XInitialization> init(s.object, UNO_QUERY_THROW);
    EXPECT_EQ(raised([&] { init->initialize({}); }), "no exception");
    EXPECT_EQ(utf8(s.x->getFieldText(OUString(u"Fields[a]"))), "xFrame is null");
    EXPECT_EQ(raised([&] { init->initialize({Any(OUString(u"frame"))}); }), "document access error -1");
    EXPECT_EQ(utf8(s.x->getFieldText(OUString(u"Fields[a]"))), "xFrame is null");
}

// Blanks, newline and tab before the XML declaration are tolerated, as is CRLF after it.
TEST(Initialize, DeclarationAfterBlanksAndReinitialisation) {
    Bound b;
    b.describe(u" \n\t<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r><a>one</a></r>").open();
    OUString t;
    EXPECT_EQ(utf8(b.svc.x->getNodeText(OUString(u"a"), t)), "one");
    b.doc->description = u"<r><a>two</a></r>";
    EXPECT_EQ(utf8(b.svc.x->getNodeText(OUString(u"a"), t)), "one") << "the template is read at initialize";
    // A second initialize on the same object, with the same frame, replaces the parsed template;
    // until then a changed description has no effect.
    Reference<lang::XInitialization>(b.svc.object, UNO_QUERY_THROW)->initialize({Any(b.frame)});
    EXPECT_EQ(utf8(b.svc.x->getNodeText(OUString(u"a"), t)), "two");
}

}  // namespace
