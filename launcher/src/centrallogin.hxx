// The login to a central configuration server, when the installation keeps its
// configuration on one: the login files, the password cache and the login dialog.
#pragma once

#include <dez/ada/vivu/auth/XSSOPasswordCache.hxx>
#include <rtl/ustring.hxx>
#include <tools/lang.hxx>
#include <vcl/button.hxx>
#include <vcl/dialog.hxx>
#include <vcl/edit.hxx>
#include <vcl/fixed.hxx>

class ResMgr;

namespace desktop {

// False when the user could not log in (or, `forced`, did not log in again) and start-up
// must end. Without a central backend or with another login method it is true at start-up
// and false when forced.
bool centralLogin(bool forced);

// The program folder's "configmgr.ini" names a central (LDAP) backend to be used online.
bool isCentralBackendConfigured();
// "SSO_Mechanism" of the user's "sso.ini", else the program folder's, is "SIMPLE".
bool isSimpleLoginMechanism();
// The office's password cache when a login applies; null otherwise or when it fails.
dez::ada::vivu::uno::Reference<dez::ada::vivu::auth::XSSOPasswordCache> getLoginPasswordCache();
bool isLoginPasswordCacheAvailable();

// "SSO_User" of the user's "sso.ini", else the system's login name.
rtl::OUString readLoginUser();
// Sets "SSO_User" in the user's "sso.ini", keeping the file's other lines, through a new
// file renamed over the old. A name holding a line break is refused (it would add keys);
// false then, and when the file cannot be written.
bool writeLoginUser(const rtl::OUString& user);
// The installation's language from its local setup data; LANGUAGE_UNKNOWN without one.
LanguageType readInstallLocale();
// "sso.ini" and "configmgr.ini": in the user installation's "config" folder, or beside the
// program.
rtl::OUString loginIniUrl(const rtl::OUString& name, bool inUserInstallation);
// The toolkit's user interface language.
void setUiLanguage(LanguageType language);

// The login dialog: the banner "ssologin.bmp" from the program folder over the full width
// and a fifth of the height, the user name, the password (shown as echo characters), and
// whether the cache is to keep the password beyond this office run.
class CentralLoginDialog : public ModalDialog {
 public:
  explicit CentralLoginDialog(ResMgr* resources);
  ~CentralLoginDialog() override;

  void SetUserName(const String& user) { user_.SetText(user); }
  String GetUserName() const { return user_.GetText(); }
  // The caller wipes what it gets (String::SetChar) once it handed it on.
  String GetPassword() const { return password_.GetText(); }
  bool IsRememberPassword() const { return remember_.IsChecked(); }
  const FixedImage& GetBanner() const { return banner_; }

  void LoadBanner();

 private:
  FixedImage banner_;
  FixedText intro_;
  FixedText userLabel_;
  Edit user_;
  FixedText passwordLabel_;
  Edit password_;
  CheckBox remember_;
  SeparatorLine line_;
  OKButton ok_;
  CancelButton cancel_;
};

}  // namespace desktop
