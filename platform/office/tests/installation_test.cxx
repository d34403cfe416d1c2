// The office's view of its installation and its configuration, over installations staged
// in a scratch folder.
#include <unotools/bootstrap.hxx>
#include <unotools/configmgr.hxx>
#include <unotools/configstore.hxx>
#include <svtools/localeoptions.hxx>
#include <svtools/moduleoptions.hxx>
#include <svtools/pathoptions.hxx>
#include <svtools/recoverylist.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <osl/file.h>
#include <rtl/bootstrap.hxx>

namespace {

using rtl::OUString;
using utl::Bootstrap;
namespace fs = std::filesystem;

#ifdef _WIN32
const char kVersionFile[] = "versions.ini";
#else
const char kVersionFile[] = "versionsrc";
#endif

OUString U(const std::string& utf8) { return OUString::fromUtf8(utf8); }

class StagedInstallation : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("office-bootstrap-" + std::to_string(std::random_device()()));
    fs::create_directories(root_ / "program");
    fs::create_directories(root_ / "home" / "user");
    // Bootstrap takes and returns file URLs, so the expected values are built from this one and
    // not from the system path.
    osl_getFileURLFromSystemPath(OUString(root_.u16string().c_str()), &rootUrl_);
  }
  // The ini file name and the store belong to the process, not to the fixture. Both are reset so
  // that the next test does not start with values from a folder that is gone.
  void TearDown() override {
    rtl_bootstrap_setIniFileName(OUString());
    utl::ConfigurationStore::get().reload();
    fs::remove_all(root_);
  }
  // Writes program/bootstraprc and the version file beside it (each only when given) and makes them
  // the process's.
  void Stage(const std::string& bootstrap, const std::string* versions) {
    // An empty text writes no file, yet the process is still pointed at its name below; this is
    // how a missing bootstrap file is staged. A file from an earlier call stays in place when its
    // piece is not given.
    if (!bootstrap.empty()) std::ofstream(root_ / "program" / "bootstraprc") << bootstrap;
    if (versions) std::ofstream(root_ / "program" / kVersionFile) << *versions;
    rtl_bootstrap_setIniFileName(rootUrl_ + U("/program/bootstraprc"));
  }
  // Gives the URL as UTF-8 bytes, ready to be put into the text of an ini file.
  std::string Url(const char* relative) {
    rtl::OString s = rtl::OUStringToOString(rootUrl_, RTL_TEXTENCODING_UTF8);
    return std::string(s.getStr()) + relative;
  }
  fs::path root_;
  OUString rootUrl_;
};

