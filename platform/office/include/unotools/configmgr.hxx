// The configuration manager's direct properties: product values and the office's locale,
// read from the configuration store (group "org.zudidedire.Setup/Product", keys "Name",
// "Version", "Extension", "XMLFileFormatVersion"; group "org.zudidedire.Setup/L10N", key
// "Locale") and the installation's locations.
#pragma once

#include <dez/ada/vivu/uno/Any.hxx>

namespace utl {

class ConfigurationManager {
 public:
  enum Property {
    INSTALLPATH,       // the shared installation, system path
    LOCALE,            // the office's user interface locale, "zh-CN"
    OFFICEINSTALL,     // the shared installation, system path
    USERINSTALLURL,    // the user installation, file URL
    OFFICEINSTALLURL,  // the shared installation, file URL
    PRODUCTNAME,
    PRODUCTVERSION,
    PRODUCTEXTENSION,
    DEFAULTCURRENCY,
    PRODUCTXMLFILEFORMATVERSION
  };

  static ConfigurationManager* GetConfigManager();
  // A string Any, or a void one when the value is not configured.
  static dez::ada::vivu::uno::Any GetDirectConfigProperty(Property property);
  // Writes every changed configuration value to the user installation.
  void StoreConfigItems();
};

}  // namespace utl
