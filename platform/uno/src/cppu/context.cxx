// Component contexts built from entries, with a delegate for everything else.
#include <map>
#include <mutex>

#include "cppuhelper/eventlisteners.hxx"
#include "cppuhelper/component_context.hxx"
#include "cppuhelper/implbase.hxx"
#include "dez/ada/vivu/lang/XComponent.hxx"
#include "dez/ada/vivu/lang/XSingleComponentFactory.hxx"

using namespace ::dez::ada::vivu;
using namespace ::dez::ada::vivu::uno;
using ::rtl::OUString;

namespace {

// Answers lookups by name from a map of entries, and passes names it does not hold to an optional
// delegate context. An entry may be late: it then holds a factory or a service name until the
// first lookup, which creates the object and stores it in place. The mutex guards the map and the
// delegate, and is released before calls into other objects, since those may come back to this
// context. Disposing empties the map, tells the listeners and then disposes the entries.
const OUString& serviceManagerEntry() {
    static const OUString name(u"/singletons/dez.ada.vivu.lang.theServiceManager");
    return name;
}

class ComponentContext : public cppu::WeakImplHelper<XComponentContext, lang::XComponent> {
public:
    ComponentContext(const cppu::ContextEntry_Init* entries, sal_Int32 count, const Reference<XComponentContext>& delegate)
        : delegate_(delegate) {
        // A name given twice keeps its last entry.
        for (sal_Int32 i = 0; i < count; ++i) entries_[entries[i].name] = Entry{entries[i].value, bool(entries[i].bLateInitService)};
    }

    Any getValueByName(const OUString& name) override {
        Reference<XComponentContext> delegate;
        Any lateSource;
        {
            std::lock_guard<std::mutex> g(mutex_);
            auto it = entries_.find(name);
            if (it != entries_.end()) {
                if (!it->second.lateInit) return it->second.value;
                lateSource = it->second.value;
            } else {
                delegate = delegate_;
            }
        }
        // A late entry with an empty source also ends here; `delegate` was not set for it, so the
        // result is an empty Any.
        if (!lateSource.hasValue()) return delegate.is() ? delegate->getValueByName(name) : Any();
        // Created outside the lock: the new object may well ask this context for values.
        Any made = createLate(lateSource);
        std::lock_guard<std::mutex> g(mutex_);
        auto it = entries_.find(name);
        // The entry is gone when dispose ran during the creation; the caller still gets the
        // object, but it is not stored.
        if (it == entries_.end()) return made;
        if (it->second.lateInit) it->second = Entry{made, false};  // the first one made wins
        return it->second.value;
    }

    // The context's own entry decides: if it exists but holds no manager, the result is null and
    // the delegate is not asked.
    Reference<lang::XMultiComponentFactory> getServiceManager() override {
        Any sm = getValueByName(serviceManagerEntry());
        Reference<lang::XMultiComponentFactory> r;
        if (sm >>= r) {
            if (r.is()) return r;
        }
        Reference<XComponentContext> delegate;
        {
            std::lock_guard<std::mutex> g(mutex_);
            if (entries_.count(serviceManagerEntry())) return r;
            delegate = delegate_;
        }
        return delegate.is() ? delegate->getServiceManager() : Reference<lang::XMultiComponentFactory>();
    }

    void dispose() override {
        std::map<OUString, Entry> entries;
        {
            std::lock_guard<std::mutex> g(mutex_);
            // Taking the map out under the lock means a second dispose finds no entries, and
            // lookups made from now on find nothing. The delegate is released, not disposed.
            entries.swap(entries_);
            delegate_.clear();
        }
        listeners_.disposeAndClear(lang::EventObject(Reference<XInterface>(static_cast<XComponentContext*>(this))));
        // The service manager last, since the other entries may still use it while they go.
        Reference<lang::XComponent> manager;
        for (auto& [name, entry] : entries) {
            Reference<lang::XComponent> c;
            // A late entry that was never looked up has no object to dispose.
            if (entry.lateInit || !(entry.value >>= c) || !c.is()) continue;
            // The context may be among its own entries; comparing the XInterface references
            // identifies the object whichever interface the entry holds.
            if (Reference<XInterface>(c, UNO_QUERY) == Reference<XInterface>(static_cast<XComponentContext*>(this))) continue;
            if (name == serviceManagerEntry()) manager = c;
            else c->dispose();
        }
        if (manager.is()) manager->dispose();
    }
    void addEventListener(const Reference<lang::XEventListener>& l) override { listeners_.add(l); }
    void removeEventListener(const Reference<lang::XEventListener>& l) override { listeners_.remove(l); }

private:
    struct Entry {
        Any value;
        // While true, `value` is the factory or service name, not the object.
        bool lateInit = false;
    };

    // Must run without `mutex_` held, because getServiceManager locks it and std::mutex is not
    // recursive.
    Any createLate(const Any& source) {
        Reference<XComponentContext> self(static_cast<XComponentContext*>(this));
        Reference<lang::XSingleComponentFactory> factory;
        if (source >>= factory) return factory.is() ? Any(factory->createInstanceWithContext(self)) : Any();
        OUString service;
        if (source >>= service) {
            Reference<lang::XMultiComponentFactory> sm = getServiceManager();
            if (sm.is()) return Any(sm->createInstanceWithContext(service, self));
        }
        return Any();
    }

    std::mutex mutex_;
    std::map<OUString, Entry> entries_;
    Reference<XComponentContext> delegate_;
    cppu::EventListenerList listeners_;
};

}  // namespace

namespace cppu {

Reference<XComponentContext> SAL_CALL createComponentContext(const ContextEntry_Init* entries, sal_Int32 entryCount,
                                                            const Reference<XComponentContext>& delegate) {
    // A null `entries` counts as no entries, whatever `entryCount` says.
    return new ComponentContext(entries, entries ? entryCount : 0, delegate);
}

}  // namespace cppu
