// The service manager, single component factories, the implementation-table helpers and
// component contexts, all within one process.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "cppuhelper/bootstrap.hxx"
#include "cppuhelper/component_context.hxx"
#include "cppuhelper/implbase.hxx"
#include "cppuhelper/implementationentry.hxx"
#include "cppuhelper/shlib.hxx"
#include "cppuhelper/supportsservice.hxx"
#include "dez/ada/vivu/beans/XPropertySet.hxx"
#include "dez/ada/vivu/container/XEnumeration.hxx"
#include "dez/ada/vivu/lang/XComponent.hxx"
#include "dez/ada/vivu/lang/XInitialization.hxx"
#include "dez/ada/vivu/lang/XServiceInfo.hxx"

using namespace dez::ada::vivu;
using namespace dez::ada::vivu::uno;
using rtl::OUString;

namespace {

// Raised and lowered by the constructor and destructor of Part, and expected to be 0 once a
// context has been disposed and the references dropped, so it shows leaks. It is atomic because
// the race test creates and destroys parts on several threads. PlainPart objects are not counted.
std::atomic<int> liveParts{0};

// The window through which the tests look into an object that a factory returned as a bare
// XInterface: which maker built it, which arguments it got and which context it was given.
class XPart : public XInterface {
public:
    virtual OUString tag() = 0;
    virtual Sequence<Any> args() = 0;
    virtual Reference<XComponentContext> context() = 0;
    SUITE_UNO_INTERFACE("test.XPart", XInterface)
};

template <bool WithInit>
class Part : public cppu::WeakImplHelper<XPart, lang::XInitialization> {
public:
    // Storing the context takes a counted reference, so a part keeps its context alive. A context
    // that also holds the part, as with the late service below, forms a cycle that ends only when
    // that context is disposed.
    Part(OUString tag, Reference<XComponentContext> ctx) : tag_(tag), ctx_(ctx) { ++liveParts; }
    ~Part() override { --liveParts; }
    OUString tag() override { return tag_; }
    Sequence<Any> args() override { return args_; }
    Reference<XComponentContext> context() override { return ctx_; }
    // Keeps the arguments unread so that a test can compare them. Without this call args() stays
    // an empty sequence.
    void initialize(const Sequence<Any>& a) override { args_ = a; }

private:
    OUString tag_;
    Reference<XComponentContext> ctx_;
    Sequence<Any> args_;
};

// Without XInitialization: the helper answers only for XPart.
class PlainPart : public cppu::WeakImplHelper<XPart> {
public:
    OUString tag() override { return OUString(u"plain"); }
    Sequence<Any> args() override { return {}; }
    Reference<XComponentContext> context() override { return {}; }
};

// The cast to XPart picks one of the base interfaces. Part reaches XInterface through XPart and
// through XInitialization, so a direct conversion to XInterface would be ambiguous.
Reference<XInterface> SAL_CALL makeA(const Reference<XComponentContext>& c) {
    return Reference<XInterface>(static_cast<XPart*>(new Part<true>(OUString(u"A"), c)));
}
Reference<XInterface> SAL_CALL makeB(const Reference<XComponentContext>& c) {
    return Reference<XInterface>(static_cast<XPart*>(new Part<true>(OUString(u"B"), c)));
}
// The context is dropped here, which is why context() of a PlainPart returns an empty reference.
Reference<XInterface> SAL_CALL makePlain(const Reference<XComponentContext>&) {
    return Reference<XInterface>(static_cast<XPart*>(new PlainPart));
}

// Wrapped in an Any because the manager's XSet takes its elements that way. The implementation
// name is the key for removal and for spotting duplicates; the services are the names to create
// by.
Any factory(cppu::ComponentFactoryFunc f, const char16_t* impl, std::initializer_list<OUString> services) {
    return Any(cppu::createSingleComponentFactory(f, OUString(impl), Sequence<OUString>(services)));
}

OUString tagOf(const Reference<XInterface>& x) {
    Reference<XPart> p(x, UNO_QUERY);
    return p.is() ? p->tag() : OUString(u"<none>");
}

// The members are initialised in the order they are declared, and each one is obtained from an
// earlier one, so context has to stay first and mcf before msf and set. GoogleTest builds a new
// fixture for each test.
struct ManagerFixture : ::testing::Test {
    Reference<XComponentContext> context = cppu::defaultBootstrap_InitialComponentContext();
    Reference<lang::XMultiComponentFactory> mcf = context->getServiceManager();
    Reference<lang::XMultiServiceFactory> msf{mcf, UNO_QUERY_THROW};
    Reference<container::XSet> set{mcf, UNO_QUERY_THROW};
    void TearDown() override {
        // Dispose comes first, while the context can still be queried, then the references go, and
        // the count is read last. Locals of the test body are already gone by then, so a part
        // still alive is held by something else.
        Reference<lang::XComponent>(context, UNO_QUERY_THROW)->dispose();
        context.clear();
        mcf.clear();
        msf.clear();
        set.clear();
        EXPECT_EQ(liveParts, 0) << "the context and the manager keep each other alive until dispose";
    }
};

}  // namespace

