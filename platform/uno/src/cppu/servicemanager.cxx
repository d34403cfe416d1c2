// The service manager: factories by implementation and service name, created with the
// default context unless the caller brings one.
#include <algorithm>
#include <mutex>
#include <vector>

#include "cppuhelper/eventlisteners.hxx"
#include "cppuhelper/bootstrap.hxx"
#include "cppuhelper/implbase.hxx"
#include "cppuhelper/supportsservice.hxx"
#include "dez/ada/vivu/beans/XPropertySet.hxx"
#include "dez/ada/vivu/container/XEnumeration.hxx"
#include "dez/ada/vivu/lang/XComponent.hxx"
#include "dez/ada/vivu/lang/XServiceInfo.hxx"
#include "dez/ada/vivu/lang/XSingleComponentFactory.hxx"
#include "dez/ada/vivu/lang/XSingleServiceFactory.hxx"

using namespace ::dez::ada::vivu;
using namespace ::dez::ada::vivu::uno;
using ::rtl::OUString;

namespace {

// Keeps a list of factories and creates objects from them by service or implementation name. The
// creation methods all end in create, which fills in the default context, asks candidates for the
// matching factories and tries them in order. Enumerations are handed a copy of the list, so they
// go on unchanged while factories are inserted or removed, and each keeps its own position under
// its own lock. One mutex in the manager guards the list, the default context and the disposed
// flag; since it is not recursive, it is released before a factory is asked to create anything.
class AnyEnumeration : public cppu::WeakImplHelper<container::XEnumeration> {
public:
    explicit AnyEnumeration(std::vector<Any> items) : items_(std::move(items)) {}
    sal_Bool hasMoreElements() override {
        std::lock_guard<std::mutex> g(mutex_);
        return next_ < items_.size();
    }
    Any nextElement() override {
        std::lock_guard<std::mutex> g(mutex_);
        if (next_ >= items_.size()) throw container::NoSuchElementException(OUString(u"no more elements"));
        return items_[next_++];
    }

private:
    std::mutex mutex_;
    std::vector<Any> items_;
    size_t next_ = 0;
};

// The factories are held strongly, and so is the default context, so a context that holds the
// manager in turn keeps both alive until dispose is called.
class ServiceManager
    : public cppu::WeakImplHelper<lang::XMultiServiceFactory, lang::XMultiComponentFactory, container::XSet,
                                  container::XContentEnumerationAccess, beans::XPropertySet, lang::XServiceInfo,
                                  lang::XComponent> {
public:
    // XMultiComponentFactory
    Reference<XInterface> createInstanceWithContext(const OUString& name, const Reference<XComponentContext>& context) override {
        // A null arguments pointer means that none were given and picks the creation call without
        // arguments. An empty sequence is not the same: it still goes through the call with
        // arguments, and so may reach an object's initialize.
        return create(name, nullptr, context);
    }
    Reference<XInterface> createInstanceWithArgumentsAndContext(const OUString& name, const Sequence<Any>& arguments,
                                                                const Reference<XComponentContext>& context) override {
        return create(name, &arguments, context);
    }
    // XMultiServiceFactory
    Reference<XInterface> createInstance(const OUString& name) override { return create(name, nullptr, {}); }
    Reference<XInterface> createInstanceWithArguments(const OUString& name, const Sequence<Any>& arguments) override {
        // The empty context makes create use the default one.
        return create(name, &arguments, {});
    }
    Sequence<OUString> getAvailableServiceNames() override {
        std::lock_guard<std::mutex> g(mutex_);
        std::vector<OUString> names;
        for (auto& f : factories_)
            for (auto& s : f.services)
                if (std::find(names.begin(), names.end(), s) == names.end()) names.push_back(s);
        return Sequence<OUString>(names.data(), sal_Int32(names.size()));
    }

    // XSet of factories. A factory names itself and its services through XServiceInfo.
    Type getElementType() override { return XInterface::static_type(); }
    sal_Bool hasElements() override {
        std::lock_guard<std::mutex> g(mutex_);
        return !factories_.empty();
    }
    Reference<container::XEnumeration> createEnumeration() override {
        std::lock_guard<std::mutex> g(mutex_);
        std::vector<Any> all;
        for (auto& f : factories_) all.emplace_back(f.factory);
        return new AnyEnumeration(std::move(all));
    }
    sal_Bool has(const Any& element) override {
        Reference<XInterface> f;
        // An element that holds no object is simply not in the set, so this is no error.
        if (!(element >>= f) || !f.is()) return false;
        std::lock_guard<std::mutex> g(mutex_);
        return std::any_of(factories_.begin(), factories_.end(),
                           [&](const Factory& x) { return x.factory.get() == f.get(); });
    }
    // Does all the asking of the factory before the lock is taken, since those calls run its code,
    // which may call back into the manager. Under the lock only the stored data are compared and
    // the entry is added.
    void insert(const Any& element) override {
        Reference<XInterface> f;
        Reference<lang::XServiceInfo> info;
        // The order of the tests matters: f has to be filled from the element before it can be
        // queried for XServiceInfo, and info is needed for the message and the names below.
        if (!(element >>= f) || !f.is() || !(info = Reference<lang::XServiceInfo>(f, UNO_QUERY)).is())
            throw lang::IllegalArgumentException(OUString(u"a factory must be an object with XServiceInfo"), self(), 0);
        // One of the two interfaces is enough, as create knows how to call both.
        if (!Reference<lang::XSingleComponentFactory>(f, UNO_QUERY).is() && !Reference<lang::XSingleServiceFactory>(f, UNO_QUERY).is())
            throw lang::IllegalArgumentException(OUString(u"not a factory: ") + info->getImplementationName(), self(), 0);
        Factory entry{f, info->getImplementationName(), {}};
        for (const OUString& s : info->getSupportedServiceNames()) entry.services.push_back(s);
        std::lock_guard<std::mutex> g(mutex_);
        // Refuses the same object twice and also a different object with an implementation name
        // already in use. Sharing a service name is allowed, and is how a later factory takes over
        // a service.
        for (auto& x : factories_)
            if (x.factory.get() == f.get() || x.implementation == entry.implementation)
                throw container::ElementExistException(OUString(u"already registered: ") + entry.implementation, self());
        factories_.push_back(std::move(entry));
    }
    // Accepts either the factory object or a string with its implementation name. Any other
    // element leaves it at end and is reported like a factory that is not registered.
    void remove(const Any& element) override {
        Reference<XInterface> f;
        OUString implementation;
        std::lock_guard<std::mutex> g(mutex_);
        auto it = factories_.end();
        if ((element >>= f) && f.is())
            it = std::find_if(factories_.begin(), factories_.end(),
                              [&](const Factory& x) { return x.factory.get() == f.get(); });
        else if (element >>= implementation)
            it = std::find_if(factories_.begin(), factories_.end(), [&](const Factory& x) { return x.implementation == implementation; });
        if (it == factories_.end()) throw container::NoSuchElementException(OUString(u"no such factory"), self());
        factories_.erase(it);
    }

    // XContentEnumerationAccess: the factories of one service, the one used first at the front.
    Reference<container::XEnumeration> createContentEnumeration(const OUString& service) override {
        // No lock here, because candidates takes it. The name may also be an implementation name,
        // as it may for create.
        std::vector<Any> found;
        for (auto& f : candidates(service)) found.emplace_back(f);
        return new AnyEnumeration(std::move(found));
    }

    // XPropertySet
    void setPropertyValue(const OUString& name, const Any& value) override {
        // The manager has this one property; the name is compared exactly, case included.
        if (!name.equalsAscii("DefaultContext")) throw beans::UnknownPropertyException(name, self());
        Reference<XComponentContext> context;
        if (!(value >>= context)) throw lang::IllegalArgumentException(OUString(u"DefaultContext takes a component context"), self(), 1);
        std::lock_guard<std::mutex> g(mutex_);
        defaultContext_ = context;
    }
    Any getPropertyValue(const OUString& name) override {
        if (!name.equalsAscii("DefaultContext")) throw beans::UnknownPropertyException(name, self());
        std::lock_guard<std::mutex> g(mutex_);
        // Before a context is set, the Any holds an empty reference.
        return Any(defaultContext_);
    }

    // XServiceInfo
    OUString getImplementationName() override { return OUString(u"dez.ada.vivu.comp.ServiceManager"); }
    sal_Bool supportsService(const OUString& name) override { return cppu::supportsService(this, name); }
    Sequence<OUString> getSupportedServiceNames() override {
        return {OUString(u"dez.ada.vivu.lang.MultiServiceFactory"), OUString(u"dez.ada.vivu.lang.ServiceManager")};
    }

    // XComponent: lets go of every factory and of the default context, which breaks the
    // cycle between the manager and the context that holds it.
    void dispose() override {
        // Declared outside the locked block so that the factories are released at the end of the
        // method, after the mutex is free and the listeners have been told. Destructors run by
        // that release may call the manager, which would block forever if the mutex were still
        // held.
        std::vector<Factory> factories;
        Reference<XComponentContext> context;
        {
            std::lock_guard<std::mutex> g(mutex_);
            // A second call returns here, so the listeners are notified once, even when two
            // threads dispose at the same time.
            if (disposed_) return;
            disposed_ = true;
            factories.swap(factories_);
            context = std::move(defaultContext_);
        }
        // Called without the mutex, since a listener may well call back into the manager.
        listeners_.disposeAndClear(lang::EventObject(self()));
    }
    void addEventListener(const Reference<lang::XEventListener>& l) override { listeners_.add(l); }
    void removeEventListener(const Reference<lang::XEventListener>& l) override { listeners_.remove(l); }

private:
    // The names are copied at insertion, so that lookups need not call the factory under the lock;
    // names it reports differently later go unnoticed.
    struct Factory {
        // Taken out of an Any as XInterface, which queries the object for it: the same pointer
        // for the same object, so two are compared without asking either again.
        Reference<XInterface> factory;
        OUString implementation;
        std::vector<OUString> services;
    };

    // The class inherits XInterface through several interfaces, so the cast picks one path and
    // keeps the conversion unambiguous.
    Reference<XInterface> self() { return Reference<XInterface>(static_cast<lang::XMultiServiceFactory*>(this)); }

    // By service name, the factory inserted last first, so that a later registration
    // (a test's fake, say) takes over a service; an implementation name also finds its factory.
    std::vector<Reference<XInterface>> candidates(const OUString& name) {
        std::lock_guard<std::mutex> g(mutex_);
        std::vector<Reference<XInterface>> found;
        for (auto it = factories_.rbegin(); it != factories_.rend(); ++it)
            if (std::find(it->services.begin(), it->services.end(), name) != it->services.end()) found.push_back(it->factory);
        // Matches by implementation name come after those by service. The search in found keeps a
        // factory from appearing twice when it lists its own implementation name as a service.
        // Since insert keeps these names unique, this loop adds at most one.
        for (auto it = factories_.rbegin(); it != factories_.rend(); ++it)
            if (it->implementation == name && std::find(found.begin(), found.end(), it->factory) == found.end())
                found.push_back(it->factory);
        return found;
    }

    // An empty reference when nothing is registered under the name; a factory's own
    // exceptions reach the caller.
    Reference<XInterface> create(const OUString& name, const Sequence<Any>* arguments, Reference<XComponentContext> context) {
        {
            std::lock_guard<std::mutex> g(mutex_);
            if (disposed_) throw lang::DisposedException(OUString(u"the service manager is disposed"), self());
            // A context from the caller wins. The default is copied under the lock, so the whole
            // creation uses one context even if the property changes meanwhile.
            if (!context.is()) context = defaultContext_;
        }
        // A factory that returns an empty reference is passed over and the next one tried, but an
        // exception ends the search. The list holds references of its own, so a factory removed
        // meanwhile stays alive until the loop is done.
        for (auto& f : candidates(name)) {
            Reference<XInterface> made;
            if (Reference<lang::XSingleComponentFactory> fc(f, UNO_QUERY); fc.is()) {
                made = arguments ? fc->createInstanceWithArgumentsAndContext(*arguments, context)
                                 : fc->createInstanceWithContext(context);
            } else if (Reference<lang::XSingleServiceFactory> fs(f, UNO_QUERY); fs.is()) {
                // This older interface has no parameter for the context, so the one chosen above
                // does not reach the factory.
                made = arguments ? fs->createInstanceWithArguments(*arguments) : fs->createInstance();
            }
            if (made.is()) return made;
        }
        return Reference<XInterface>();
    }

    // Guards factories_, defaultContext_ and disposed_; listeners_ is used without it.
    std::mutex mutex_;
    std::vector<Factory> factories_;
    Reference<XComponentContext> defaultContext_;
    cppu::EventListenerList listeners_;
    bool disposed_ = false;
};

}  // namespace

namespace cppu {

Reference<lang::XMultiComponentFactory> SAL_CALL createServiceManager() {
    // The cast chooses the interface to return; callers reach the others, such as XSet or
    // XPropertySet, by querying the result.
    return Reference<lang::XMultiComponentFactory>(static_cast<lang::XMultiComponentFactory*>(new ServiceManager));
}

}  // namespace cppu
