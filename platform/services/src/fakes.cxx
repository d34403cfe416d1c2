// The recording stand-ins of fakes.hxx.
#include <nulloffice/fakes.hxx>

#include <atomic>

#include <dez/ada/vivu/auth/XSSOPasswordCache.hxx>
#include <dez/ada/vivu/lang/XSingleComponentFactory.hxx>
#include <dez/ada/vivu/task/XJob.hxx>
#include <dez/ada/vivu/uno/XComponentContext.hxx>

#include "objects.hxx"

namespace nulloffice {

using uno::Any;
using uno::Reference;
using uno::Sequence;

namespace {

// Makes the object for a context; `arguments` when it is made with some.
using Make = std::function<Reference<uno::XInterface>(const Reference<uno::XComponentContext>&, const Sequence<Any>* arguments)>;

// Wraps a Make function as a service factory. Each creation is logged before the function runs, so
// an attempt that throws is in the log too.
class FakeFactory : public cppu::WeakImplHelper<lang::XSingleComponentFactory, lang::XServiceInfo> {
 public:
  // The counter is shared by the factories of all services, so the numbers of one service need not
  // follow each other. If a password cache is registered first and a plugin second, the plugin's
  // name ends in ".2".
  FakeFactory(std::shared_ptr<Office> office, std::string service, Make make)
      : office_(std::move(office)), service_(std::move(service)), make_(std::move(make)), number_(++registered) {}
  Reference<uno::XInterface> createInstanceWithContext(const Reference<uno::XComponentContext>& context) override {
    office_->record("create " + service_);
    // The null pointer tells the function that it was asked without arguments, which differs from
    // being given an empty sequence.
    return make_(context, nullptr);
  }
  Reference<uno::XInterface> createInstanceWithArgumentsAndContext(const Sequence<Any>& arguments,
                                                                   const Reference<uno::XComponentContext>& context) override {
    office_->record("create " + service_);
    Reference<uno::XInterface> object = make_(context, &arguments);
    // The query gives an empty reference when the object cannot be initialized. Such an object is
    // returned as made, and the arguments reach it solely through the Make function.
    Reference<lang::XInitialization> init(object, uno::UNO_QUERY);
    if (init.is()) init->initialize(arguments);
    return object;
  }
  // Each registration its own name, so that a test may register a service again (the one
  // registered last is used).
  OUString getImplementationName() override { return U16("test.fake." + service_ + "." + std::to_string(number_)); }
  sal_Bool supportsService(const OUString& name) override { return U8(name) == service_; }
  Sequence<OUString> getSupportedServiceNames() override { return {U16(service_)}; }

 private:
  std::shared_ptr<Office> office_;
  std::string service_;
  Make make_;
  int number_;
  static inline std::atomic<int> registered{0};
};

// Inserts the factory through the manager's XSet interface and throws if the manager has none. The
// factory shares ownership of the office, so the office lives at least as long as the
// registration.
void Register(const Reference<lang::XMultiServiceFactory>& manager, const std::shared_ptr<Office>& office,
              const std::string& service, Make make) {
  Reference<container::XSet> set(manager, uno::UNO_QUERY_THROW);
  set->insert(Any(Reference<uno::XInterface>(
      static_cast<lang::XSingleComponentFactory*>(new FakeFactory(office, service, std::move(make))))));
}

std::string Flag(bool b) { return b ? "true" : "false"; }

// Keeps no passwords of its own: the entries are in the shared store, so separately created caches
// see the same ones. The log gets user names and flags but not the passwords, and it is written
// without holding the store's lock.
class PasswordCache : public cppu::WeakImplHelper<dez::ada::vivu::auth::XSSOPasswordCache> {
 public:
  PasswordCache(std::shared_ptr<Office> office, std::shared_ptr<PasswordStore> store)
      : office_(std::move(office)), store_(std::move(store)) {}
  OUString getPassword(const OUString& user, sal_Bool& persistent) override {
    std::u16string password;
    bool found = false;
    {
      std::lock_guard lock(store_->mutex);
      auto it = store_->entries.find(std::u16string(user.view()));
      if (it != store_->entries.end()) {
        found = true;
        password = it->second.password;
        persistent = it->second.persistent;
      }
    }
    // persistent is set only for a known user, hence the test of found before it is read. A stored
    // lasting password logs "found true", an unknown user "none false"; the latter gets an empty
    // password, and the caller's flag stays as it was.
    office_->record("SSOPasswordCache getPassword " + U8(user) + " -> " + (found ? "found " : "none ") + Flag(found && persistent));
    return OUString(password.c_str(), sal_Int32(password.size()));
  }
  void addPassword(const OUString& user, const OUString& password, sal_Bool persist) override {
    office_->record("SSOPasswordCache addPassword " + U8(user) + " " + Flag(persist));
    std::lock_guard lock(store_->mutex);
    // Replaces an entry the user already has, its persistent flag included.
    store_->entries[std::u16string(user.view())] = {std::u16string(password.view()), bool(persist)};
  }
  // The entry goes whatever persist says; the flag is only logged. Removing an unknown user
  // changes nothing.
  void removePassword(const OUString& user, sal_Bool persist) override {
    office_->record("SSOPasswordCache removePassword " + U8(user) + " " + Flag(persist));
    std::lock_guard lock(store_->mutex);
    store_->entries.erase(std::u16string(user.view()));
  }

