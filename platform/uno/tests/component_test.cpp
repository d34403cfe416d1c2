// A component library loaded by file name through the service manager, as the office
// loads its components, and the ways a library can be unfit.
#include <gtest/gtest.h>

#include <cstdio>

#include "cppuhelper/bootstrap.hxx"
#include "cppuhelper/component_context.hxx"
#include "cppuhelper/shlib.hxx"
#include "dez/ada/vivu/container/XEnumeration.hxx"
#include "dez/ada/vivu/lang/XComponent.hxx"
#include "dez/ada/vivu/lang/XServiceInfo.hxx"
#include "dez/ada/vivu/lang/XSingleComponentFactory.hxx"
#include "dez/ada/vivu/lang/XTypeProvider.hxx"
#include "osl/file.h"
#include "osl/process.h"
#include "rtl/bootstrap.h"
#include "test_greeter.hxx"

using namespace dez::ada::vivu;
using namespace dez::ada::vivu::uno;
using rtl::OUString;

namespace {

// EXPECT is used because ASSERT returns without a value and so does not compile in a function that
// returns one.
OUString urlOf(const char* path) {
    OUString url;
    EXPECT_EQ(osl_getFileURLFromSystemPath(OUString::fromUtf8(path), &url), osl_File_E_None);
    return url;
}

// The test components lie beside the test program on Windows, and where the build put them on Linux.
OUString componentUrl(const char* file) {
#if defined(_WIN32)
    OUString exe;
    EXPECT_EQ(osl_getExecutableFile(&exe), osl_File_E_None);
    // The + 1 keeps the last slash, so the file name can be appended directly.
    return exe.copy(0, exe.lastIndexOf(u'/') + 1) + OUString::fromUtf8(file);
#else
    return urlOf(file);
#endif
}

#if defined(_WIN32)
const char* const missingComponent = "none.uno.dll";
#else
// A full path here and a bare name on Windows, because componentUrl takes each platform's own
// form.
const char* const missingComponent = "/nonexistent/none.uno.so";
#endif

// GoogleTest makes a new fixture object for each test, so each starts with its own context and an
// empty list of services. msf is built from context and must stay declared after it.
struct LoaderFixture : ::testing::Test {
    Reference<XComponentContext> context = cppu::defaultBootstrap_InitialComponentContext();
    Reference<lang::XMultiServiceFactory> msf{context->getServiceManager(), UNO_QUERY_THROW};
    // Disposing goes through XComponent, which the context must offer: UNO_QUERY_THROW throws if
    // it does not.
    void TearDown() override { Reference<lang::XComponent>(context, UNO_QUERY_THROW)->dispose(); }
};

}  // namespace

