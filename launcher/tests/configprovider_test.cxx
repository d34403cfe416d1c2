// The configuration provider's start over a provider that fails as scripted: each kind of
// backend failure with the fallbacks that can or cannot be made and the user's answer, the
// login again after a failed authentication, the notices in server mode, and the one-time
// import of initial user data.
#include "officefixture.hxx"

#include <gmock/gmock.h>

#include <cstdio>

#include <cppuhelper/component_context.hxx>
#include <dez/ada/vivu/beans/XPropertySet.hxx>
#include <nulloffice/fakes.hxx>
#include <vcl/testhooks.hxx>

#include "configprovider.hxx"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace desktop::testing {
namespace {

using namespace vivu::configuration;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Expected texts are looked up by number rather than spelled out, so the tests pin which messages
// are joined and in what order, not their wording.
std::string Text(sal_uInt16 id) { return Utf8(configMessageText(id, "")); }

// The exception type is a template argument, so the script throws exactly E and the start under
// test can tell the failures apart by type. The message pointer is captured as it is and has to
// outlive the function, which string literals do. The default text appears in none of the expected
// results: what is rethrown carries a message of the office's own.
template <class E>
std::function<void()> Throws(const char* message = "from the backend") {
  return [message] { throw E(U(message)); };
}

class ConfigProviderTest : public OfficeFixture {
 protected:
  ConfigProviderTest() : OfficeFixture("Writer=true\n", false) {}
  void SetUp() override {
    OfficeFixture::SetUp();
    UseProgramFolder();
    // The service manager's default context, as the office's bootstrap gives it one: the
    // fallback contexts delegate to it and take its service manager.
    cppu::ContextEntry_Init manager(U("/singletons/dez.ada.vivu.lang.theServiceManager"), vivu::uno::Any(manager_));
    // The 1 is the number of entries behind the pointer; a further entry needs an array and a
    // matching count.
    context_ = cppu::createComponentContext(&manager, 1);
    vivu::uno::Reference<vivu::beans::XPropertySet>(manager_, vivu::uno::UNO_QUERY_THROW)
        ->setPropertyValue(U("DefaultContext"), vivu::uno::Any(context_));
  }
  // The context was given the manager and the manager the context. That link is cut here while the
  // fixture still has its manager, and the base class is torn down last, in the reverse order of
  // SetUp.
  void TearDown() override {
    vivu::uno::Reference<vivu::beans::XPropertySet>(manager_, vivu::uno::UNO_QUERY_THROW)
        ->setPropertyValue(U("DefaultContext"), vivu::uno::Any(vivu::uno::Reference<vivu::uno::XComponentContext>()));
    context_.clear();
    OfficeFixture::TearDown();
  }
  // The messages of the boxes shown since the test began, oldest first. A test that runs several
  // cases notes the count beforehand and looks only at what was added.
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const BoxRequest& box : answers_.Shown()) texts.push_back(Utf8(box.message));
    return texts;
  }
  vivu::uno::Reference<vivu::uno::XComponentContext> context_;
};