TEST_F(StagedInstallation, StatusAndFailureOfEachBrokenPiece) {
  // Sound needs three things to agree: the user folder exists, the version file has an entry under
  // the ProductKey "Suite 1.1", and that entry names the same folder as UserInstallation. The
  // three version texts below keep or break the last two.
  const std::string good = "[Bootstrap]\nProductKey=Suite 1.1\nUserInstallation=" + Url("/home") + "\n";
  const std::string versions = "[Versions]\nSuite 1.1=" + Url("/home") + "\n";
  const std::string otherUser = "[Versions]\nSuite 1.1=" + Url("/elsewhere") + "\n";
  const std::string otherProduct = "[Versions]\nSuite 2.0=" + Url("/home") + "\n";
  // Trouble with the bootstrap file or its user entry counts against the base installation;
  // trouble with the version file counts against the user installation, even though its folder
  // exists.
  struct Case {
    const char* name;
    std::string bootstrap;
    const std::string* versions;
    Bootstrap::InstallationState status;
    Bootstrap::Failure failure;
  } cases[] = {
      {"sound", good, &versions, Bootstrap::INSTALLATION_OK, Bootstrap::FAILURE_NONE},
      {"no base folder", good + "BaseInstallation=" + Url("/gone") + "\n", &versions, Bootstrap::BASE_INSTALLATION_INVALID,
       Bootstrap::FAILURE_NO_INSTALLATION_FOLDER},
      {"no bootstrap file", "", &versions, Bootstrap::BASE_INSTALLATION_INVALID, Bootstrap::FAILURE_BOOTSTRAP_FILE_MISSING},
      {"no user entry", "[Bootstrap]\nProductKey=Suite 1.1\n", &versions, Bootstrap::BASE_INSTALLATION_INVALID,
       Bootstrap::FAILURE_BOOTSTRAP_ENTRY_MISSING},
      {"user entry no file URL", "[Bootstrap]\nUserInstallation=http://host/home\n", &versions,
       Bootstrap::BASE_INSTALLATION_INVALID, Bootstrap::FAILURE_BOOTSTRAP_ENTRY_INVALID},
      {"no user folder", "[Bootstrap]\nProductKey=Suite 1.1\nUserInstallation=" + Url("/nobody") + "\n", &versions,
       Bootstrap::USER_INSTALLATION_MISSING, Bootstrap::FAILURE_NO_USER_FOLDER},
      {"no version file", good, nullptr, Bootstrap::USER_INSTALLATION_INVALID, Bootstrap::FAILURE_VERSION_FILE_MISSING},
      {"no version entry", good, &otherProduct, Bootstrap::USER_INSTALLATION_INVALID, Bootstrap::FAILURE_VERSION_ENTRY_MISSING},
      {"entry for another user installation", good, &otherUser, Bootstrap::USER_INSTALLATION_INVALID,
       Bootstrap::FAILURE_VERSION_ENTRY_INVALID},
  };
  for (const Case& c : cases) {
    // Stage does not remove a piece it is not given, so without these two lines "no bootstrap
    // file" would find the one of the case before it.
    fs::remove(root_ / "program" / "bootstraprc");
    fs::remove(root_ / "program" / kVersionFile);
    Stage(c.bootstrap, c.versions);
    Bootstrap::Failure failure = Bootstrap::FAILURE_NONE;
    EXPECT_EQ(Bootstrap::checkBootstrapStatus(failure), c.status) << c.name;
    EXPECT_EQ(failure, c.failure) << c.name;
  }
}

TEST_F(StagedInstallation, LocationsAndValues) {
  std::string versions = "[Versions]\n";
  // $ORIGIN is the folder of bootstraprc, here program, so "$ORIGIN/../home/" has to come out as
  // the root's "/home", without the dots and the final slash.
  Stage("[Bootstrap]\nUserInstallation=$ORIGIN/../home/\nInstallMode=NETWORK\n", &versions);

  OUString url;
  EXPECT_EQ(Bootstrap::locateBaseInstallation(url), Bootstrap::PATH_FOUND);
  EXPECT_EQ(url, rootUrl_);  // "$ORIGIN/.." made plain
  EXPECT_EQ(Bootstrap::locateUserInstallation(url), Bootstrap::PATH_FOUND);
  EXPECT_EQ(url, rootUrl_ + U("/home"));
  EXPECT_EQ(Bootstrap::locateUserData(url), Bootstrap::PATH_FOUND);
  EXPECT_EQ(url, rootUrl_ + U("/home/user"));
  EXPECT_EQ(Bootstrap::locateBootstrapFile(url), Bootstrap::PATH_FOUND);
  EXPECT_EQ(url, rootUrl_ + U("/program/bootstraprc"));
  EXPECT_EQ(Bootstrap::locateVersionFile(url), Bootstrap::PATH_FOUND);

  // A value in the file wins over the argument; the two lines below have no entry and get their
  // argument back.
  EXPECT_EQ(Bootstrap::getInstallMode(U("STANDALONE")), U("NETWORK"));
  EXPECT_EQ(Bootstrap::getBuildIdData(U("none")), U("none"));
  EXPECT_EQ(Bootstrap::getProductKey(U("fallback")), U("fallback"));
  OUString program;
  osl_getExecutableFile(&program);
  // With neither an entry nor an argument, the product key is taken from the end of the running
  // program's URL.
  EXPECT_TRUE(program.endsWith(Bootstrap::getProductKey())) << Bootstrap::getProductKey();

}