 private:
  std::shared_ptr<Office> office_;
  std::shared_ptr<PasswordStore> store_;
};

// Wraps each named value in an Any, so that the shared describe for sequences of Any can print
// them.
std::string Describe(const Sequence<beans::NamedValue>& arguments) {
  Sequence<Any> values(arguments.getLength());
  for (sal_Int32 i = 0; i < arguments.getLength(); ++i) values[i] = Any(arguments[i]);
  return describe(values);
}

// One class serves both import jobs and tells them apart by name: the hierarchy browser returns
// the layers, any other job logs its call and returns an empty Any.
class Job : public cppu::WeakImplHelper<dez::ada::vivu::task::XJob> {
 public:
  Job(std::shared_ptr<Office> office, std::string name, std::vector<std::string> result)
      : office_(std::move(office)), name_(std::move(name)), result_(std::move(result)) {}
  Any execute(const Sequence<beans::NamedValue>& arguments) override {
    if (name_ != "LocalHierarchyBrowser") {
      office_->record(name_ + " execute " + Describe(arguments));
      return Any();
    }
    // With no layers the result is still a sequence, of length 0, and not an empty Any.
    Sequence<OUString> layers(sal_Int32(result_.size()));
    for (size_t i = 0; i < result_.size(); ++i) layers[sal_Int32(i)] = U16(result_[i]);
    office_->record(name_ + " execute " + Describe(arguments) + " -> " + describe(Any(layers)));
    return Any(layers);
  }

