// The central-configuration login over real ini files in a scratch program folder and user
// installation, the password cache's stand-in, and the login dialog answered as a person
// would: typing, ticking, pressing OK or Cancel.
#include "officefixture.hxx"

#include <gmock/gmock.h>

#include <nulloffice/fakes.hxx>
#include <vcl/testhooks.hxx>

#include "centrallogin.hxx"

namespace desktop::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char kLdap[] = "dez.ada.vivu.configuration.backend.LdapSingleBackend";

// The lines of a new ini file, as the suite writes them on this system.
std::string InSystemLines(const std::string& text) {
#ifdef _WIN32
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
#else
  return text;
#endif
}


class CentralLoginTest : public OfficeFixture {
 protected:
  CentralLoginTest() : OfficeFixture("Writer=true\n", false) {}
  void SetUp() override {
    OfficeFixture::SetUp();
    program_ = root_ / "program";
    fs::create_directories(root_ / "user" / "config");
    UseProgramFolder();
    cache_ = nulloffice::registerPasswordCache(manager_, office_);
  }
  void Write(const fs::path& file, const std::string& text) {
    if (text.empty()) {
      fs::remove(file);
      return;
    }
    std::ofstream(file, std::ios::binary) << text;
  }
  std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Central() { Write(program_ / "configmgr.ini", std::string("[Bootstrap]\nCFG_BackendService=") + kLdap + "\n"); }
  void Cache(const std::u16string& user, const std::u16string& password, bool persistent) {
    std::lock_guard lock(cache_->mutex);
    cache_->entries[user] = {password, persistent};
  }
  nulloffice::PasswordStore::Entry Cached(const std::u16string& user) {
    std::lock_guard lock(cache_->mutex);
    return cache_->entries.count(user) ? cache_->entries[user] : nulloffice::PasswordStore::Entry{};
  }

  fs::path program_;
  std::shared_ptr<nulloffice::PasswordStore> cache_;
};

TEST_F(CentralLoginTest, WhenALoginApplies) {
  struct Case {
    const char* name;
    std::string configmgr, userSso, programSso;
    bool applies;
  } cases[] = {
      {"no configmgr.ini", "", "", "", false},
      {"an LDAP backend", std::string("[Bootstrap]\nCFG_BackendService=") + kLdap + "\n", "", "", true},
      {"the component's LDAP backend", "[Bootstrap]\nCFG_BackendService=dez.ada.vivu.comp.configuration.backend.LdapSingleBackend\n", "",
       "", true},
      {"a backend name in other letters", "[Bootstrap]\nCFG_BackendService=dez.ada.vivu.configuration.backend.ldapsinglebackend\n",
       "", "", false},
      {"offline", std::string("[Bootstrap]\nCFG_Offline=true\nCFG_BackendService=") + kLdap + "\n", "", "", false},
      {"offline false", std::string("[Bootstrap]\nCFG_Offline=false\nCFG_BackendService=") + kLdap + "\n", "", "", true},
      {"server type uno", std::string("[Bootstrap]\nCFG_ServerType=uno\nCFG_BackendService=") + kLdap + "\n", "", "", true},
      {"another server type", std::string("[Bootstrap]\nCFG_ServerType=ldap\nCFG_BackendService=") + kLdap + "\n", "", "",
       false},
      {"the program's mechanism is another", std::string("[Bootstrap]\nCFG_BackendService=") + kLdap + "\n",
       "[Bootstrap]\nSSO_User=x\n", "[Bootstrap]\nSSO_Mechanism=KERBEROS\n", false},
      {"the user's mechanism wins", std::string("[Bootstrap]\nCFG_BackendService=") + kLdap + "\n",
       "[Bootstrap]\nSSO_Mechanism=SIMPLE\n", "[Bootstrap]\nSSO_Mechanism=KERBEROS\n", true},
      {"an empty user mechanism", std::string("[Bootstrap]\nCFG_BackendService=") + kLdap + "\n", "[Bootstrap]\nSSO_Mechanism=\n",
       "", true},
  };
  for (const Case& c : cases) {
    Write(program_ / "configmgr.ini", c.configmgr);
    Write(root_ / "user" / "config" / "sso.ini", c.userSso);
    Write(program_ / "sso.ini", c.programSso);
    EXPECT_EQ(isLoginPasswordCacheAvailable(), c.applies) << c.name;
    if (!c.applies) {
      dialogs_.clear();
      EXPECT_TRUE(centralLogin(false)) << c.name;  // start-up goes on
      EXPECT_FALSE(centralLogin(true)) << c.name;  // a forced login fails
      EXPECT_THAT(dialogs_, IsEmpty()) << c.name;
    }
  }
}

