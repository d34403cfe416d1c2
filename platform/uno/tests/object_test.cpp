// References, queries, weak references and the implementation helper, including reference
// counting and weak-to-strong upgrades racing with the last release.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "cppuhelper/implbase.hxx"
#include "cppuhelper/supportsservice.hxx"
#include "cppuhelper/weakref.hxx"
#include "dez/ada/vivu/lang/XServiceInfo.hxx"
#include "dez/ada/vivu/uno/XCurrentContext.hxx"

using namespace dez::ada::vivu;
using namespace dez::ada::vivu::uno;
using rtl::OUString;

namespace test {

class XNamed : public XInterface {
public:
    virtual OUString getName() = 0;
    SUITE_UNO_INTERFACE("test.XNamed", XInterface)
};
// Thing lists XTitled but not XNamed, so a query for XNamed succeeds only if the bases of the
// listed interfaces are searched too.
class XTitled : public XNamed {
public:
    virtual OUString getTitle() = 0;
    SUITE_UNO_INTERFACE("test.XTitled", XNamed)
};
class XCounter : public XInterface {
public:
    virtual sal_Int32 next() = 0;
    SUITE_UNO_INTERFACE("test.XCounter", XInterface)
};
// No class here implements this one; queries for it have to fail.
class XUnused : public XInterface {
public:
    SUITE_UNO_INTERFACE("test.XUnused", XInterface)
};

// Raised by the constructors and lowered by the destructors of Thing and Announcer, so a leak
// leaves it above zero and a double delete below. The tests compare it with absolute numbers and
// so rely on earlier tests having let go of their objects. It is atomic because the last release
// can happen on any thread.
std::atomic<int> liveObjects{0};

class Thing : public cppu::WeakImplHelper3<XTitled, XCounter, lang::XServiceInfo> {
public:
    Thing() { ++liveObjects; }
    ~Thing() override { --liveObjects; }
    OUString getName() override { return OUString(u"thing"); }
    OUString getTitle() override { return OUString(u"The Thing"); }
    sal_Int32 next() override { return ++n_; }
    OUString getImplementationName() override { return OUString(u"test.Thing"); }
    sal_Bool supportsService(const OUString& name) override { return cppu::supportsService(this, name); }
    Sequence<OUString> getSupportedServiceNames() override { return {OUString(u"test.ThingService")}; }

private:
    // A plain integer: next() must not be called from several threads at once, and the threaded
    // tests below call only getName().
    sal_Int32 n_ = 0;
};

}  // namespace test

using namespace test;

TEST(ReferenceTest, QueryFindsEachInterfaceAndItsBases) {
    Reference<XCounter> counter(new Thing);
    ASSERT_EQ(liveObjects, 1);
    Reference<XTitled> titled(counter, UNO_QUERY);
    ASSERT_TRUE(titled.is());
    Reference<XNamed> named(counter, UNO_QUERY);  // a base of XTitled
    ASSERT_TRUE(named.is());
    EXPECT_EQ(named->getName(), OUString(u"thing"));
    EXPECT_EQ(titled->getTitle(), OUString(u"The Thing"));
    // Thing does not list XTypeProvider; the implementation helper supplies it.
    Reference<lang::XTypeProvider> types(named, UNO_QUERY);
    ASSERT_TRUE(types.is());
    EXPECT_EQ(types->getTypes().getLength(), 4);
    // The id belongs to the class, not the object: a second, short-lived Thing must report the
    // same one.
    EXPECT_EQ(types->getImplementationId(), Reference<lang::XTypeProvider>(Reference<XCounter>(new Thing), UNO_QUERY)->getImplementationId());
    Reference<XUnused> none(counter, UNO_QUERY);
    EXPECT_FALSE(none.is());
    EXPECT_THROW((Reference<XUnused>(counter, UNO_QUERY_THROW)), RuntimeException);
    Reference<lang::XServiceInfo> info(counter, UNO_QUERY_THROW);
    EXPECT_TRUE(info->supportsService(OUString(u"test.ThingService")));
    // Service names are compared exactly, including case.
    EXPECT_FALSE(info->supportsService(OUString(u"test.thingservice")));
    // Querying an empty reference gives an empty reference and does not throw.
    Reference<XNamed> empty(Reference<XCounter>(), UNO_QUERY);
    EXPECT_FALSE(empty.is());
}

