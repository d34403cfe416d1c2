#include <unotools/configmgr.hxx>

#include <osl/file.h>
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

Any Located(Bootstrap::PathState (*locate)(OUString&), bool systemPath) {
  OUString url;
  Bootstrap::PathState status = locate(url);
  if (status != Bootstrap::PATH_FOUND && status != Bootstrap::PATH_ABSENT) return Any();
  if (!systemPath) return Any(url);
  OUString path;
  return osl_getSystemPathFromFileURL(url, &path) == osl_File_E_None ? Any(path) : Any();
}

}  // namespace

ConfigurationManager* ConfigurationManager::GetConfigManager() {
  static ConfigurationManager manager;
  return &manager;
}

Any ConfigurationManager::GetDirectConfigProperty(Property property) {
  constexpr char16_t product[] = u"org.zudidedire.Setup/Product";
  switch (property) {
    case INSTALLPATH:
    case OFFICEINSTALL: return Located(&Bootstrap::locateBaseInstallation, true);
    case OFFICEINSTALLURL: return Located(&Bootstrap::locateBaseInstallation, false);
    case USERINSTALLURL: return Located(&Bootstrap::locateUserInstallation, false);
    case LOCALE: return Configured(u"org.zudidedire.Setup/L10N", u"Locale");
    case PRODUCTNAME: return Configured(product, u"Name");
    case PRODUCTVERSION: return Configured(product, u"Version");
    case PRODUCTEXTENSION: return Configured(product, u"Extension");
    case PRODUCTXMLFILEFORMATVERSION: return Configured(product, u"XMLFileFormatVersion");
    case DEFAULTCURRENCY: return Configured(u"org.zudidedire.Setup/L10N", u"Currency");
  }
  return Any();
}

void ConfigurationManager::StoreConfigItems() { ConfigurationStore::get().store(); }

}  // namespace utl
