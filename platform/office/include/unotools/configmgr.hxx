// The configuration manager's direct properties: product values and the office's locale,
// read from the configuration store (group "org.zudidedire.Setup/Product", keys "Name",
// "Version", "Extension", "XMLFileFormatVersion"; group "org.zudidedire.Setup/L10N", key
// "Locale") and the user installation's location.
#pragma once

#include <dez/ada/vivu/uno/Any.hxx>

namespace utl {

class ConfigurationManager {
 public:
  enum Property {
    LOCALE = 1,             // the office's user interface locale, "zh-CN"
    USER_INSTALLATION_URL,  // the user installation, file URL
    PRODUCTNAME,
    PRODUCTVERSION,
    PRODUCTEXTENSION,
    PRODUCTXMLFILEFORMATVERSION
  };

  static ConfigurationManager* GetConfigManager();
  // A string Any, or a void one when the value is not configured.
  static dez::ada::vivu::uno::Any GetDirectConfigProperty(Property property);
  // Writes every changed configuration value to the user installation.
  void StoreConfigItems();
};

}  // namespace utl