TEST(ReferenceTest, IdentityIsTheObjectNotThePointer) {
    Reference<XCounter> counter(new Thing);
    Reference<XNamed> named(counter, UNO_QUERY);
    // XCounter and XTitled are separate base subobjects of Thing, so the two raw addresses differ
    // although the object is one. Comparing pointers would therefore call them different, and
    // operator== has to go by identity.
    EXPECT_NE(static_cast<void*>(counter.get()), static_cast<void*>(named.get()));
    EXPECT_TRUE(counter == named);
    Reference<XCounter> other(new Thing);
    EXPECT_FALSE(counter == other);
    // This is the UNO identity rule: a query for XInterface gives the same pointer whichever
    // interface it starts from.
    Reference<XInterface> a(counter, UNO_QUERY), b(named, UNO_QUERY);
    EXPECT_EQ(a.get(), b.get());
}

TEST(ReferenceTest, CountsKeepTheObjectExactlyAsLongAsNeeded) {
    {
        Reference<XCounter> a(new Thing);
        Reference<XCounter> b = a;
        // b alone now keeps the object alive.
        a.clear();
        EXPECT_EQ(liveObjects, 1);
        EXPECT_EQ(b->next(), 1);
        // A move passes ownership on and leaves the source empty, so c is the only owner until the
        // block ends.
        Reference<XCounter> c = std::move(b);
        EXPECT_FALSE(b.is());
        EXPECT_EQ(liveObjects, 1);
    }
    EXPECT_EQ(liveObjects, 0);
}

TEST(AnyInterfaceTest, ExtractionQueriesTheHeldObject) {
    Reference<XCounter> counter(new Thing);
    Any a(counter);
    // The Any records the reference's declared interface, not the class of the object behind it.
    EXPECT_EQ(a.getValueTypeName(), OUString(u"test.XCounter"));
    Reference<XNamed> named;
    // XNamed is unrelated to the recorded XCounter, so this works only because extraction queries
    // the object itself.
    ASSERT_TRUE(a >>= named);
    EXPECT_EQ(named->getName(), OUString(u"thing"));
    Reference<XUnused> unused;
    EXPECT_FALSE(a >>= unused);
    Reference<XNamed> fromString(named);
    EXPECT_FALSE(Any(OUString(u"x")) >>= fromString);
    EXPECT_TRUE(fromString.is());  // untouched
    Reference<XNamed> viaCtor(a, UNO_QUERY);
    EXPECT_TRUE(viaCtor.is());
    EXPECT_THROW((Reference<XUnused>(a, UNO_QUERY_THROW)), RuntimeException);
    Any emptyRef{Reference<XCounter>()};
    EXPECT_EQ(emptyRef.getValueTypeClass(), TypeClass_INTERFACE);
    // An empty reference is still an interface value, so extraction succeeds and empties the
    // target. That differs from the failed extraction above, which leaves its target as it was.
    EXPECT_TRUE(emptyRef >>= named);
    EXPECT_FALSE(named.is());
}

TEST(WeakReferenceTest, FollowsTheObjectAndEmptiesWhenItGoes) {
    Reference<XCounter> strong(new Thing);
    // The strong reference made here is a temporary and is gone after this statement; the weak one
    // does not keep the object alive.
    WeakReference<XNamed> weak(Reference<XNamed>(strong, UNO_QUERY));
    Reference<XNamed> again = weak;
    ASSERT_TRUE(again.is());
    EXPECT_EQ(again->getName(), OUString(u"thing"));
    // The upgraded reference is an owner like any other, so both it and strong must be dropped
    // before the object goes.
    again.clear();
    strong.clear();
    EXPECT_EQ(liveObjects, 0);
    EXPECT_FALSE(weak.get().is());
    WeakReference<XNamed> copy = weak;
    EXPECT_FALSE(copy.get().is());
}