TEST_F(ManagerFixture, CreatesByServiceOrImplementationNameAndLaterRegistrationsWin) {
    set->insert(factory(makeA, u"impl.A", {OUString(u"svc.Part"), OUString(u"svc.OnlyA")}));
    EXPECT_EQ(tagOf(msf->createInstance(OUString(u"svc.Part"))), OUString(u"A"));
    // Both factories now offer svc.Part and the newer one answers for it. svc.OnlyA and the name
    // impl.A still lead to the first factory.
    set->insert(factory(makeB, u"impl.B", {OUString(u"svc.Part")}));
    EXPECT_EQ(tagOf(msf->createInstance(OUString(u"svc.Part"))), OUString(u"B"));
    EXPECT_EQ(tagOf(msf->createInstance(OUString(u"svc.OnlyA"))), OUString(u"A"));
    EXPECT_EQ(tagOf(msf->createInstance(OUString(u"impl.A"))), OUString(u"A"));
    EXPECT_FALSE(msf->createInstance(OUString(u"svc.Missing")).is());
    EXPECT_FALSE(msf->createInstance(OUString(u"svc.part")).is()) << "names are exact";

    Sequence<OUString> names = msf->getAvailableServiceNames();
    // svc.Part counts once although two factories offer it, and implementation names are not
    // listed: svc.Part and svc.OnlyA make 2.
    EXPECT_EQ(names.getLength(), 2);

    Reference<container::XContentEnumerationAccess> content(msf, UNO_QUERY_THROW);
    Reference<container::XEnumeration> e = content->createContentEnumeration(OUString(u"svc.Part"));
    int count = 0;
    while (e->hasMoreElements()) {
        Reference<lang::XServiceInfo> info(e->nextElement(), UNO_QUERY);
        ASSERT_TRUE(info.is());
        // The newest registration comes first, the same preference createInstance shows. count
        // serves as the index: 0 is impl.B, 1 is impl.A.
        EXPECT_EQ(info->getImplementationName(), OUString(count == 0 ? u"impl.B" : u"impl.A"));
        ++count;
    }
    EXPECT_EQ(count, 2);
    EXPECT_THROW(e->nextElement(), container::NoSuchElementException);
    // An unknown service gives an empty enumeration, not a null reference, so the result can be
    // used without a check.
    EXPECT_FALSE(content->createContentEnumeration(OUString(u"svc.Missing"))->hasMoreElements());

    // Removal takes the implementation name as a string here; the race test passes the factory
    // itself. With impl.B gone, the older registration answers for svc.Part again.
    set->remove(Any(OUString(u"impl.B")));
    EXPECT_EQ(tagOf(msf->createInstance(OUString(u"svc.Part"))), OUString(u"A"));
}

TEST_F(ManagerFixture, ArgumentsReachInitializeAndTheContextReachesTheObject) {
    set->insert(factory(makeA, u"impl.A", {OUString(u"svc.Part")}));
    set->insert(factory(makePlain, u"impl.Plain", {OUString(u"svc.Plain")}));
    Reference<XPart> p(msf->createInstanceWithArguments(OUString(u"svc.Part"), {Any(sal_Int32(3)), Any(OUString(u"x"))}), UNO_QUERY_THROW);
    ASSERT_EQ(p->args().getLength(), 2);
    EXPECT_EQ(p->args()[0].get<sal_Int32>(), 3);
    EXPECT_TRUE(p->context() == context) << "the default context when the caller brings none";

    // This context has one entry and delegates to the fixture's. Passed explicitly, it must reach
    // makeA unchanged in place of the manager's default.
    cppu::ContextEntry_Init own(OUString(u"own"), Any(true));
    Reference<XComponentContext> mine = cppu::createComponentContext(&own, 1, context);
    Reference<XPart> q(mcf->createInstanceWithArgumentsAndContext(OUString(u"svc.Part"), {}, mine), UNO_QUERY_THROW);
    EXPECT_TRUE(q->context() == mine);

    // PlainPart has no initialize, so it can be created only without arguments; passing one has to
    // raise an error.
    EXPECT_EQ(tagOf(msf->createInstance(OUString(u"svc.Plain"))), OUString(u"plain"));
    EXPECT_THROW(msf->createInstanceWithArguments(OUString(u"svc.Plain"), {Any(sal_Int32(1))}), lang::IllegalArgumentException)
        << "arguments must not be dropped silently";
}

