// Single component factories, the implementation-table helpers and the memory registry.
#include <map>
#include <memory>
#include <mutex>

#include "cppuhelper/implbase.hxx"
#include "cppuhelper/implementationentry.hxx"
#include "cppuhelper/shlib.hxx"
#include "cppuhelper/supportsservice.hxx"
#include "dez/ada/vivu/lang/XInitialization.hxx"
#include "dez/ada/vivu/lang/XServiceInfo.hxx"

using namespace ::dez::ada::vivu;
using namespace ::dez::ada::vivu::uno;
using ::rtl::OUString;

namespace {

// Provides what a component library needs to describe itself and hand out its factories.
// component_writeInfoHelper walks an implementation table and writes the names in each entry below
// a registry key, and component_getFactoryHelper walks the same kind of table to find one
// implementation and return a factory for it, by default one that calls the entry's create
// function for each new instance. The memory registry is a tree of named nodes under one mutex,
// with key objects that point into it. A table ends at the first entry whose create is null.
class SingleComponentFactory : public cppu::WeakImplHelper<lang::XSingleComponentFactory, lang::XServiceInfo> {
public:
    SingleComponentFactory(cppu::ComponentFactoryFunc f, const OUString& impl, const Sequence<OUString>& services)
        : create_(f), impl_(impl), services_(services) {}

    Reference<XInterface> createInstanceWithContext(const Reference<XComponentContext>& context) override {
        return create_(context);
    }
    Reference<XInterface> createInstanceWithArgumentsAndContext(const Sequence<Any>& arguments,
                                                                const Reference<XComponentContext>& context) override {
        // The object is made before it can be asked whether it takes arguments, so create_ has
        // already run when the call is refused; the reference then releases the object as the
        // exception leaves.
        Reference<XInterface> object = create_(context);
        Reference<lang::XInitialization> init(object, UNO_QUERY);
        // An object with XInitialization is initialized even when the sequence is empty, which
        // createInstanceWithContext does not do. Without that interface an empty sequence is
        // ignored, but one with elements is refused rather than silently dropped.
        if (init.is())
            init->initialize(arguments);
        else if (arguments.hasElements())
            throw lang::IllegalArgumentException(impl_ + OUString(u" takes no arguments: it has no XInitialization"),
                                                 Reference<XInterface>(static_cast<lang::XSingleComponentFactory*>(this)), 0);
        return object;
    }
    OUString getImplementationName() override { return impl_; }
    sal_Bool supportsService(const OUString& name) override { return cppu::supportsService(this, name); }
    Sequence<OUString> getSupportedServiceNames() override { return services_; }

private:
    cppu::ComponentFactoryFunc create_;
    OUString impl_;
    Sequence<OUString> services_;
};

// The registry keys share one tree; a key is a node of it and the tree's lock.
struct RegistryTree {
    struct Node {
        OUString value;
        // Sorted by name, which is the order getKeyNames reports. Nodes are only added, by walk.
        std::map<OUString, std::shared_ptr<Node>> children;
    };
    // Guards the value and children of all nodes in the tree. It is not recursive, so code that
    // holds it must not call walk, which locks it again.
    std::mutex mutex;
    std::shared_ptr<Node> root = std::make_shared<Node>();
};

// A key shares ownership of the tree and of its node, so it stays usable after the key it was
// opened from is gone. Two keys opened by the same path share one node, so a value set through one
// is read through the other.
class MemoryRegistryKey : public cppu::WeakImplHelper<registry::XRegistryKey> {
public:
    MemoryRegistryKey(std::shared_ptr<RegistryTree> tree, std::shared_ptr<RegistryTree::Node> node, const OUString& name)
        : tree_(std::move(tree)), node_(std::move(node)), name_(name) {}

