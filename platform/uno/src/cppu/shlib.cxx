// Component libraries loaded by file name.
#include <map>
#include <memory>
#include <mutex>

#include "cppuhelper/implbase.hxx"
#include "cppuhelper/shlib.hxx"
#include "cppuhelper/supportsservice.hxx"
#include "cppuhelper/weakref.hxx"
#include "dez/ada/vivu/beans/XPropertySet.hxx"
#include "dez/ada/vivu/container/XEnumeration.hxx"
#include "dez/ada/vivu/lang/XServiceInfo.hxx"
#include "dez/ada/vivu/lang/XSingleComponentFactory.hxx"
#include "dez/ada/vivu/lang/XSingleServiceFactory.hxx"
#include "osl/file.h"
#include "osl/module.h"
#include "uno/environment.h"

using namespace ::dez::ada::vivu;
using namespace ::dez::ada::vivu::uno;
using ::rtl::OUString;

namespace {

// Loads component libraries and connects them to a service manager. openLibrary turns a path into
// a file URL, loads the module, checks its entry points and keeps the result for the life of the
// process. registerSharedLibraryComponent lets the library write its names into a temporary memory
// registry, reads them back and inserts one LibraryFactory per implementation, which fetches the
// library's own factory when first used. loadSharedLibComponentFactory skips the registration and
// fetches that factory at once. Failures to load a library or to get a factory from it leave
// through the exception thrown here.
[[noreturn]] void cannotActivate(const OUString& what) { throw loader::CannotActivateFactoryException(what); }

// Filled in completely before it is shared and not changed afterwards, so it is read without a
// lock.
struct ComponentLibrary {
    OUString url;
    oslModule module = nullptr;  // never unloaded: objects of the library may live anywhere
    component_writeInfoFunc writeInfo = nullptr;
    component_getFactoryFunc getFactory = nullptr;
};

// One load per library file, checked once.
std::shared_ptr<ComponentLibrary> openLibrary(const OUString& libraryUrl) {
    static std::mutex mutex;
    static std::map<OUString, std::shared_ptr<ComponentLibrary>> loaded;
    OUString url = libraryUrl;
    // A file URL is taken as it stands, with the scheme in upper or lower case; everything else is
    // treated as a system path and converted.
    if (!url.matchIgnoreAsciiCaseAsciiL("file:", 5)) {
        OUString asUrl;
        // Only full paths: a bare name would go through the system's library search.
        if (osl_getFileURLFromSystemPath(libraryUrl, &asUrl) != osl_File_E_None || !asUrl.startsWithAscii("file:"))
            cannotActivate(OUString(u"not a component library location: ") + libraryUrl);
        url = asUrl;
    }
    // Held through loading and checking, so that two threads asking for the same URL do not both
    // load it: the second waits and finds the entry. A failed attempt stores nothing, so the next
    // call tries again.
    std::lock_guard<std::mutex> g(mutex);
    if (auto it = loaded.find(url); it != loaded.end()) return it->second;

    oslModule module = osl_loadModule(url, SAL_LOADMODULE_NOW);
    if (!module) cannotActivate(OUString(u"cannot load component library ") + url + OUString(u": ") + osl_getModuleError());
    // Unloading is possible here because no object of the library has been handed out yet. The
    // reason is passed as a finished string, so text that lives in the library, as the environment
    // name may, has been copied before the module goes.
    auto fail = [&](const OUString& why) {
        osl_unloadModule(module);
        cannotActivate(OUString(u"component library ") + url + OUString(u" ") + why);
    };
    auto env = reinterpret_cast<component_getImplementationEnvironmentFunc>(
        osl_getAsciiFunctionSymbol(module, "component_getImplementationEnvironment"));
    auto writeInfo = reinterpret_cast<component_writeInfoFunc>(osl_getAsciiFunctionSymbol(module, "component_writeInfo"));
    auto getFactory = reinterpret_cast<component_getFactoryFunc>(osl_getAsciiFunctionSymbol(module, "component_getFactory"));
    // These checks rely on fail always throwing; past them all three pointers can be called.
    if (!env) fail(OUString(u"lacks component_getImplementationEnvironment"));
    if (!writeInfo) fail(OUString(u"lacks component_writeInfo"));
    if (!getFactory) fail(OUString(u"lacks component_getFactory"));
    const sal_Char* envName = nullptr;
    uno_Environment* environment = nullptr;
    env(&envName, &environment);
    // Factories and managers cross the library boundary as void pointers to C++ objects, which
    // works only if both sides use the same language binding. The null test comes first, as
    // std::string cannot be built from a null pointer.
    if (!envName || std::string(envName) != CPPU_CURRENT_LANGUAGE_BINDING_NAME)
        fail(OUString(u"was built for the environment \"") + OUString::fromUtf8(envName ? envName : "") +
             OUString(u"\", not \"" CPPU_CURRENT_LANGUAGE_BINDING_NAME "\""));

    auto lib = std::make_shared<ComponentLibrary>();
    lib->url = url;
    lib->module = module;
    lib->writeInfo = writeInfo;
    lib->getFactory = getFactory;
    // Reached only after all checks, so whatever the map holds is ready for use.
    loaded.emplace(url, lib);
    return lib;
}

// The manager and key are lent to the library as raw pointers and either may be null; the caller's
// references keep them alive during the call. The library has to return an XInterface pointer,
// since the cast from void adjusts nothing.
Reference<XInterface> factoryOf(const ComponentLibrary& lib, const OUString& implementation,
                                const Reference<lang::XMultiServiceFactory>& manager,
                                const Reference<registry::XRegistryKey>& key) {
    void* p = lib.getFactory(implementation.toUtf8().c_str(), manager.get(), key.get());
    if (!p) cannotActivate(OUString(u"component library ") + lib.url + OUString(u" has no factory for ") + implementation);
    // The library has already acquired the factory for its caller, as component_getFactoryHelper
    // does. Acquiring again would leave one count too many, and the factory would never be freed.
    return Reference<XInterface>(static_cast<XInterface*>(p), UNO_REF_NO_ACQUIRE);
}

// Stands in the service manager for one implementation of a library and asks the library
// for the real factory on first use, so that registering a library runs none of its code
// beyond the registration itself.
class LibraryFactory : public cppu::WeakImplHelper<lang::XSingleComponentFactory, lang::XSingleServiceFactory, lang::XServiceInfo> {
public:
    LibraryFactory(std::shared_ptr<ComponentLibrary> lib, const OUString& impl, const Sequence<OUString>& services,
                   const Reference<lang::XMultiServiceFactory>& manager)
        : lib_(std::move(lib)), impl_(impl), services_(services), manager_(manager) {}

