/*
 * Answers the office's option queries from the configuration store, reading it anew on each call
 * and falling back to a built-in default. Path values also pass through SubstituteVariable, which
 * fills in installation folders, system folders or the office language. The setters change the
 * store in memory only; JavaOptions::Commit writes it out.
 */
#include <svtools/javaoptions.hxx>
#include <svtools/localeoptions.hxx>
#include <svtools/miscoptions.hxx>
#include <svtools/moduleoptions.hxx>
#include <svtools/pathoptions.hxx>
#include <svtools/startoptions.hxx>

#include <osl/file.h>
#include <rtl/bootstrap.hxx>
#include <rtl/ustrbuf.hxx>
#include <tools/lang.hxx>
#include <unotools/bootstrap.hxx>
#include <unotools/configmgr.hxx>
#include <unotools/configstore.hxx>

namespace {

using rtl::OUString;

OUString Configured(const char16_t* node, const char16_t* key, const char16_t* fallback) {
  return utl::ConfigurationStore::get().getString(OUString(node), OUString(key), OUString(fallback));
}

// The locale starts empty and stays so when the property is void. A locale that names no definite
// language gives way to the system's interface language.
LanguageType OfficeLanguage() {
  OUString locale;
  utl::ConfigurationManager::GetDirectConfigProperty(utl::ConfigurationManager::LOCALE) >>= locale;
  LanguageType language = ConvertIsoStringToLanguage(locale);
  return language == LANGUAGE_SYSTEM || language == LANGUAGE_UNKNOWN ? GetSystemUILanguage() : language;
}

OUString Folder(const OUString& url) { return url.copy(0, std::max<sal_Int32>(url.lastIndexOf(u'/'), 0)); }

// Expects the name in lower case, as SubstituteVariable passes it, because the comparisons are
// exact.
OUString Variable(const OUString& name) {
  OUString url;
  if (name == OUString(u"inst")) {
    utl::Bootstrap::locateBaseInstallation(url);
  } else if (name == OUString(u"user")) {
    // The returned state is not needed: a folder that does not exist yet still has a URL.
    utl::Bootstrap::locateUserData(url);
  } else if (name == OUString(u"prog")) {
    osl_getExecutableFile(&url);
    url = Folder(url);
  } else if (name == OUString(u"home") || name == OUString(u"work")) {
    url = OUString(u"$SYSUSERHOME");
    rtl_bootstrap_expandMacros(&url);
  } else if (name == OUString(u"temp")) {
    osl_getTempDirURL(&url);
  } else if (name == OUString(u"langid")) {
    url = OUString::number(sal_Int64(OfficeLanguage()));
  } else if (name == OUString(u"vlang")) {
    url = ConvertLanguageToIsoString(OfficeLanguage());
  } else {
    // An unknown variable is put back in its "$(...)" form, so the text around it survives.
    return OUString(u"$(") + name + OUString(u")");
  }
  return url;
}

}  // namespace

OUString PathOptions::GetTempPath() const {
  return SubstituteVariable(Configured(u"org.zudidedire.Office.Common/Path/Current", u"Temp", u"$(user)/temp"));
}

OUString PathOptions::GetBackupPath() const {
  return SubstituteVariable(Configured(u"org.zudidedire.Office.Common/Path/Current", u"Backup", u"$(user)/backup"));
}

// Copies plain text and replaces each "$(name)" in one pass. For "$(user)/temp", start is 0 and
// end is 6, so the name is the 4 characters from index 2; i becomes 7 and "/temp" follows
// unchanged. Inserted values are not scanned again, so a value containing "$(" cannot cause a
// loop.
OUString PathOptions::SubstituteVariable(const OUString& text) const {
  rtl::OUStringBuffer out;
  sal_Int32 i = 0;
  while (i < text.getLength()) {
    sal_Int32 start = text.indexOf(OUString(u"$("), i);
    sal_Int32 end = start < 0 ? -1 : text.indexOf(u')', start);
    // With no further variable, or one that is never closed, the rest is copied as it stands.
    if (start < 0 || end < 0) {
      out.append(text.copy(i));
      break;
    }
    out.append(text.copy(i, start - i));
    OUString name = text.copy(start + 2, end - start - 2).toAsciiLowerCase();
    out.append(Variable(name));
    i = end + 1;
  }
  return out.makeStringAndClear();
}

bool ModuleOptions::IsModuleInstalled(Module module) const {
  static const char16_t* const names[] = {u"Writer", u"Calc", u"Draw", u"Impress", u"Math"};
  // Keeps the index inside the table, whose order must match the enum. A module without an entry
  // counts as not installed.
  if (module < Module::Writer || module > Module::Math) return false;
  return utl::ConfigurationStore::get().getBool(OUString(u"org.zudidedire.Setup/Office/Modules"), OUString(names[int(module)]),
                                                false);
}

OUString ModuleOptions::GetFactoryEmptyDocumentURL(Factory factory) const {
  struct Document {
    const char16_t* name;
    const char16_t* url;
  };
  // Indexed by the enum value, so the entries must keep the order of Factory.
  static const Document factories[] = {
      {u"Writer", u"private:factory/swriter"},   {u"WriterWeb", u"private:factory/swriter/web"},
      {u"WriterGlobal", u"private:factory/swriter/GlobalDocument"}, {u"Calc", u"private:factory/scalc"},
      {u"Draw", u"private:factory/sdraw"},       {u"Impress", u"private:factory/simpress"},
      {u"Math", u"private:factory/smath"},
  };
  if (factory < Factory::Writer || factory > Factory::Math) return OUString();
  return Configured(u"org.zudidedire.Setup/Office/Factories", factories[int(factory)].name, factories[int(factory)].url);
}

OUString LocaleOptions::GetLocaleConfigString() const {
  return Configured(u"org.zudidedire.Setup/L10N", u"DefaultLocale", u"");
}

bool MiscOptions::UseSystemFileDialog() const {
  // On unless the store says "false"; an unreadable value also counts as on.
  return utl::ConfigurationStore::get().getBool(OUString(u"org.zudidedire.Office.Common/Misc"),
                                                OUString(u"UseSystemFileDialog"), true);
}

void MiscOptions::SetUseSystemFileDialog(bool use) {
  utl::ConfigurationStore::get().setBool(OUString(u"org.zudidedire.Office.Common/Misc"), OUString(u"UseSystemFileDialog"),
                                         use);
}

OUString StartOptions::GetConnectionURL() const { return Configured(u"org.zudidedire.Setup/Office", u"ConnectionURL", u""); }

bool JavaOptions::IsEnabled() const {
  return utl::ConfigurationStore::get().getBool(OUString(u"org.zudidedire.Office.Java/VirtualMachine"), OUString(u"Enable"),
                                                true);
}

void JavaOptions::SetEnabled(bool enabled) {
  utl::ConfigurationStore::get().setBool(OUString(u"org.zudidedire.Office.Java/VirtualMachine"), OUString(u"Enable"),
                                         enabled);
}

// Writes the whole user layer, so pending changes made through other option classes are saved too.
bool JavaOptions::Commit() { return utl::ConfigurationStore::get().store(); }