TEST_F(CentralLoginTest, TheDialogAndTheCache) {
  struct Case {
    const char* name;
    bool cached, persistent, forced;
    bool ok;                    // the user presses OK (else Cancel)
    std::u16string typedUser;   // empty: the name shown is kept
    bool tick;                  // the user ticks "remember"
    bool result;
    bool dialog;
    std::vector<std::string> cacheCalls;  // after the first look-up
  } cases[] = {
      {"a cached persistent password", true, true, false, true, u"", false, true, false, {}},
      {"the same, forced", true, true, true, true, u"", true, true, true, {"SSOPasswordCache addPassword ann true"}},
      {"a password not kept", true, false, false, true, u"", false, true, true, {"SSOPasswordCache addPassword ann false"}},
      {"no password", false, false, false, false, u"", false, false, true, {}},
      {"another user name", false, false, false, true, u"bert", true, true, true,
       {"SSOPasswordCache removePassword bert true", "SSOPasswordCache addPassword bert true"}},
  };
  Central();
  for (const Case& c : cases) {
    Write(root_ / "user" / "config" / "sso.ini", "[Bootstrap]\nSSO_User=ann\n");
    {
      std::lock_guard lock(cache_->mutex);
      cache_->entries.clear();
    }
    if (c.cached) Cache(u"ann", u"old", c.persistent);
    office_->clearTrace();
    int shown = 0;
    bool masked = false;
    DialogResponder before = SetDialogResponder([&](Dialog& dialog) {
      ++shown;
      auto& login = dynamic_cast<CentralLoginDialog&>(dialog);
      EXPECT_EQ(Utf8(login.GetUserName()), "ann");
      EXPECT_EQ(Utf8(login.GetPassword()), "");
      if (!c.ok) {
        vcl::test::Key(dialog, KEY_ESCAPE);
        return;
      }
      if (!c.typedUser.empty()) login.SetUserName(String(OUString(c.typedUser.c_str())));
      vcl::test::Type(dialog, String(U("s3cret")));  // the password field has the focus
      for (sal_uInt16 i = 0; i < dialog.GetChildCount(); ++i) {
        Window* child = dialog.GetChild(i);
        if (auto* edit = dynamic_cast<Edit*>(child); edit && edit->IsPassword()) masked = true;
        if (auto* box = dynamic_cast<CheckBox*>(child); box && c.tick) vcl::test::Click(*box, Point(2, 2));
      }
      EXPECT_EQ(login.IsRememberPassword(), c.tick);
      vcl::test::Key(dialog, KEY_RETURN);
    });
    bool result = centralLogin(c.forced);
    SetDialogResponder(before);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(shown, c.dialog ? 1 : 0) << c.name;
    if (c.dialog && c.ok) EXPECT_TRUE(masked) << c.name;
    std::vector<std::string> calls = Trace("SSOPasswordCache");
    ASSERT_FALSE(calls.empty()) << c.name;
    EXPECT_EQ(calls[0].rfind("SSOPasswordCache getPassword ann", 0), 0u) << c.name;
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 1, calls.end()), c.cacheCalls) << c.name;
    if (c.ok && c.dialog) {
      const std::u16string user = c.typedUser.empty() ? u"ann" : c.typedUser;
      EXPECT_EQ(Cached(user).password, u"s3cret") << c.name;
      EXPECT_EQ(Cached(user).persistent, c.tick) << c.name;
    }
    const std::string expectedFile =
        c.typedUser.empty() ? "[Bootstrap]\nSSO_User=ann\n" : "[Bootstrap]\nSSO_User=" + Utf8(OUString(c.typedUser.c_str())) + "\n";
    EXPECT_EQ(Read(root_ / "user" / "config" / "sso.ini"), expectedFile) << c.name;
    for (const std::string& line : office_->trace()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
  }
}

