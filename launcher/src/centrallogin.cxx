#include "centrallogin.hxx"

#include <memory>

#include <dez/ada/vivu/container/XIndexAccess.hxx>
#include <dez/ada/vivu/lang/XMultiServiceFactory.hxx>
#include <osl/file.h>
#include <rtl/bootstrap.h>
#include <tools/config.hxx>
#include <tools/resmgr.hxx>
#include <tools/stream.hxx>
#include <unotools/bootstrap.hxx>
#include <vcl/svapp.hxx>
#include <vos/security.hxx>

#include "officeservices.hxx"

namespace desktop {

namespace {

using namespace dez::ada::vivu;
using rtl::OUString;

// A value of an ini file; `fallback` (or empty) when the file or the key is missing.
OUString IniValue(const OUString& url, const char16_t* key, const OUString& fallback = OUString()) {
  rtlBootstrapHandle handle = rtl_bootstrap_args_open(url);
  if (!handle) return fallback;  // a null handle would read the program's own ini file
  OUString value;
  rtl_bootstrap_get_from_handle(handle, OUString(key), &value, &fallback);
  rtl_bootstrap_args_close(handle);
  return value;
}

// A secret leaves no copy of itself in memory it no longer needs.
void Wipe(String& text) {
  for (StringLength i = 0; i < text.Len(); ++i) text.SetChar(i, 0);
  text = String();
}

}  // namespace

OUString loginIniUrl(const OUString& name, bool inUserInstallation) {
  if (inUserInstallation) {
    OUString user;
    utl::Bootstrap::locateUserInstallation(user);
    return user + OUString(u"/config/") + name;
  }
  return programFolderUrl() + name;
}

bool isCentralBackendConfigured() {
  const OUString file = loginIniUrl(OUString(u"configmgr.ini"), false);
  if (!IniValue(file, u"CFG_Offline", OUString(u"false")).equalsAscii("false")) return false;
  OUString type = IniValue(file, u"CFG_ServerType");
  if (!type.isEmpty() && !type.equalsAscii("uno")) return false;
  OUString backend = IniValue(file, u"CFG_BackendService");
  return backend.equalsAscii("dez.ada.vivu.configuration.backend.LdapSingleBackend") ||
         backend.equalsAscii("dez.ada.vivu.comp.configuration.backend.LdapSingleBackend");
}

bool isSimpleLoginMechanism() {
  OUString mechanism = IniValue(loginIniUrl(OUString(u"sso.ini"), true), u"SSO_Mechanism");
  if (mechanism.isEmpty()) mechanism = IniValue(loginIniUrl(OUString(u"sso.ini"), false), u"SSO_Mechanism", OUString(u"SIMPLE"));
  return mechanism.equalsAscii("SIMPLE");
}

uno::Reference<auth::XSSOPasswordCache> getLoginPasswordCache() {
  if (!isCentralBackendConfigured() || !isSimpleLoginMechanism()) return {};
  try {
    return uno::Reference<auth::XSSOPasswordCache>(createOfficeService(u"dez.ada.vivu.auth.SSOPasswordCache"), uno::UNO_QUERY);
  } catch (const uno::Exception&) {
    return {};
  }
}

bool isLoginPasswordCacheAvailable() { return getLoginPasswordCache().is(); }

OUString readLoginUser() {
  OUString name;
  vos::Security().getUserName(name);
  return IniValue(loginIniUrl(OUString(u"sso.ini"), true), u"SSO_User", name);
}

bool writeLoginUser(const OUString& user) {
  // A line break would end the value and start keys of its own.
  if (user.indexOf(u'\n') >= 0 || user.indexOf(u'\r') >= 0) return false;
  OUString path;
  if (osl_getSystemPathFromFileURL(loginIniUrl(OUString(u"sso.ini"), true), &path) != osl_File_E_None) return false;
  // Only the user's key changes: a mechanism the user's file names stays, and the file is
  // replaced as a whole by a new one, never left half written.
  Config file{String(path)};
  if (!file.GetError().empty()) return false;
  file.SetGroup(ByteString("Bootstrap"));
  file.WriteKey(ByteString("SSO_User"), String(user), RTL_TEXTENCODING_UTF8);
  return file.Flush();
}

LanguageType readInstallLocale() {
  LanguageType language = LANGUAGE_UNKNOWN;
  try {
    uno::Reference<lang::XMultiServiceFactory> provider(
        createOfficeService(u"dez.ada.vivu.configuration.ConfigurationProvider",
                            uno::Sequence<uno::Any>{
                                uno::Any(makeProperty(u"BackendService",
                                                      uno::Any(OUString(u"dez.ada.vivu.configuration.backend.LocalSingleBackend")))),
                                uno::Any(makeProperty(u"BackendWrapper",
                                                      uno::Any(OUString(u"dez.ada.vivu.configuration.backend.OnlineBackend")))),
                                uno::Any(makeProperty(u"Offline", uno::Any(false)))}),
        uno::UNO_QUERY);
    if (!provider.is()) return language;
    uno::Reference<container::XNameAccess> setup(
        provider->createInstanceWithArguments(OUString(u"dez.ada.vivu.configuration.ConfigurationUpdateAccess"),
                                              uno::Sequence<uno::Any>{uno::Any(OUString(u"/org.zudidedire.Setup/L10N"))}),
        uno::UNO_QUERY);
    OUString locale;
    if (setup.is() && (setup->getByName(OUString(u"ooLocale")) >>= locale)) language = ConvertIsoStringToLanguage(locale);
  } catch (const uno::Exception&) {
  }
  return language;
}

void setUiLanguage(LanguageType language) {
  ToolkitSettings settings = Application::GetSettings();
  settings.SetUILanguage(language);
  Application::SetSettings(settings);
}

CentralLoginDialog::CentralLoginDialog(ResMgr* resources)
    : ModalDialog(nullptr, ResourceId(1000, resources)),
      banner_(this, ResourceId(1010, resources)),
      intro_(this, ResourceId(1011, resources)),
      userLabel_(this, ResourceId(1012, resources)),
      user_(this, ResourceId(1013, resources)),
      passwordLabel_(this, ResourceId(1014, resources)),
      password_(this, ResourceId(1015, resources)),
      remember_(this, ResourceId(1016, resources)),
      line_(this, ResourceId(1017, resources)),
      ok_(this, ResourceId(1018, resources)),
      cancel_(this, ResourceId(1019, resources)) {
  FreeResource();
  // The password never shows, whatever the resource file says about the field.
  password_.SetEchoChar('*');
  password_.GrabFocus();  // the name is usually right: the password is what is typed
  LoadBanner();
}

CentralLoginDialog::~CentralLoginDialog() = default;

void CentralLoginDialog::LoadBanner() {
  OUString path;
  if (osl_getSystemPathFromFileURL(programFolderUrl() + OUString(u"ssologin.bmp"), &path) != osl_File_E_None) return;
  FileStream file(String(path), STREAM_READ);
  if (!file.IsOpen() || file.GetError() != STREAM_OK) return;
  Bitmap banner;
  file >> banner;
  file.Close();
  if (banner.IsEmpty()) return;
  const Size output = GetOutputSizePixel();
  const Size size(output.Width(), output.Height() / 5);
  if (!banner.Scale(size)) return;
  banner_.SetImage(Image(banner));
  banner_.SetPosSizePixel(Point(0, 0), size);
}

bool centralLogin(bool forced) {
  bool result = !forced;
  uno::Reference<auth::XSSOPasswordCache> cache = getLoginPasswordCache();
  if (!cache.is()) return result;
  try {
    const OUString user = readLoginUser();
    sal_Bool persistent = false;
    OUString cached = cache->getPassword(user, persistent);
    const bool usable = !cached.isEmpty();
    cached.wipe();
    if (!forced && persistent && usable) return true;

    result = false;
    std::unique_ptr<ResMgr> resources(ResMgr::CreateResMgr("dkt645", readInstallLocale()));
    CentralLoginDialog dialog(resources.get());
    dialog.SetUserName(String(user));
    if (dialog.Execute() != RET_OK) return result;

    const OUString name = dialog.GetUserName();
    if (name != user) {
      writeLoginUser(name);
      cache->removePassword(name, true);
    }
    String typed = dialog.GetPassword();
    OUString password = typed;
    Wipe(typed);
    cache->addPassword(name, password, dialog.IsRememberPassword());
    password.wipe();
    result = true;
  } catch (...) {
    // What the cache or the dialog threw ends the login with what was reached so far.
  }
  return result;
}

}  // namespace desktop