    Reference<XInterface> createInstanceWithContext(const Reference<XComponentContext>& context) override {
        // Keeps the real factory in a local reference during the call, with mutex_ already
        // released by real, so several threads can create objects at once.
        Reference<XInterface> f = real();
        if (Reference<lang::XSingleComponentFactory> fc(f, UNO_QUERY); fc.is()) return fc->createInstanceWithContext(context);
        // The context is dropped here, as this interface cannot carry it. The throwing query is
        // not expected to fail, because real accepts only factories with one of the two
        // interfaces.
        return Reference<lang::XSingleServiceFactory>(f, UNO_QUERY_THROW)->createInstance();
    }
    Reference<XInterface> createInstanceWithArgumentsAndContext(const Sequence<Any>& arguments,
                                                                const Reference<XComponentContext>& context) override {
        Reference<XInterface> f = real();
        if (Reference<lang::XSingleComponentFactory> fc(f, UNO_QUERY); fc.is())
            return fc->createInstanceWithArgumentsAndContext(arguments, context);
        return Reference<lang::XSingleServiceFactory>(f, UNO_QUERY_THROW)->createInstanceWithArguments(arguments);
    }
    // These calls bring no context, so the manager's current default is looked up each time rather
    // than remembered.
    Reference<XInterface> createInstance() override { return createInstanceWithContext(defaultContext()); }
    Reference<XInterface> createInstanceWithArguments(const Sequence<Any>& arguments) override {
        return createInstanceWithArgumentsAndContext(arguments, defaultContext());
    }
    OUString getImplementationName() override { return impl_; }
    sal_Bool supportsService(const OUString& name) override { return cppu::supportsService(this, name); }
    Sequence<OUString> getSupportedServiceNames() override { return services_; }

private:
    Reference<XComponentContext> defaultContext() {
        // Empty once the manager is gone. The query on an empty reference then gives an empty one
        // too, and the object is created with an empty context instead of failing.
        Reference<lang::XMultiServiceFactory> manager = manager_.get();
        Reference<beans::XPropertySet> props(manager, UNO_QUERY);
        Reference<XComponentContext> context;
        if (props.is()) props->getPropertyValue(OUString(u"DefaultContext")) >>= context;
        return context;
    }
    Reference<XInterface> real() {
        // Held while the library is called, so that concurrent first uses get one and the same
        // factory.
        std::lock_guard<std::mutex> g(mutex_);
        if (!factory_.is()) {
            Reference<lang::XMultiServiceFactory> manager = manager_.get();
            Reference<XInterface> f = factoryOf(*lib_, impl_, manager, Reference<registry::XRegistryKey>());
            // Checked before factory_ is set: when this or factoryOf throws, factory_ stays empty
            // and the next use asks the library again.
            if (!Reference<lang::XSingleComponentFactory>(f, UNO_QUERY).is() &&
                !Reference<lang::XSingleServiceFactory>(f, UNO_QUERY).is())
                cannotActivate(OUString(u"component library ") + lib_->url + OUString(u" gave no factory for ") + impl_);
            factory_ = f;
        }
        return factory_;
    }
    std::mutex mutex_;
    std::shared_ptr<ComponentLibrary> lib_;
    OUString impl_;
    Sequence<OUString> services_;
    // A strong reference would form a cycle and keep both alive.
    WeakReference<lang::XMultiServiceFactory> manager_;  // the manager holds this factory
    Reference<XInterface> factory_;
};

}  // namespace