TEST_F(CentralLoginTest, WritingTheUserNameKeepsTheRestOfTheFile) {
  struct Case {
    const char* name;
    std::string before;
    std::u16string user;
    bool written;
    std::string after;  // empty: as before
  } cases[] = {
      {"no file yet", "", u"alice", true, "[Bootstrap]\nSSO_User=alice\n"},
      {"only the user", "[Bootstrap]\nSSO_User=bob\n", u"alice", true, "[Bootstrap]\nSSO_User=alice\n"},
      {"the mechanism stays", "[Bootstrap]\nSSO_Mechanism=SIMPLE\nSSO_User=bob\n", u"alice", true,
       "[Bootstrap]\nSSO_Mechanism=SIMPLE\nSSO_User=alice\n"},
      {"a line feed would add a key", "[Bootstrap]\nSSO_User=bob\n", u"eve\nSSO_Mechanism=NONE", false, ""},
      {"a carriage return", "[Bootstrap]\nSSO_User=bob\n", u"eve\r", false, ""},
      {"not ASCII", "", u"张三", true, "[Bootstrap]\nSSO_User=张三\n"},
  };
  const fs::path file = root_ / "user" / "config" / "sso.ini";
  for (const Case& c : cases) {
    Write(file, c.before);
    EXPECT_EQ(writeLoginUser(OUString(c.user.c_str())), c.written) << c.name;
    // A new file ends its lines as the system does; one that was there keeps its own.
    const std::string after = c.before.empty() ? InSystemLines(c.after) : c.after;
    EXPECT_EQ(Read(file), c.after.empty() ? c.before : after) << c.name;
    if (c.written) EXPECT_EQ(readLoginUser(), OUString(c.user.c_str())) << c.name;
  }
}

// A small 24-bit BMP of one colour.
std::string Bmp(int width, int height) {
  const int row = (width * 3 + 3) / 4 * 4;
  std::string bytes(54 + size_t(row) * size_t(height), '\0');
  auto put = [&](size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes[at + size_t(i)] = char(v >> (8 * i));
  };
  bytes[0] = 'B', bytes[1] = 'M';
  put(2, std::uint32_t(bytes.size()), 4), put(10, 54, 4), put(14, 40, 4), put(18, std::uint32_t(width), 4);
  put(22, std::uint32_t(height), 4), put(26, 1, 2), put(28, 24, 2);
  for (size_t i = 54; i < bytes.size(); ++i) bytes[i] = char(0x80);
  return bytes;
}

TEST_F(CentralLoginTest, TheBannerSpansTheDialogAndAFifthOfItsHeight) {
  Write(program_ / "ssologin.bmp", Bmp(40, 10));
  std::unique_ptr<ResMgr> resources(ResMgr::CreateResMgr("dkt645", LANGUAGE_ENGLISH_US));
  ASSERT_TRUE(resources);
  CentralLoginDialog dialog(resources.get());
  EXPECT_FALSE(dialog.GetBanner().GetImage().IsEmpty());
  dialog.SetOutputSizePixel(Size(400, 300));
  dialog.LoadBanner();
  EXPECT_EQ(dialog.GetBanner().GetPosPixel(), Point(0, 0));
  EXPECT_EQ(dialog.GetBanner().GetSizePixel(), Size(400, 60));
  EXPECT_EQ(dialog.GetBanner().GetImage().GetSizePixel(), Size(400, 60));

  fs::remove(program_ / "ssologin.bmp");
  CentralLoginDialog without(resources.get());
  EXPECT_TRUE(without.GetBanner().GetImage().IsEmpty());
}

TEST_F(CentralLoginTest, TheInstallationsLanguage) {
  EXPECT_EQ(readInstallLocale(), LANGUAGE_UNKNOWN);  // the local setup data has none
  std::ofstream(root_ / "share" / "registry" / "office.ini") << "[org.zudidedire.Setup/L10N]\nooLocale=zh-CN\n";
  utl::ConfigurationStore::get().reload();
  EXPECT_EQ(readInstallLocale(), LANGUAGE_CHINESE_SIMPLIFIED);
}

}  // namespace
}  // namespace desktop::testing