// A sound installation with a shared and a user configuration layer.
class StagedConfiguration : public StagedInstallation {
 protected:
  void SetUp() override {
    // The base class goes first, since it makes root_ and the folders that everything here is
    // written into.
    StagedInstallation::SetUp();
    std::string versions = "[Versions]\n";
    Stage("[Bootstrap]\nUserInstallation=$ORIGIN/../home\n", &versions);
    fs::create_directories(root_ / "share" / "registry");
    // The shared layer. Calc is "TRUE" to check that case does not matter, and the backup path
    // holds variables that are replaced only when it is asked for. The stream closes at the end of
    // the statement, before the reload.
    std::ofstream(root_ / "share" / "registry" / "office.ini")
        << "[org.zudidedire.Setup/Product]\nName=Suite\nVersion=1.1\n"
        << "[org.zudidedire.Setup/L10N]\nLocale=zh-CN\n"
        << "[org.zudidedire.Setup/Office/Modules]\nWriter=true\nCalc=TRUE\nDraw=maybe\n"
        << "[org.zudidedire.Office.Common/Path/Current]\nBackup=$(inst)/backup/$(langid)\n";
    fs::create_directories(root_ / "home" / "user" / "registry");
    // The user layer repeats only Version from the shared one, so a lookup has to merge key by
    // key: Name still comes from the shared file.
    std::ofstream(root_ / "home" / "user" / "registry" / "office.ini")
        << "; the user's own\n[org.zudidedire.Setup/Product]\nVersion=1.1.2\n"
        << "[org.zudidedire.Office.Common/Misc]\nFirstRun=true\n";
    // Has to come last: the store is one for the process and would otherwise go on with what it
    // read before these files were there.
    utl::ConfigurationStore::get().reload();
  }
};

TEST_F(StagedConfiguration, UserLayerWinsOverShared) {
  using utl::ConfigurationManager;
  OUString name, version, extension;
  EXPECT_TRUE(ConfigurationManager::GetDirectConfigProperty(ConfigurationManager::PRODUCTNAME) >>= name);
  EXPECT_EQ(name, U("Suite"));
  EXPECT_TRUE(ConfigurationManager::GetDirectConfigProperty(ConfigurationManager::PRODUCTVERSION) >>= version);
  EXPECT_EQ(version, U("1.1.2"));
  // Neither layer has this key, so the result holds no string and the extraction fails.
  EXPECT_FALSE(ConfigurationManager::GetDirectConfigProperty(ConfigurationManager::PRODUCTEXTENSION) >>= extension);
  OUString user;
  EXPECT_TRUE(ConfigurationManager::GetDirectConfigProperty(ConfigurationManager::USER_INSTALLATION_URL) >>= user);
  EXPECT_EQ(user, rootUrl_ + U("/home"));

  ModuleOptions modules;
  EXPECT_TRUE(modules.IsModuleInstalled(ModuleOptions::Module::Writer));
  EXPECT_TRUE(modules.IsModuleInstalled(ModuleOptions::Module::Calc));
  EXPECT_FALSE(modules.IsModuleInstalled(ModuleOptions::Module::Draw));  // "maybe" is no answer
  EXPECT_FALSE(modules.IsModuleInstalled(ModuleOptions::Module::Math));
  EXPECT_EQ(modules.GetFactoryEmptyDocumentURL(ModuleOptions::Factory::Calc), U("private:factory/scalc"));
  // The shared layer sets Locale, but this option reads DefaultLocale, which nobody has set yet.
  EXPECT_TRUE(LocaleOptions().GetLocaleConfigString().isEmpty());
}

TEST_F(StagedConfiguration, PathVariables) {
  PathOptions paths;
  // Variable names are found whatever their case, and more than one in a text is replaced. An
  // unknown name or one without its closing bracket stays in the text as written.
  struct Case {
    const char* text;
    OUString substituted;
  } cases[] = {
      {"$(user)/temp", rootUrl_ + U("/home/user/temp")},
      {"$(INST)|$(inst)", rootUrl_ + U("|") + rootUrl_},
      {"$(langid)", U("2052")},  // the office's zh-CN
      {"$(vlang)", U("zh-CN")},
      {"$(nosuch)/x", U("$(nosuch)/x")},
      {"$(unclosed", U("$(unclosed")},
  };
  for (const Case& c : cases) EXPECT_EQ(paths.SubstituteVariable(U(c.text)), c.substituted) << c.text;
  // No temp path is staged, so this one is the built-in default; the backup path below comes from
  // the shared layer, with both of its variables replaced.
  EXPECT_EQ(paths.GetTempPath(), rootUrl_ + U("/home/user/temp"));
  EXPECT_EQ(paths.GetBackupPath(), rootUrl_ + U("/backup/2052"));
}