// Each row scripts the plain attempt to fail, decides which fallbacks fail too, starts the
// provider and checks result, box and last attempt. Some failures go straight to the offline
// settings; others try local mode first and the offline settings only if that fails. When no
// fallback can be made the failure is rethrown and no box appears.
TEST_F(ConfigProviderTest, EachFailureWithItsFallbackAndTheAnswer) {
  // Null and Thrown both leave the caller without a provider. Null is the user declining the
  // fallback, which returns an empty reference; Thrown is the case where there was no fallback to
  // offer.
  enum Outcome { Provider, Null, Thrown };
  const std::string offlineNotice = Text(10180);
  // Local mode adds a second notice line, so the expected box text also tells which of the two
  // fallbacks was made.
  const std::string localNotice = Text(10180) + "\n" + Text(10181);
  struct Case {
    const char* name;
    std::function<void()> failure;
    bool offlineWorks, localWorks;
    // Used only in rows that expect a box; the RET_OK in the Thrown rows is never queued.
    short answer;
    Outcome outcome;
    std::string box;          // the one box shown (empty: none)
    std::string thrownText;   // the message of what is rethrown
    std::string madeOn;       // the last fallback tried: "offline", "local-mode" or ""
  } cases[] = {
      {"invalid bootstrap file", Throws<InvalidBootstrapFileException>(), true, true, RET_OK, Provider,
       Text(10182) + "\n" + offlineNotice, "", "offline"},
      {"a missing one is an invalid one", Throws<MissingBootstrapFileException>(), true, true, RET_OK, Provider,
       Text(10182) + "\n" + offlineNotice, "", "offline"},
      {"invalid bootstrap file, no offline settings", Throws<InvalidBootstrapFileException>(), false, true, RET_OK, Thrown, "",
       Text(10182), "offline"},
      {"unsupported login method, declined", Throws<backend::InvalidAuthenticationMechanismException>(), true, true, RET_CANCEL,
       Null, Text(10186) + "\n" + offlineNotice, "", "offline"},
      {"wrong password without a cache", Throws<backend::AuthenticationFailedException>(), true, true, RET_OK, Provider,
       Text(10185) + "\n" + offlineNotice, "", "offline"},
      {"no connection: local mode first", Throws<backend::CannotConnectException>(), true, true, RET_OK, Provider,
       Text(10183) + "\n" + localNotice, "", "local-mode"},
      {"no connection, no local mode", Throws<backend::CannotConnectException>(), true, false, RET_OK, Provider,
       Text(10183) + "\n" + offlineNotice, "", "offline"},
      {"no connection, no fallback", Throws<backend::CannotConnectException>(), false, false, RET_OK, Thrown, "", Text(10183),
       "offline"},
      {"no rights", Throws<backend::InsufficientAccessRightsException>(), true, true, RET_OK, Provider,
       Text(10184) + "\n" + localNotice, "", "local-mode"},
      {"an access error", Throws<backend::BackendAccessException>(), true, true, RET_CANCEL, Null,
       Utf8(configMessageText(10187, "A general access error occurred while accessing your central configuration.")) + "\n" +
           localNotice,
       "", "local-mode"},
      {"a set-up error", Throws<backend::BackendSetupException>(), true, true, RET_OK, Provider,
       Text(10183) + "\n" + offlineNotice, "", "offline"},
      {"cannot load", Throws<CannotLoadConfigurationException>(), true, true, RET_OK, Provider, Text(10183) + "\n" + offlineNotice,
       "", "offline"},
      {"anything else", Throws<vivu::uno::RuntimeException>(), false, false, RET_OK, Thrown, "",
       Utf8(configMessageText(10187, "A general error occurred while accessing your central configuration.")), "offline"},
  };
  for (const Case& c : cases) {
    nulloffice::ProviderScript script;
    // One entry, so one plain attempt fails. The fallbacks have members of their own, and one left
    // unset lets that fallback succeed.
    script.plain = {c.failure};
    if (!c.offlineWorks) script.offline = Throws<vivu::uno::RuntimeException>("no local data");
    if (!c.localWorks) script.localMode = Throws<vivu::uno::RuntimeException>("no local mode");
    nulloffice::registerScriptedProvider(manager_, office_, script);
    office_->clearTrace();
    size_t before = answers_.Shown().size();
    // Rows without a box queue nothing, so no unused answer can reach a later row.
    if (!c.box.empty()) answers_.Push(c.answer);
    std::string thrown;
    ConfigurationProviderRef provider;
    // Kept apart from the text, because an exception with an empty message would otherwise look
    // like none at all.
    bool threw = false;
    try {
      provider = createConfigurationProvider();
    } catch (const vivu::uno::Exception& e) {
      threw = true;
      thrown = Utf8(e.Message);
    }
    EXPECT_EQ(threw, c.outcome == Thrown) << c.name;
    EXPECT_EQ(provider.is(), c.outcome == Provider) << c.name;
    EXPECT_EQ(thrown, c.thrownText) << c.name;
    std::vector<std::string> shown = Boxes();
    // The list of boxes grows over the whole loop. With three boxes from earlier rows, before is 3
    // and the slice starts at index 3, the first box of this row.
    std::vector<std::string> now(shown.begin() + long(before), shown.end());
    if (c.box.empty()) {
      EXPECT_THAT(now, IsEmpty()) << c.name;
    } else {
      EXPECT_THAT(now, ElementsAre(c.box)) << c.name;
      // Masking before comparing demands both flags and leaves the other style bits free.
      EXPECT_EQ(answers_.Shown().back().style & (WB_OK_CANCEL | WB_DEF_OK), WB_OK_CANCEL | WB_DEF_OK) << c.name;
      EXPECT_EQ(Utf8(answers_.Shown().back().title), Text(10175)) << c.name;
    }
    std::vector<std::string> made = Trace("ConfigurationProvider made");
    ASSERT_FALSE(made.empty()) << c.name;
    // The last line is the last attempt, successful or not. For "no connection, no fallback" the
    // attempts are plain, local mode, offline, so the offline context is named although it threw
    // as well.
    EXPECT_NE(made.back().find("on the " + c.madeOn + " context"), std::string::npos) << c.name << ": " << made.back();
  }
}