namespace cppu {

// Returns the implementation names in the order of the registry keys, which are sorted. Nothing is
// inserted until the library has written its data and all factories exist, so an error before that
// leaves the manager as it was.
Sequence<OUString> SAL_CALL registerSharedLibraryComponent(const Reference<lang::XMultiServiceFactory>& serviceManager,
                                                          const OUString& libraryUrl) {
    // Tested before the library is loaded, because a loaded one stays in the process. A null
    // manager fails here as well.
    Reference<container::XSet> set(serviceManager, UNO_QUERY);
    if (!set.is()) throw lang::IllegalArgumentException(OUString(u"the service manager takes no factories"), {}, 0);
    std::shared_ptr<ComponentLibrary> lib = openLibrary(libraryUrl);

    // A fresh tree for each call, so the keys found below the root come from this library alone.
    Reference<registry::XRegistryKey> root = createMemoryRegistryKey();
    if (!lib->writeInfo(serviceManager.get(), root.get()))
        cannotActivate(OUString(u"component library ") + lib->url + OUString(u" could not write its registration"));

    std::vector<Reference<XInterface>> factories;
    std::vector<OUString> names;
    for (const OUString& implKey : root->getKeyNames()) {
        // Key names are full paths, so "/my.Impl" is cut after its last slash to "my.Impl". Names
        // must therefore contain no slash themselves.
        OUString impl = implKey.copy(implKey.lastIndexOf(u'/') + 1);
        std::vector<OUString> services;
        // An implementation without this key is still registered, with no services, and can be
        // created by its implementation name.
        if (Reference<registry::XRegistryKey> s = root->openKey(impl + OUString(u"/UNO/SERVICES")); s.is())
            for (const OUString& serviceKey : s->getKeyNames()) services.push_back(serviceKey.copy(serviceKey.lastIndexOf(u'/') + 1));
        factories.push_back(Reference<XInterface>(static_cast<lang::XSingleComponentFactory*>(new LibraryFactory(
            lib, impl, Sequence<OUString>(services.data(), sal_Int32(services.size())), serviceManager))));
        names.push_back(impl);
    }
    if (names.empty()) cannotActivate(OUString(u"component library ") + lib->url + OUString(u" registers no implementation"));
    // All or nothing: take back what went in when one implementation is already there.
    size_t inserted = 0;
    try {
        // When insert throws, inserted is the index of the factory that failed, so exactly those
        // before it are taken back, last one first. If the third of three fails, inserted is 2 and
        // the factories 1 and 0 are removed before the exception goes on.
        for (; inserted < factories.size(); ++inserted) set->insert(Any(factories[inserted]));
    } catch (...) {
        while (inserted > 0) set->remove(Any(factories[--inserted]));
        throw;
    }
    return Sequence<OUString>(names.data(), sal_Int32(names.size()));
}

Reference<XInterface> SAL_CALL loadSharedLibComponentFactory(const OUString& libraryUrl, const OUString& implementationName,
                                                             const Reference<lang::XMultiServiceFactory>& serviceManager,
                                                             const Reference<registry::XRegistryKey>& key) {
    // Returns the library's own factory without a LibraryFactory around it and without inserting
    // it into the manager. The library is still loaded only once, as openLibrary shares its entry
    // with registerSharedLibraryComponent.
    return factoryOf(*openLibrary(libraryUrl), implementationName, serviceManager, key);
}

}  // namespace cppu