 private:
  std::shared_ptr<Office> office_;
  std::string name_;
  std::vector<std::string> result_;
};

// Which of the launcher's contexts a provider is made on, and the entries it carries.
std::string ContextEntries(const Reference<uno::XComponentContext>& context) {
  static const char* const names[] = {
      "/modules/dez.ada.vivu.configuration/bootstrap/BackendService",
      "/modules/dez.ada.vivu.configuration/bootstrap/BackendWrapper",
      "/modules/dez.ada.vivu.configuration/bootstrap/Offline",
      "/implementations/dez.ada.vivu.com.configuration.bootstrap.ComponentContext/isPassthrough",
  };
  std::string out = "[";
  for (const char* name : names) {
    // Without a context each entry counts as empty, so the line in the log has the same four names
    // either way.
    Any value = context.is() ? context->getValueByName(U16(name)) : Any();
    std::string shortName = std::string(name).substr(std::string(name).rfind('/') + 1);
    // The text starts as "[", of length 1, so the first entry gets no comma and the later ones do.
    // Names are cut after the last slash, giving "[BackendService=..., BackendWrapper=..." and so
    // on.
    out += (out.size() > 1 ? ", " : "") + shortName + "=" + describe(value);
  }
  return out + "]";
}

}  // namespace

// Each creation yields a new recorder under the service's own name.
void registerInstallUser(const Reference<lang::XMultiServiceFactory>& manager, const std::shared_ptr<Office>& office) {
  Register(manager, office, "dez.ada.vivu.portal.InstallUser",
           [office](const Reference<uno::XComponentContext>&, const Sequence<Any>*) { return createRecorder(office, "dez.ada.vivu.portal.InstallUser"); });
}

void registerPlugin(const Reference<lang::XMultiServiceFactory>& manager, const std::shared_ptr<Office>& office) {
  Register(manager, office, "dez.ada.vivu.mozilla.Plugin",
           [office](const Reference<uno::XComponentContext>&, const Sequence<Any>*) { return createRecorder(office, "dez.ada.vivu.mozilla.Plugin"); });
}

// The returned store is the one the factory captured. A test can therefore fill it beforehand,
// look into it afterwards, or change it between two calls.
std::shared_ptr<PasswordStore> registerPasswordCache(const Reference<lang::XMultiServiceFactory>& manager,
                                                     const std::shared_ptr<Office>& office) {
  auto store = std::make_shared<PasswordStore>();
  Register(manager, office, "dez.ada.vivu.auth.SSOPasswordCache", [office, store](const Reference<uno::XComponentContext>&, const Sequence<Any>*) {
    {
      std::lock_guard lock(store->mutex);
      // Read anew at each creation, so the failure can be switched on and off while the service
      // stays registered. Caches made earlier go on working.
      if (store->failCreation) throw uno::RuntimeException(OUString(u"the password cache cannot be reached"));
    }
    return Reference<uno::XInterface>(static_cast<dez::ada::vivu::auth::XSSOPasswordCache*>(new PasswordCache(office, store)));
  });
  return store;
}

void registerImportJobs(const Reference<lang::XMultiServiceFactory>& manager, const std::shared_ptr<Office>& office,
                        std::vector<std::string> layers) {
  // The names are string literals, so the pointer captured below stays valid for as long as the
  // factory lives. Both jobs get the layers, though the importer does not return them.
  for (const char* name : {"LocalHierarchyBrowser", "LocalDataImporter"}) {
    Register(manager, office, std::string("dez.ada.vivu.configuration.backend.") + name,
             [office, name, layers](const Reference<uno::XComponentContext>&, const Sequence<Any>*) {
               return Reference<uno::XInterface>(static_cast<dez::ada::vivu::task::XJob*>(new Job(office, name, layers)));
             });
  }
}

// Each creation runs one step of the script, which may throw to make that attempt fail. Script and
// counter are held by shared pointers, so copies of the function go on from the same position.
void registerScriptedProvider(const Reference<lang::XMultiServiceFactory>& manager, const std::shared_ptr<Office>& office,
                              ProviderScript script) {
  auto shared = std::make_shared<ProviderScript>(std::move(script));
  auto attempts = std::make_shared<size_t>(0);
  Register(manager, office, "dez.ada.vivu.configuration.ConfigurationProvider",
           [office, shared, attempts](const Reference<uno::XComponentContext>& context, const Sequence<Any>* arguments) {
             // One made with arguments of its own names its backend itself (the local one the
             // launcher reads the installation's language from): it is no attempt.
             if (arguments && arguments->hasElements()) {
               office->record("ConfigurationProvider made with " + describe(*arguments));
               return createConfigurationProvider(office);
             }
             const std::string entries = ContextEntries(context);
             // It is the presence of an entry that counts, not its value. BackendService is looked
             // at first, so a context that carries both entries is taken as the offline one.
             bool offline = context.is() && context->getValueByName(
                                                U16("/modules/dez.ada.vivu.configuration/bootstrap/BackendService")).hasValue();
             bool local = !offline && context.is() &&
                          context->getValueByName(U16("/modules/dez.ada.vivu.configuration/bootstrap/Offline")).hasValue();
             std::string how = offline ? "on the offline context" : local ? "on the local-mode context" : "plainly";
             std::function<void()> step;
             if (offline) {
               step = shared->offline;
             } else if (local) {
               step = shared->localMode;
             } else {
               // Only plain creations move the counter, and it moves before the step runs, so a
               // failed attempt counts. With two plain steps the first two creations run them in
               // turn, and from the third on there is no step and the provider is made.
               size_t n = (*attempts)++;
               if (n < shared->plain.size()) step = shared->plain[n];
             }
             try {
               if (step) step();
             } catch (const uno::Exception&) {
               // The failure is logged and passed on unchanged. An exception of another kind goes
               // through without a log line.
               office->record("ConfigurationProvider made " + how + " " + entries + " -> throws");
               throw;
             }
             office->record("ConfigurationProvider made " + how + " " + entries + " -> <ConfigurationProvider>");
             return createConfigurationProvider(office);
           });
}

}  // namespace nulloffice