TEST_F(LoaderFixture, LoadsByFileNameAndCreatesByServiceName) {
    Sequence<OUString> impls = cppu::registerSharedLibraryComponent(msf, componentUrl(TEST_COMPONENT_GOOD));
    // The result lists implementations, not services: two implementations stand behind the three
    // service names checked next.
    ASSERT_EQ(impls.getLength(), 2);
    Sequence<OUString> services = msf->getAvailableServiceNames();
    EXPECT_EQ(services.getLength(), 3);  // test.Greeter, test.Salute, test.Thrower

    // Goes through the plain factory, with the default context. That has no test.Salutation entry,
    // so the greeting is "Hello".
    Reference<test::XGreeter> plain(msf->createInstance(OUString(u"test.Salute")), UNO_QUERY);
    ASSERT_TRUE(plain.is());
    EXPECT_EQ(plain->greet(OUString(u"世界")), OUString(u"Hello, 世界"));
    EXPECT_EQ(plain->getInitializeCount(), 0) << "created without arguments, not initialised";

    // The new context adds one value on top of the fixture's context. The component reads it from
    // the context it is created with, which is why this greeter says "你好" while the one above does
    // not.
    cppu::ContextEntry_Init salutation(OUString(u"test.Salutation"), Any(OUString(u"你好")));
    Reference<XComponentContext> mine = cppu::createComponentContext(&salutation, 1, context);
    Reference<lang::XMultiComponentFactory> mcf(msf, UNO_QUERY_THROW);
    Reference<test::XGreeter> g(mcf->createInstanceWithArgumentsAndContext(OUString(u"test.Greeter"),
                                                                          {Any(OUString(u"frame")), Any(sal_Int32(5))}, mine),
                                UNO_QUERY);
    ASSERT_TRUE(g.is());
    EXPECT_EQ(g->greet(OUString(u"世界")), OUString(u"你好, 世界"));
    // Creation with arguments initialises the object once, with both arguments in the order given.
    EXPECT_EQ(g->getInitializeCount(), 1);
    ASSERT_EQ(g->getArguments().getLength(), 2);
    EXPECT_EQ(g->getArguments()[1].get<sal_Int32>(), 5);

    Reference<lang::XServiceInfo> info(g, UNO_QUERY_THROW);
    EXPECT_EQ(info->getImplementationName(), OUString(u"test.comp.Greeter"));
    Reference<lang::XTypeProvider> types(g, UNO_QUERY_THROW);
    EXPECT_EQ(types->getTypes().getLength(), 4);
}

TEST_F(LoaderFixture, ExceptionsFromTheLibraryKeepTheirTypeAndMembers) {
    OUString systemPath;
    ASSERT_EQ(osl_getSystemPathFromFileURL(componentUrl(TEST_COMPONENT_GOOD), &systemPath), osl_File_E_None);
    // Registration accepts a file URL or a system path; the other tests pass URLs.
    cppu::registerSharedLibraryComponent(msf, systemPath);  // a system path works too
    try {
        msf->createInstance(OUString(u"test.Thrower"));
        // Reached only if createInstance returns; without it a thrower that does not throw would
        // pass unnoticed.
        FAIL() << "no exception";
    } catch (const lang::WrappedTargetRuntimeException& e) {
        EXPECT_EQ(e.Message, OUString(u"thrower refuses"));
        // The wrapped value must survive the way out of the library too, not just the exception's
        // type and message.
        EXPECT_EQ(e.TargetException.get<sal_Int32>(), 42);
    }
    // The greeter took a string and a number in the test above; a lone boolean is refused by an
    // exception that again has to keep its type across the library boundary.
    EXPECT_THROW(msf->createInstanceWithArguments(OUString(u"test.Greeter"), {Any(true)}), lang::IllegalArgumentException);
}

TEST_F(LoaderFixture, UnfitLibrariesAreRefusedAndChangeNothing) {
    // One library that loads but does not fit, one that is not there, and one location that is no
    // file. `says` is a piece of the message, so each refusal is known to come from its own cause.
    struct Case {
        OUString location;
        const char16_t* says;
    } cases[] = {
        {componentUrl(TEST_COMPONENT_WRONGENV), u"\"native\""},
        {componentUrl(missingComponent), u"cannot load"},
        {OUString(u"http://example.invalid/x.uno.so"), u"not a component library location"},
    };
    for (auto& c : cases) {
        try {
            cppu::registerSharedLibraryComponent(msf, c.location);
            // ADD_FAILURE records the failure and lets the loop go on to the remaining cases,
            // where FAIL would end the test.
            ADD_FAILURE() << c.location;
        } catch (const loader::CannotActivateFactoryException& e) {
            EXPECT_GE(e.Message.indexOf(OUString(c.says)), 0) << e.Message;
        }
    }
    // None of the three refused libraries may have left a service behind.
    EXPECT_EQ(msf->getAvailableServiceNames().getLength(), 0);

    cppu::registerSharedLibraryComponent(msf, componentUrl(TEST_COMPONENT_GOOD));
    EXPECT_THROW(cppu::registerSharedLibraryComponent(msf, componentUrl(TEST_COMPONENT_GOOD)), container::ElementExistException);
    EXPECT_EQ(msf->getAvailableServiceNames().getLength(), 3) << "a refused second registration leaves the first as it was";

    // The library itself is fine here; only the implementation name is unknown to it. The next
    // call shows that the right name gives a factory from the same library.
    EXPECT_THROW(cppu::loadSharedLibComponentFactory(componentUrl(TEST_COMPONENT_GOOD), OUString(u"test.comp.Nobody"), msf, {}),
                 loader::CannotActivateFactoryException);
    Reference<XInterface> f =
        cppu::loadSharedLibComponentFactory(componentUrl(TEST_COMPONENT_GOOD), OUString(u"test.comp.Greeter"), msf, {});
    EXPECT_TRUE(Reference<lang::XSingleComponentFactory>(f, UNO_QUERY).is());
}