// The table above catches the common base class and so cannot see the type; here the exact
// exception has to come out.
TEST_F(ConfigProviderTest, TheRethrownExceptionKeepsItsType) {
  nulloffice::ProviderScript script;
  script.plain = {Throws<backend::CannotConnectException>()};
  // Both fallbacks throw another type than the plain attempt, so a fallback's error getting out in
  // place of the first one would fail the test.
  script.offline = script.localMode = Throws<vivu::uno::RuntimeException>("none");
  nulloffice::registerScriptedProvider(manager_, office_, script);
  EXPECT_THROW(createConfigurationProvider(), backend::CannotConnectException);
}

// With local mode scripted to fail, a single start passes through all three attempts, and one
// trace shows the entries of both fallback contexts.
TEST_F(ConfigProviderTest, TheFallbackContextsCarryTheirEntries) {
  nulloffice::ProviderScript script;
  script.plain = {Throws<backend::CannotConnectException>()};
  script.localMode = Throws<vivu::uno::RuntimeException>("no local mode");
  nulloffice::registerScriptedProvider(manager_, office_, script);
  answers_.Push(RET_OK);
  EXPECT_TRUE(createConfigurationProvider().is());
  // The order matters as much as the entries. The plain attempt has none of the four names set,
  // local mode sets Offline and isPassthrough, and the offline context names the two backend
  // services instead and leaves Offline void.
  EXPECT_THAT(Trace("ConfigurationProvider made"),
              ElementsAre("ConfigurationProvider made plainly [BackendService=void, BackendWrapper=void, Offline=void, "
                          "isPassthrough=void] -> throws",
                          "ConfigurationProvider made on the local-mode context [BackendService=void, BackendWrapper=void, "
                          "Offline=true, isPassthrough=true] -> throws",
                          "ConfigurationProvider made on the offline context "
                          "[BackendService=dez.ada.vivu.configuration.backend.LocalSingleBackend, "
                          "BackendWrapper=dez.ada.vivu.configuration.backend.OnlineBackend, Offline=void, isPassthrough=true] -> "
                          "<ConfigurationProvider>"));
}

// Two wrong passwords run like this: failure, box answered Retry, dialog answered OK, failure,
// Retry, OK, and the third attempt gives the provider. Cancelling either the box or the dialog
// ends the start with an empty reference, not with an exception.
TEST_F(ConfigProviderTest, LoggingInAgainAfterAWrongPassword) {
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the first start.
  std::ofstream(root_ / "program" / "configmgr.ini")
      << "[Bootstrap]\nCFG_BackendService=dez.ada.vivu.configuration.backend.LdapSingleBackend\n";
  nulloffice::registerPasswordCache(manager_, office_);
  struct Case {
    const char* name;
    int failures;                  // wrong passwords before the right one
    std::vector<short> boxAnswers; // to the Retry/Cancel questions
    std::vector<bool> dialogOk;    // to the login dialogs
    bool provider;
  } cases[] = {
      {"twice wrong, then right", 2, {RET_RETRY, RET_RETRY}, {true, true}, true},
      {"no new login", 1, {RET_CANCEL}, {}, false},
      {"the login dialog cancelled", 1, {RET_RETRY}, {false}, false},
  };
  for (const Case& c : cases) {
    nulloffice::ProviderScript script;
    for (int i = 0; i < c.failures; ++i) script.plain.push_back(Throws<backend::AuthenticationFailedException>());
    nulloffice::registerScriptedProvider(manager_, office_, script);
    size_t before = answers_.Shown().size();
    for (short a : c.boxAnswers) answers_.Push(a);
    size_t dialog = 0;
    // The responder refers to locals of this loop by reference, so the former one is put back
    // right after the start, before they go out of scope.
    DialogResponder kept = SetDialogResponder([&](Dialog& d) {
      vcl::test::Type(d, String(U("right")));
      // A dialog beyond the expected ones is cancelled rather than read past the end of the list,
      // and the count checked below then reports it.
      d.EndDialog(dialog < c.dialogOk.size() && c.dialogOk[dialog] ? RET_OK : RET_CANCEL);
      ++dialog;
    });
    ConfigurationProviderRef provider = createConfigurationProvider();
    SetDialogResponder(kept);
    EXPECT_EQ(provider.is(), c.provider) << c.name;
    EXPECT_EQ(dialog, c.dialogOk.size()) << c.name;
    std::vector<std::string> shown = Boxes();
    std::vector<std::string> now(shown.begin() + long(before), shown.end());
    // One question for each wrong password, all with the same text: a second failure is asked
    // about just like the first.
    EXPECT_EQ(now, std::vector<std::string>(c.boxAnswers.size(), Text(10185) + "\n" + Text(10171))) << c.name;
    if (!now.empty()) EXPECT_EQ(answers_.Shown().back().style & (WB_RETRY_CANCEL | WB_DEF_RETRY), WB_RETRY_CANCEL | WB_DEF_RETRY);
  }
}

