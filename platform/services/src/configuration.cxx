// The configuration provider: views of one node of the office configuration, read from and
// written to the process's configuration store.
#include <unotools/configstore.hxx>

#include "objects.hxx"

namespace nulloffice {

using uno::Any;
using uno::Reference;
using uno::Sequence;

namespace {

// The store keeps text; booleans are the words "true" and "false".
Any FromText(const OUString& text) {
  if (text.equalsIgnoreAsciiCaseAscii("true")) return Any(true);
  if (text.equalsIgnoreAsciiCaseAscii("false")) return Any(false);
  return Any(text);
}

bool ToText(const Any& value, OUString& text) {
  bool b = false;
  sal_Int64 n = 0;
  if (value.getValueTypeClass() == uno::TypeClass_BOOLEAN && (value >>= b)) {
    text = OUString(b ? u"true" : u"false");
    return true;
  }
  if (value >>= text) return true;
  if (value.getValueTypeClass() != uno::TypeClass_DOUBLE && value.getValueTypeClass() != uno::TypeClass_FLOAT &&
      (value >>= n)) {
    text = U16(std::to_string(n));
    return true;
  }
  return false;
}

// The node a view was asked for: "/org.zudidedire.Office.Common/Misc" is the store's group
// "org.zudidedire.Office.Common/Misc".
OUString NodePath(const Sequence<Any>& arguments) {
  OUString path;
  for (const Any& a : arguments) {
    beans::NamedValue named;
    beans::PropertyValue property;
    OUString text;
    if ((a >>= named) && named.Name.equalsAscii("nodepath"))
      named.Value >>= path;
    else if ((a >>= property) && property.Name.equalsAscii("nodepath"))
      property.Value >>= path;
    else if (a.getValueTypeClass() == uno::TypeClass_STRING && (a >>= text) && path.isEmpty())
      path = text;
  }
  if (path.isEmpty()) throw lang::IllegalArgumentException(OUString(u"a configuration view needs a \"nodepath\""), {}, 0);
  std::u16string_view v = path.view();
  while (!v.empty() && v.front() == u'/') v.remove_prefix(1);
  while (!v.empty() && v.back() == u'/') v.remove_suffix(1);
  if (v.empty()) throw lang::IllegalArgumentException(OUString(u"the root is no configuration node"), {}, 0);
  return OUString(v);
}

class Node : public Traced {
 public:
  Node(std::shared_ptr<Office> office, OUString node, const char* kind)
      : office_(std::move(office)), node_(std::move(node)), name_(std::string(kind) + " /" + U8(node_)) {}
  std::string traceName() const override { return name_; }

 protected:
  bool Has(const OUString& name) {
    std::lock_guard<std::mutex> guard(mutex_);
    return pending_.count(name) || utl::ConfigurationStore::get().getValue(node_, name).has_value();
  }
  Any Get(const OUString& name, bool asProperty) {
    Any value;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      auto it = pending_.find(name);
      if (it != pending_.end()) {
        value = FromText(it->second);
      } else if (auto stored = utl::ConfigurationStore::get().getValue(node_, name)) {
        value = FromText(*stored);
      } else {
        office_->record(name_ + " get " + U8(name) + " -> unknown");
        if (asProperty) throw beans::UnknownPropertyException(name);
        throw container::NoSuchElementException(name);
      }
    }
    office_->record(name_ + " get " + U8(name) + " -> " + describe(value));
    return value;
  }
  void Set(const OUString& name, const Any& value) {
    OUString text;
    if (!ToText(value, text))
      throw lang::IllegalArgumentException(OUString(u"the configuration keeps booleans, numbers and text"), {}, 1);
    office_->record(name_ + " set " + U8(name) + " " + describe(value));
    std::lock_guard<std::mutex> guard(mutex_);
    pending_[name] = text;
  }
  void Commit() {
    std::map<OUString, OUString> pending;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      pending = pending_;
    }
    utl::ConfigurationStore& store = utl::ConfigurationStore::get();
    for (const auto& [name, text] : pending) store.setValue(node_, name, text);
    bool written = store.store();
    office_->record(name_ + " commitChanges -> " + (written ? "written" : "not written"));
    if (!written)
      throw lang::WrappedTargetException(OUString(u"the user's configuration could not be written"), {},
                                         Any(dez::ada::vivu::io::IOException(OUString(u"configuration not written"))));
    std::lock_guard<std::mutex> guard(mutex_);
    for (const auto& [name, text] : pending) {
      auto it = pending_.find(name);
      if (it != pending_.end() && it->second == text) pending_.erase(it);  // unless changed meanwhile
    }
  }
  bool Pending() {
    std::lock_guard<std::mutex> guard(mutex_);
    return !pending_.empty();
  }

  std::shared_ptr<Office> office_;
  OUString node_;
  std::string name_;
  std::mutex mutex_;
  std::map<OUString, OUString> pending_;  // changes not yet committed, by property name
};