// Many threads take and drop strong references made from one weak reference while the
// owner drops the last strong one. Every object must die exactly once, and no upgrade may
// return an object that is already being destroyed.
TEST(WeakReferenceTest, UpgradesRaceWithTheLastRelease) {
    // Whether an upgrade meets the last release depends on timing, so the race is run many times
    // with a fresh object.
    for (int round = 0; round < 200; ++round) {
        Reference<XCounter> strong(new Thing);
        WeakReference<XCounter> weak(strong);
        // Holds the workers back until all of them exist, so that their upgrades overlap the
        // release instead of finishing before it.
        std::atomic<bool> go{false};
        std::atomic<int> upgrades{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                while (!go) std::this_thread::yield();
                for (int i = 0; i < 200; ++i) {
                    Reference<XCounter> r = weak.get();
                    if (r.is()) {
                        // Querying the upgraded reference and calling through it touches the
                        // object, which would expose one already being destroyed; "thing" has 5
                        // characters. How many upgrades succeed depends on the scheduler.
                        Reference<XNamed> n(r, UNO_QUERY);
                        if (n.is() && n->getName().getLength() == 5) ++upgrades;
                    }
                }
            });
        go = true;
        std::this_thread::yield();
        strong.clear();
        // A worker may be the one that drops the last reference, so the count is certain only
        // after the joins.
        for (auto& t : threads) t.join();
        EXPECT_FALSE(weak.get().is());
        ASSERT_EQ(liveObjects, 0) << "round " << round;
    }
}

TEST(ReferenceTest, SharedReferenceCountsUnderThreads) {
    Reference<XCounter> shared(new Thing);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                // shared itself is only read until the threads are joined; what they contend for
                // is the object's count. Each pass takes references through a copy, a query and an
                // Any and drops them again, so one lost update would end in a leak or an early
                // delete.
                Reference<XCounter> copy = shared;
                Reference<XNamed> named(copy, UNO_QUERY);
                Any held(named);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(liveObjects, 1);
    shared.clear();
    EXPECT_EQ(liveObjects, 0);
}

namespace {
// One link in a chain of contexts: it answers for its own name, passes other names to the next
// link, and the last link returns an empty Any.
class Values : public cppu::WeakImplHelper1<XCurrentContext> {
public:
    Values(OUString name, Any value, Reference<XCurrentContext> next) : name_(name), value_(value), next_(next) {}
    Any getValueByName(const OUString& name) override {
        if (name == name_) return value_;
        return next_.is() ? next_->getValueByName(name) : Any();
    }

private:
    OUString name_;
    Any value_;
    Reference<XCurrentContext> next_;
};
}  // namespace

TEST(CurrentContextTest, LayersStackPerThreadAndUnwind) {
    EXPECT_FALSE(getCurrentContext().is());
    {
        // The argument is evaluated before the layer takes effect, so the new context gets the
        // previous one as its next link. Here that is empty.
        ContextLayer outer(new Values(OUString(u"a"), Any(sal_Int32(1)), getCurrentContext()));
        {
            ContextLayer inner(new Values(OUString(u"b"), Any(sal_Int32(2)), getCurrentContext()));
            // The inner context does not know "a" and finds it through its link to the outer one.
            EXPECT_EQ(getCurrentContext()->getValueByName(OUString(u"a")).get<sal_Int32>(), 1);
            EXPECT_EQ(getCurrentContext()->getValueByName(OUString(u"b")).get<sal_Int32>(), 2);
            bool otherThreadSees = true;
            // The current context belongs to a thread, and a new thread starts without one.
            std::thread([&] { otherThreadSees = getCurrentContext().is(); }).join();
            EXPECT_FALSE(otherThreadSees);
        }
        // With the inner layer gone the outer context is current again; it has no next link, so
        // "b" has no value.
        EXPECT_FALSE(getCurrentContext()->getValueByName(OUString(u"b")).hasValue());
    }
    EXPECT_FALSE(getCurrentContext().is());
}

namespace {
std::atomic<int> seenAsSource{0};
// Tells whoever cares, with itself as the source, when it goes: the object is handed out
// again from inside its own destructor.
class Announcer : public cppu::WeakImplHelper1<XCounter> {
public:
    Announcer() { ++liveObjects; }
    ~Announcer() override {
        // Acquires the object during its destruction and releases it when the destructor's body
        // ends. That release must not start a second deletion.
        Reference<XInterface> self(static_cast<XCounter*>(this));
        if (self.is()) ++seenAsSource;
        --liveObjects;
    }
    sal_Int32 next() override { return 0; }
};
}  // namespace

TEST(ReferenceTest, AnObjectHandedOutFromItsDestructorIsDeletedOnce) {
    {
        Reference<XCounter> a(new Announcer);
        WeakReference<XCounter> weak(a);
        a.clear();
        EXPECT_FALSE(weak.get().is());
    }
    // Each run of the destructor that gets a reference adds one, so exactly 1 means that it was
    // not entered again.
    EXPECT_EQ(seenAsSource, 1);
    EXPECT_EQ(liveObjects, 0);
}
