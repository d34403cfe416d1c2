/*
 * Answers single configuration queries as Any values from two sources: the user installation URL
 * comes from Bootstrap, the other properties from ConfigurationStore. An empty Any means that no
 * value is known, and StoreConfigItems hands saving on to the store.
 */
#include <unotools/configmgr.hxx>

#include <unotools/bootstrap.hxx>
#include <unotools/configstore.hxx>

namespace utl {

namespace {

using dez::ada::vivu::uno::Any;
using rtl::OUString;

Any Configured(const char16_t* node, const char16_t* key) {
  std::optional<OUString> value = ConfigurationStore::get().getValue(OUString(node), OUString(key));
  return value ? Any(*value) : Any();
}

// An absent folder still yields its URL, since the location is known even so. A missing or invalid
// value yields an empty Any, so the raw text that Bootstrap may leave in `url` is not passed on.
Any Located(Bootstrap::PathState (*locate)(OUString&)) {
  OUString url;
  Bootstrap::PathState status = locate(url);
  return status == Bootstrap::PATH_FOUND || status == Bootstrap::PATH_ABSENT ? Any(url) : Any();
}

}  // namespace

ConfigurationManager* ConfigurationManager::GetConfigManager() {
  static ConfigurationManager manager;
  return &manager;
}

Any ConfigurationManager::GetDirectConfigProperty(Property property) {
  constexpr char16_t product[] = u"org.zudidedire.Setup/Product";
  switch (property) {
    case USER_INSTALLATION_URL: return Located(&Bootstrap::locateUserInstallation);
    case LOCALE: return Configured(u"org.zudidedire.Setup/L10N", u"Locale");
    case PRODUCTNAME: return Configured(product, u"Name");
    case PRODUCTVERSION: return Configured(product, u"Version");
    case PRODUCTEXTENSION: return Configured(product, u"Extension");
    case PRODUCTXMLFILEFORMATVERSION: return Configured(product, u"XMLFileFormatVersion");
  }
  return Any();
}

void ConfigurationManager::StoreConfigItems() { ConfigurationStore::get().store(); }

}  // namespace utl