TEST(BootstrapComponentsTest, TheIniFileNamesTheComponentsToLoad) {
    OUString tmp;
    ASSERT_EQ(osl_getTempDirURL(&tmp), osl_File_E_None);
    // Named by process, since test runs of other build folders share the temporary folder.
    OUString ini = tmp + OUString(u"/uno-components-test-") + OUString::number(sal_Int64(osl_getProcessIdentifier())) +
                   OUString(u".ini");
    OUString iniPath;
    ASSERT_EQ(osl_getSystemPathFromFileURL(ini, &iniPath), osl_File_E_None);
    // Opening with "wb" empties the file first, so each call replaces the whole ini file and
    // nothing from the step before remains. The ASSERT leaves the lambda only, not the test.
    auto write = [&](const std::string& text) {
        FILE* f = std::fopen(iniPath.toUtf8().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    };
    // Two things are tried at once: the value is a macro over another key of the same file, and
    // the blanks around it must not become part of the library's location.
    write("[Bootstrap]\nCOMPONENT_DIR=" + componentUrl(TEST_COMPONENT_GOOD).toUtf8() + "\nUNO_COMPONENTS=  $COMPONENT_DIR  \n");
    Reference<XComponentContext> context = cppu::defaultBootstrap_InitialComponentContext(ini);
    Reference<lang::XMultiServiceFactory> msf(context->getServiceManager(), UNO_QUERY_THROW);
    Reference<test::XGreeter> g(msf->createInstance(OUString(u"test.Greeter")), UNO_QUERY);
    ASSERT_TRUE(g.is());
    EXPECT_EQ(g->greet(OUString(u"x")), OUString(u"Hello, x"));
    // The greeter is released before its context is disposed, so no reference to the component
    // outlives the context.
    g.clear();
    Reference<lang::XComponent>(context, UNO_QUERY_THROW)->dispose();

    // This file has no section header at all, and its key still counts: the unfit library it names
    // must make the bootstrap fail.
    write("UNO_COMPONENTS=" + componentUrl(TEST_COMPONENT_WRONGENV).toUtf8() + "\n");
    EXPECT_THROW(cppu::defaultBootstrap_InitialComponentContext(ini), loader::CannotActivateFactoryException);
    // The file now names no component, so the exception expected next can only come from the
    // variable set on the line below.
    write("[Bootstrap]\n");
    rtl_bootstrap_set(OUString(u"UNO_COMPONENTS"), componentUrl(missingComponent));
    EXPECT_THROW(cppu::defaultBootstrap_InitialComponentContext(ini), loader::CannotActivateFactoryException)
        << "a set variable wins over the file";
    // The variable belongs to the whole process and would make later bootstraps fail. The call
    // after it shows that an empty value loads nothing and gives a working context.
    rtl_bootstrap_set(OUString(u"UNO_COMPONENTS"), OUString());
    Reference<lang::XComponent>(cppu::defaultBootstrap_InitialComponentContext(ini), UNO_QUERY_THROW)->dispose();
    std::remove(iniPath.toUtf8().c_str());
}