// The store lists no names, so a view knows the properties it is asked for, not all of them.
class ReadAccess : public cppu::WeakImplHelper<container::XNameAccess, beans::XPropertySet>, public Node {
 public:
  ReadAccess(std::shared_ptr<Office> office, OUString node) : Node(std::move(office), std::move(node), "ConfigurationAccess") {}
  Any getByName(const OUString& name) override { return Get(name, false); }
  Sequence<OUString> getElementNames() override { return {}; }
  sal_Bool hasByName(const OUString& name) override { return Has(name); }
  uno::Type getElementType() override { return cppu::UnoType<Any>::get(); }
  sal_Bool hasElements() override { return true; }
  void setPropertyValue(const OUString& name, const Any&) override {
    throw beans::PropertyVetoException(OUString(u"a read-only view cannot change ") + name);
  }
  Any getPropertyValue(const OUString& name) override { return Get(name, true); }
};

class UpdateAccess : public cppu::WeakImplHelper<container::XNameReplace, beans::XPropertySet, util::XChangesBatch>,
                     public Node {
 public:
  UpdateAccess(std::shared_ptr<Office> office, OUString node)
      : Node(std::move(office), std::move(node), "ConfigurationUpdateAccess") {}
  Any getByName(const OUString& name) override { return Get(name, false); }
  Sequence<OUString> getElementNames() override { return {}; }
  sal_Bool hasByName(const OUString& name) override { return Has(name); }
  uno::Type getElementType() override { return cppu::UnoType<Any>::get(); }
  sal_Bool hasElements() override { return true; }
  void replaceByName(const OUString& name, const Any& value) override { Set(name, value); }
  void setPropertyValue(const OUString& name, const Any& value) override { Set(name, value); }
  Any getPropertyValue(const OUString& name) override { return Get(name, true); }
  void commitChanges() override { Commit(); }
  sal_Bool hasPendingChanges() override { return Pending(); }
};

class ConfigurationProvider
    : public cppu::WeakImplHelper<lang::XMultiServiceFactory, beans::XPropertySet, lang::XInitialization, lang::XServiceInfo>,
      public Traced {
 public:
  explicit ConfigurationProvider(std::shared_ptr<Office> office) : office_(std::move(office)) {}
  std::string traceName() const override { return "ConfigurationProvider"; }

  Reference<uno::XInterface> createInstance(const OUString& service) override {
    return createInstanceWithArguments(service, {});
  }
  Reference<uno::XInterface> createInstanceWithArguments(const OUString& service, const Sequence<Any>& arguments) override {
    office_->record("ConfigurationProvider createInstanceWithArguments " + U8(service) + " " + describe(arguments));
    if (service.equalsAscii("dez.ada.vivu.configuration.ConfigurationAccess"))
      return Reference<uno::XInterface>(static_cast<container::XNameAccess*>(new ReadAccess(office_, NodePath(arguments))));
    if (service.equalsAscii("dez.ada.vivu.configuration.ConfigurationUpdateAccess"))
      return Reference<uno::XInterface>(static_cast<container::XNameReplace*>(new UpdateAccess(office_, NodePath(arguments))));
    return {};
  }
  Sequence<OUString> getAvailableServiceNames() override {
    return {OUString(u"dez.ada.vivu.configuration.ConfigurationAccess"),
            OUString(u"dez.ada.vivu.configuration.ConfigurationUpdateAccess")};
  }
  // "PrefetchNodes" is all the launcher sets; the store is read whole anyway.
  void setPropertyValue(const OUString& name, const Any& value) override {
    if (!name.equalsAscii("PrefetchNodes")) throw beans::UnknownPropertyException(name);
    Sequence<OUString> nodes;
    if (!(value >>= nodes)) throw lang::IllegalArgumentException(OUString(u"PrefetchNodes takes node names"), {}, 1);
    office_->record("ConfigurationProvider setPropertyValue PrefetchNodes " + describe(value));
    prefetch_ = nodes;
  }
  Any getPropertyValue(const OUString& name) override {
    if (!name.equalsAscii("PrefetchNodes")) throw beans::UnknownPropertyException(name);
    return Any(prefetch_);
  }
  void initialize(const Sequence<Any>& arguments) override {
    office_->record("ConfigurationProvider initialize " + describe(arguments));
  }
  OUString getImplementationName() override { return OUString(u"dez.ada.vivu.comp.nulloffice.ConfigurationProvider"); }
  sal_Bool supportsService(const OUString& name) override { return cppu::supportsService(this, name); }
  Sequence<OUString> getSupportedServiceNames() override {
    return {OUString(u"dez.ada.vivu.configuration.ConfigurationProvider")};
  }

 private:
  std::shared_ptr<Office> office_;
  Sequence<OUString> prefetch_;
};

}  // namespace

Reference<uno::XInterface> createConfigurationProvider(const std::shared_ptr<Office>& office) {
  return Reference<uno::XInterface>(static_cast<lang::XMultiServiceFactory*>(new ConfigurationProvider(office)));
}

}  // namespace nulloffice