TEST_F(ManagerFixture, RejectsWhatIsNoFactoryAndDoubleRegistrations) {
    set->insert(factory(makeA, u"impl.A", {OUString(u"svc.Part")}));
    // The services differ, but the implementation name is taken, and that alone makes it a
    // duplicate.
    EXPECT_THROW(set->insert(factory(makeB, u"impl.A", {OUString(u"svc.Other")})), container::ElementExistException);
    EXPECT_THROW(set->insert(Any(sal_Int32(1))), lang::IllegalArgumentException);
    // A valid interface reference is not enough; the object also has to be a factory.
    EXPECT_THROW(set->insert(Any(Reference<XPart>(new PlainPart))), lang::IllegalArgumentException);
    EXPECT_THROW(set->remove(Any(OUString(u"impl.Nothing"))), container::NoSuchElementException);
    // The refused inserts must leave nothing behind. Had svc.Other been recorded before the
    // duplicate was noticed, this would be 2.
    EXPECT_EQ(msf->getAvailableServiceNames().getLength(), 1);
}

TEST_F(ManagerFixture, DefaultContextPropertyAndDispose) {
    Reference<beans::XPropertySet> props(msf, UNO_QUERY_THROW);
    Reference<XComponentContext> dc;
    ASSERT_TRUE(props->getPropertyValue(OUString(u"DefaultContext")) >>= dc);
    EXPECT_TRUE(dc == context);
    EXPECT_THROW(props->getPropertyValue(OUString(u"Other")), beans::UnknownPropertyException);
    EXPECT_THROW(props->setPropertyValue(OUString(u"DefaultContext"), Any(sal_Int32(1))), lang::IllegalArgumentException);

    set->insert(factory(makeA, u"impl.A", {OUString(u"svc.Part")}));
    // Only the manager is disposed here. TearDown disposes the context afterwards, so that order
    // has to work as well.
    Reference<lang::XComponent>(msf, UNO_QUERY_THROW)->dispose();
    EXPECT_THROW(msf->createInstance(OUString(u"svc.Part")), lang::DisposedException);
}

TEST(ComponentContextTest, EntriesDelegateAndLateServices) {
    Reference<XComponentContext> root = cppu::defaultBootstrap_InitialComponentContext();
    Reference<container::XSet>(root->getServiceManager(), UNO_QUERY_THROW)
        ->insert(factory(makeA, u"impl.A", {OUString(u"svc.Part")}));
    // The third field marks a late entry: its value is the name of a service to create on the
    // first lookup, not the value to hand out.
    cppu::ContextEntry_Init entries[] = {
        {OUString(u"name"), Any(OUString(u"inner"))},
        {OUString(u"/singletons/test.thePart"), Any(OUString(u"svc.Part")), true},
    };
    cppu::ContextEntry_Init outerEntry(OUString(u"outerOnly"), Any(sal_Int32(7)));
    Reference<XComponentContext> outer = cppu::createComponentContext(&outerEntry, 1, root);
    // Lookups go from inner to outer to root. "outerOnly" is not in inner, so outer supplies 7;
    // "missing" is in none of them and gives an empty Any, not an exception.
    Reference<XComponentContext> inner = cppu::createComponentContext(entries, 2, outer);

    EXPECT_EQ(inner->getValueByName(OUString(u"name")).get<OUString>(), OUString(u"inner"));
    EXPECT_EQ(inner->getValueByName(OUString(u"outerOnly")).get<sal_Int32>(), 7);
    EXPECT_FALSE(inner->getValueByName(OUString(u"missing")).hasValue());
    EXPECT_TRUE(inner->getServiceManager() == root->getServiceManager()) << "from the delegate chain";

    Reference<XPart> first(inner->getValueByName(OUString(u"/singletons/test.thePart")), UNO_QUERY);
    ASSERT_TRUE(first.is());
    EXPECT_TRUE(first->context() == inner) << "a late service is made with the context that holds it";
    Reference<XPart> again(inner->getValueByName(OUString(u"/singletons/test.thePart")), UNO_QUERY);
    EXPECT_TRUE(first == again) << "made once";

    // Disposing inner drops its entries and with them its hold on the part, which in turn holds
    // inner. Later lookups return an empty Any.
    Reference<lang::XComponent>(inner, UNO_QUERY_THROW)->dispose();
    EXPECT_FALSE(inner->getValueByName(OUString(u"name")).hasValue());
    // These two references would keep the part alive until the end of the test body, so they have
    // to go before liveParts is read.
    first.clear();
    again.clear();
    Reference<lang::XComponent>(root, UNO_QUERY_THROW)->dispose();
    EXPECT_EQ(liveParts, 0);
}