    OUString getKeyName() override { return name_; }
    sal_Bool isValid() override { return true; }
    Reference<registry::XRegistryKey> createKey(const OUString& name) override { return walk(name, true); }
    Reference<registry::XRegistryKey> openKey(const OUString& name) override { return walk(name, false); }
    Sequence<OUString> getKeyNames() override {
        std::lock_guard<std::mutex> g(tree_->mutex);
        Sequence<OUString> names(sal_Int32(node_->children.size()));
        sal_Int32 i = 0;
        // Gives full paths rather than bare child names: the child "UNO" of "/a" comes out as
        // "/a/UNO". The lock taken above keeps the number of children equal to the size of the
        // sequence.
        for (auto& [child, node] : node_->children) names[i++] = join(child);
        return names;
    }
    OUString getStringValue() override {
        std::lock_guard<std::mutex> g(tree_->mutex);
        return node_->value;
    }
    void setStringValue(const OUString& value) override {
        std::lock_guard<std::mutex> g(tree_->mutex);
        node_->value = value;
    }

private:
    OUString join(const OUString& child) const {
        return name_.endsWithAsciiL("/", 1) ? name_ + child : name_ + OUString(u"/") + child;
    }
    // Follows the path segment by segment from this key, never from the root: a leading slash only
    // yields an empty segment, which is skipped. On the root key, "/a/UNO" gives the segments "",
    // "a" and "UNO" and ends at the key named "/a/UNO".
    Reference<registry::XRegistryKey> walk(const OUString& path, bool create) {
        std::lock_guard<std::mutex> g(tree_->mutex);
        std::shared_ptr<RegistryTree::Node> node = node_;
        OUString full = name_;
        sal_Int32 index = 0;
        bool any = false;
        while (index >= 0) {
            // getToken moves index past the next slash and sets it to -1 after the last segment,
            // which ends the loop, also when continue skips an empty segment at the end, as in
            // "a/".
            OUString seg = path.getToken(0, u'/', index);
            if (seg.isEmpty()) continue;
            any = true;
            auto it = node->children.find(seg);
            if (it == node->children.end()) {
                // Opening stops at the first missing segment with an empty reference, while
                // creating adds each missing one on the way.
                if (!create) return Reference<registry::XRegistryKey>();
                it = node->children.emplace(seg, std::make_shared<RegistryTree::Node>()).first;
            }
            node = it->second;
            full = full.endsWithAsciiL("/", 1) ? full + seg : full + OUString(u"/") + seg;
        }
        // Reached for "" and "/", which name no child; nothing has been created by then.
        if (!any) throw registry::InvalidRegistryException(OUString(u"empty registry key name"));
        return new MemoryRegistryKey(tree_, node, full);
    }
    std::shared_ptr<RegistryTree> tree_;
    std::shared_ptr<RegistryTree::Node> node_;
    OUString name_;
};

}  // namespace

namespace cppu {

Reference<lang::XSingleComponentFactory> SAL_CALL createSingleComponentFactory(ComponentFactoryFunc fptr,
                                                                              const OUString& implementationName,
                                                                              const Sequence<OUString>& serviceNames,
                                                                              rtl_ModuleCount*) {
    // Refused here, since the factory calls the pointer without checking it.
    if (!fptr) throw lang::IllegalArgumentException(OUString(u"no create function for ") + implementationName);
    return new SingleComponentFactory(fptr, implementationName, serviceNames);
}

// pRegistryKey must be a registry::XRegistryKey pointer passed as void*, because the cast adjusts
// nothing. False means a null argument, a key that could not be made or an invalid key name;
// entries written before the failure stay in the registry. Other exceptions pass through.
sal_Bool SAL_CALL component_writeInfoHelper(void*, void* pRegistryKey, const ImplementationEntry* entries) {
    if (!pRegistryKey || !entries) return false;
    try {
        auto* root = static_cast<registry::XRegistryKey*>(pRegistryKey);
        for (const ImplementationEntry* e = entries; e->create; ++e) {
            OUString impl = e->getImplementationName();
            Reference<registry::XRegistryKey> services =
                root->createKey(OUString(u"/") + impl + OUString(u"/UNO/SERVICES"));
            if (!services.is()) return false;
            // Each service is an empty key below SERVICES: the name of the key is the information,
            // and no value is set.
            for (const OUString& s : e->getSupportedServiceNames()) services->createKey(s);
        }
        return true;
    } catch (const registry::InvalidRegistryException&) {
        return false;
    }
}

// Matches the implementation name exactly and does not look at service names. Null means a null
// argument, an unknown name or a creator that returned nothing.
void* SAL_CALL component_getFactoryHelper(const sal_Char* pImplName, void*, void*, const ImplementationEntry* entries) {
    if (!pImplName || !entries) return nullptr;
    OUString wanted = OUString::fromUtf8(pImplName);
    for (const ImplementationEntry* e = entries; e->create; ++e) {
        OUString impl = e->getImplementationName();
        if (impl != wanted) continue;
        ComponentFactoryCreator creator = e->createFactory ? e->createFactory : &createSingleComponentFactory;
        Reference<lang::XSingleComponentFactory> factory =
            creator(e->create, impl, e->getSupportedServiceNames(), e->moduleCounter);
        if (!factory.is()) return nullptr;
        XInterface* p = factory.iface();
        // The local reference gives up its count on return, so this extra one keeps the factory
        // alive. It belongs to the caller, who must take it over without acquiring again, as
        // factoryOf does with UNO_REF_NO_ACQUIRE.
        p->acquire();
        return p;
    }
    return nullptr;
}

Reference<registry::XRegistryKey> SAL_CALL createMemoryRegistryKey() {
    auto tree = std::make_shared<RegistryTree>();
    // The root is named "/", the one name that already ends in a slash, which is why join and walk
    // test for it before adding another.
    return new MemoryRegistryKey(tree, tree->root, OUString(u"/"));
}

}  // namespace cppu