TEST_F(StagedConfiguration, StoreWritesOnlyTheUserLayer) {
  utl::ConfigurationStore& store = utl::ConfigurationStore::get();
  const OUString misc = U("org.zudidedire.Office.Common/Misc");
  // The default passed is the opposite of the value expected, here and below, so a lookup that
  // found nothing would fail the test.
  EXPECT_TRUE(store.getBool(misc, U("FirstRun"), false));
  store.setBool(misc, U("FirstRun"), false);
  store.setValue(U("org.zudidedire.Setup/L10N"), U("DefaultLocale"), U("en-US"));
  EXPECT_FALSE(store.getBool(misc, U("FirstRun"), true));
  utl::ConfigurationManager::GetConfigManager()->StoreConfigItems();

  // Drops what is in memory, so the checks that follow see only what StoreConfigItems put on disk.
  store.reload();
  EXPECT_FALSE(store.getBool(misc, U("FirstRun"), true));
  EXPECT_EQ(LocaleOptions().GetLocaleConfigString(), U("en-US"));
  std::ifstream user(root_ / "home" / "user" / "registry" / "office.ini");
  std::string text((std::istreambuf_iterator<char>(user)), {});
  // The user file is changed in place: its comment and the keys nobody touched have to survive.
  EXPECT_NE(text.find("; the user's own"), std::string::npos) << text;
  EXPECT_NE(text.find("Version=1.1.2"), std::string::npos) << text;
  std::ifstream shared(root_ / "share" / "registry" / "office.ini");
  std::string sharedText((std::istreambuf_iterator<char>(shared)), {});
  EXPECT_EQ(sharedText.find("DefaultLocale"), std::string::npos);

  // Without a user installation nothing can be stored, and the caller hears of it.
  Stage("[Bootstrap]\n", nullptr);
  store.reload();
  store.setValue(misc, U("FirstRun"), U("true"));
  EXPECT_FALSE(store.store());
}

}  // namespace

namespace {

TEST_F(StagedConfiguration, RecoveryEntriesComeBackInOrderAfterARestart) {
  // The second entry has an empty filter name, and its "%41" has to come back as these three
  // characters and not as "A". The third has the same URL as source and backup.
  const RecoveryEntry entries[] = {
      {U("file:///docs/a%20b.sxw"), U("writer8"), U("file:///backup/1.tmp")},
      // Separators, escapes and line ends of the list's own format inside the fields.
      {U("Untitled 1;|%41\nnext"), U(""), U("file:///backup/exc1.sav")},
      {U("file:///docs/same.sxw"), U("calc8"), U("file:///docs/same.sxw")},
  };
  {
    // The block ends this list before the reload, so the entries can reach the next one only
    // through the store.
    RecoveryList list;
    EXPECT_TRUE(list.IsEmpty());
    for (const RecoveryEntry& e : entries) list.Add(e);
    EXPECT_FALSE(list.IsEmpty());
  }
  utl::ConfigurationManager::GetConfigManager()->StoreConfigItems();
  utl::ConfigurationStore::get().reload();  // as the next start reads it

  RecoveryList list;
  RecoveryEntry taken;
  ASSERT_TRUE(list.TakeNext(taken));
  EXPECT_EQ(taken.sourceUrl, entries[0].sourceUrl);
  // A take reaches the disk at once.
  utl::ConfigurationStore::get().reload();
  for (size_t i = 1; i < 3; ++i) {
    ASSERT_TRUE(list.TakeNext(taken)) << i;
    EXPECT_EQ(taken.sourceUrl, entries[i].sourceUrl) << i;
    EXPECT_EQ(taken.filterName, entries[i].filterName) << i;
    EXPECT_EQ(taken.backupUrl, entries[i].backupUrl) << i;
  }
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_FALSE(list.TakeNext(taken));
}

}  // namespace