namespace {
OUString SAL_CALL nameA() { return OUString(u"impl.A"); }
Sequence<OUString> SAL_CALL servicesA() { return {OUString(u"svc.Part"), OUString(u"svc.Alias")}; }
// No length is passed to the helpers, so the entry of null pointers marks the end of the table and
// has to stay last.
const cppu::ImplementationEntry table[] = {
    {makeA, nameA, servicesA, cppu::createSingleComponentFactory, nullptr, 0},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};
}  // namespace

TEST(ImplementationEntryTest, WriteInfoAndFactoryHelpers) {
    Reference<registry::XRegistryKey> root = cppu::createMemoryRegistryKey();
    ASSERT_TRUE(cppu::component_writeInfoHelper(nullptr, root.get(), table));
    EXPECT_FALSE(cppu::component_writeInfoHelper(nullptr, nullptr, table));
    Reference<registry::XRegistryKey> services = root->openKey(OUString(u"/impl.A/UNO/SERVICES"));
    ASSERT_TRUE(services.is());
    Sequence<OUString> names = services->getKeyNames();
    ASSERT_EQ(names.getLength(), 2);
    // Key names are full paths and come back sorted: svc.Alias precedes svc.Part although
    // servicesA lists them the other way round.
    EXPECT_EQ(names[0], OUString(u"/impl.A/UNO/SERVICES/svc.Alias"));
    EXPECT_EQ(names[1], OUString(u"/impl.A/UNO/SERVICES/svc.Part"));
    EXPECT_FALSE(root->openKey(OUString(u"impl.B")).is());

    EXPECT_EQ(cppu::component_getFactoryHelper("impl.B", nullptr, nullptr, table), nullptr);
    EXPECT_EQ(cppu::component_getFactoryHelper("impl.a", nullptr, nullptr, table), nullptr);
    void* p = cppu::component_getFactoryHelper("impl.A", nullptr, nullptr, table);
    ASSERT_NE(p, nullptr);
    // The void pointer is an XInterface pointer that carries one count for the caller. f must take
    // its own count before the release on the next line, or the factory could be destroyed in
    // between.
    Reference<lang::XSingleComponentFactory> f(static_cast<XInterface*>(p), UNO_QUERY);
    static_cast<XInterface*>(p)->release();  // the helper's own count
    ASSERT_TRUE(f.is());
    Reference<lang::XServiceInfo> info(f, UNO_QUERY_THROW);
    EXPECT_EQ(info->getImplementationName(), OUString(u"impl.A"));
    EXPECT_TRUE(info->supportsService(OUString(u"svc.Alias")));
    EXPECT_EQ(tagOf(f->createInstanceWithContext({})), OUString(u"A"));
}

// Creations on several threads while factories come and go: every creation gets an object
// of a registered factory or, for the one that comes and goes, nothing; nothing leaks.
TEST_F(ManagerFixture, CreationsRaceWithRegistrations) {
    // Stays registered throughout, so a null result for svc.Stable is an error. For svc.Coming
    // null is allowed, since impl.B may be absent at that moment.
    set->insert(factory(makeA, u"impl.A", {OUString(u"svc.Stable")}));
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            while (!stop) {
                if (tagOf(msf->createInstance(OUString(u"svc.Stable"))) != OUString(u"A")) ++bad;
                Reference<XInterface> x = msf->createInstanceWithArguments(OUString(u"svc.Coming"), {Any(sal_Int32(1))});
                if (x.is() && tagOf(x) != OUString(u"B")) ++bad;
            }
        });
    // One factory object is registered and removed 300 times, so a thread may still be creating
    // through it while it is being taken out.
    Any b = factory(makeB, u"impl.B", {OUString(u"svc.Coming")});
    for (int i = 0; i < 300; ++i) {
        set->insert(b);
        std::this_thread::yield();
        set->remove(b);
    }
    // The workers loop until they see this flag, so it has to be set before the joins. They also
    // use this function's locals by reference and must end before it returns.
    stop = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(bad, 0);
}
