// Recording stand-ins of office services the null office itself does not offer, for the
// launcher's tests. Each register function puts its factory into `serviceManager` (its XSet)
// and writes its calls to the trace of `office`, in the null office's trace format:
//   create <service>                                     as for every service
//   InstallUser initialize [<arguments>]                 "dez.ada.vivu.portal.InstallUser"
//   Plugin initialize [<arguments>]                      "dez.ada.vivu.mozilla.Plugin"
//   SSOPasswordCache getPassword <user> -> <found> <persistent> | addPassword <user> <persist>
//                    | removePassword <user> <persist>  (passwords are never written down)
//   LocalHierarchyBrowser execute [<arguments>] -> [<layers>]
//   LocalDataImporter execute [<arguments>]
//   ConfigurationProvider made plainly | on the offline context | on the local-mode context
//                    [<the four context entries>] -> throws | <ConfigurationProvider>
//                    | made with [<arguments>]            (never fails, counts as no attempt)
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nulloffice/nulloffice.hxx>

namespace nulloffice {

void registerInstallUser(const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& serviceManager,
                         const std::shared_ptr<Office>& office);
void registerPlugin(const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& serviceManager,
                    const std::shared_ptr<Office>& office);

// What the password cache holds, by user: the password and whether it is persistent.
struct PasswordStore {
  struct Entry {
    std::u16string password;
    bool persistent = false;
  };
  std::mutex mutex;
  std::map<std::u16string, Entry> entries;
  // A service that is registered yet cannot be made (its creation throws).
  bool failCreation = false;
};
std::shared_ptr<PasswordStore> registerPasswordCache(
    const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& serviceManager,
    const std::shared_ptr<Office>& office);

// The two import jobs: the browser answers `layers` for any location.
void registerImportJobs(const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& serviceManager,
                        const std::shared_ptr<Office>& office, std::vector<std::string> layers);

// A configuration provider that fails as scripted. `plain[n]` runs when the provider is made
// for the n-th time without a context or arguments of its own (from 0; missing or empty: the null
// office's provider is made); `offline` and `localMode` run when it is made on the fallback
// contexts. A step throws to fail the creation.
struct ProviderScript {
  std::vector<std::function<void()>> plain;
  std::function<void()> offline;
  std::function<void()> localMode;
};
void registerScriptedProvider(const dez::ada::vivu::uno::Reference<dez::ada::vivu::lang::XMultiServiceFactory>& serviceManager,
                              const std::shared_ptr<Office>& office, ProviderScript script);

}  // namespace nulloffice
