// The locale of documents ("org.zudidedire.Setup/L10N", "DefaultLocale"; empty: the system's).
#pragma once

#include <rtl/ustring.hxx>

class LocaleOptions {
 public:
  rtl::OUString GetLocaleConfigString() const;
};