#ifndef _WIN32
// Nobody can answer a box here, so the start has to go on with the fallback by itself. No answer
// is queued, and the provider must be there all the same.
TEST_F(ConfigProviderTest, InServerModeTheNoticeGoesToStandardError) {
  nulloffice::ProviderScript script;
  script.plain = {Throws<backend::CannotConnectException>()};
  nulloffice::registerScriptedProvider(manager_, office_, script);
  const fs::path captured = root_ / "stderr.txt";
  // Flushed before the switch, so that earlier output still goes to the real standard error and
  // not into the captured bytes.
  std::fflush(stderr);
  int kept = dup(2);
  FILE* file = std::fopen(captured.string().c_str(), "wb");
  dup2(fileno(file), 2);
  Application::EnableRemoteServer(true);
  ConfigurationProviderRef provider = createConfigurationProvider();
  // The switch is static and would outlast this test, so it is turned off before anything is
  // checked.
  Application::EnableRemoteServer(false);
  // Flushed again before descriptor 2 is put back, or text still in the buffer would miss the
  // file.
  std::fflush(stderr);
  dup2(kept, 2);
  close(kept);
  std::fclose(file);
  EXPECT_TRUE(provider.is());
  EXPECT_THAT(answers_.Shown(), IsEmpty());
  std::ifstream in(captured, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // ASCII, the reason and the notices, no line end added.
  EXPECT_EQ(bytes, Text(10183) + "\n" + Text(10180) + "\n" + Text(10181));
}
#endif

// Every row puts the settings back to "not yet transferred", starts once and checks questions and
// imports, then starts again. One question covers both layers, and refusing it or having no data
// named also uses up the one time.
TEST_F(ConfigProviderTest, InitialUserDataIsImportedOnce) {
  struct Case {
    const char* name;
    bool url;   // configmgr.ini names the data
    short answer;
    int questions;
    std::vector<std::string> imported;
  } cases[] = {
      {"two layers, yes", true, RET_YES, 1, {"file:///layers/a", "file:///layers/b"}},
      {"two layers, no", true, RET_NO, 1, {}},
      {"no data named", false, RET_YES, 0, {}},
  };
  nulloffice::registerImportJobs(manager_, office_, {"file:///layers/a", "file:///layers/b"});
  for (const Case& c : cases) {
    std::ofstream(root_ / "share" / "registry" / "office.ini")
        << "[org.zudidedire.Setup/Configuration]\nTransferUserSettingsOnce=true\n";
    // The user's own settings file goes as well, so that nothing an earlier row stored there can
    // hide the true written to the shared one. The reload then makes the store take up the changed
    // files.
    fs::remove(root_ / "user" / "user" / "registry" / "office.ini");
    utl::ConfigurationStore::get().reload();
    std::ofstream(root_ / "program" / "configmgr.ini")
        << "[Bootstrap]\n" << (c.url ? "CFG_InitializeUserDataFromURL=file:///seed\n" : "");
    office_->clearTrace();
    size_t before = answers_.Shown().size();
    answers_.Push(c.answer);
    ASSERT_TRUE(createConfigurationProvider().is()) << c.name;
    EXPECT_EQ(answers_.Shown().size() - before, size_t(c.questions)) << c.name;
    std::vector<std::string> imported;
    for (const std::string& line : Trace("LocalDataImporter execute")) {
      EXPECT_NE(line.find("OverwriteExisting=false, ImporterService=dez.ada.vivu.configuration.backend.CopyImporter"),
                std::string::npos)
          << line;
      imported.push_back(line.substr(line.find("LayerDataUrl=") + 13, line.find(',') - line.find("LayerDataUrl=") - 13));
    }
    EXPECT_EQ(imported, c.imported) << c.name;
    if (c.url) {
      EXPECT_THAT(Trace("LocalHierarchyBrowser execute"),
                  ElementsAre("LocalHierarchyBrowser execute [LayerDataUrl=file:///seed, ExcludeComponents=[org.zudidedire.UserProfile]] "
                              "-> [file:///layers/a, file:///layers/b]"));
    }
    // Once: the next start asks nothing.
    utl::ConfigurationStore::get().reload();
    // The default passed is true, so a setting that is merely absent fails here: false must really
    // have been stored, and must still be there after the reload.
    EXPECT_FALSE(utl::ConfigurationStore::get().getBool(U("org.zudidedire.Setup/Configuration"), U("TransferUserSettingsOnce"), true))
        << c.name;
    size_t after = answers_.Shown().size();
    ASSERT_TRUE(createConfigurationProvider().is());
    EXPECT_EQ(answers_.Shown().size(), after) << c.name;
  }
}

}  // namespace
}  // namespace desktop::testing
