// The office's view of its installation, over installations staged in a scratch folder.
#include <unotools/bootstrap.hxx>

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
const char kVersionFile[] = "version.ini";
#else
const char kVersionFile[] = "versionrc";
#endif

OUString U(const std::string& utf8) { return OUString::fromUtf8(utf8); }

class StagedInstallation : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("office-bootstrap-" + std::to_string(std::random_device()()));
    fs::create_directories(root_ / "program");
    fs::create_directories(root_ / "home" / "user");
    osl_getFileURLFromSystemPath(OUString(root_.u16string().c_str()), &rootUrl_);
  }
  void TearDown() override {
    rtl_bootstrap_setIniFileName(OUString());
    fs::remove_all(root_);
  }
  // Writes program/bootstraprc and the version file beside it (each only when given) and makes them
  // the process's.
  void Stage(const std::string& bootstrap, const std::string* versions) {
    if (!bootstrap.empty()) std::ofstream(root_ / "program" / "bootstraprc") << bootstrap;
    if (versions) std::ofstream(root_ / "program" / kVersionFile) << *versions;
    rtl_bootstrap_setIniFileName(rootUrl_ + U("/program/bootstraprc"));
  }
  std::string Url(const char* relative) {
    rtl::OString s = rtl::OUStringToOString(rootUrl_, RTL_TEXTENCODING_UTF8);
    return std::string(s.getStr()) + relative;
  }
  fs::path root_;
  OUString rootUrl_;
};

TEST_F(StagedInstallation, StatusAndFailureOfEachBrokenPiece) {
  const std::string good = "[Bootstrap]\nProductKey=Suite 1.1\nUserInstallation=" + Url("/home") + "\n";
  const std::string versions = "[Versions]\nSuite 1.1=" + Url("/home") + "\n";
  const std::string otherUser = "[Versions]\nSuite 1.1=" + Url("/elsewhere") + "\n";
  const std::string otherProduct = "[Versions]\nSuite 2.0=" + Url("/home") + "\n";
  struct Case {
    const char* name;
    std::string bootstrap;
    const std::string* versions;
    Bootstrap::Status status;
    Bootstrap::FailureCode failure;
  } cases[] = {
      {"sound", good, &versions, Bootstrap::DATA_OK, Bootstrap::NO_FAILURE},
      {"no base folder", good + "BaseInstallation=" + Url("/gone") + "\n", &versions, Bootstrap::INVALID_BASE_INSTALL,
       Bootstrap::MISSING_INSTALL_DIRECTORY},
      {"no bootstrap file", "", &versions, Bootstrap::INVALID_BASE_INSTALL, Bootstrap::MISSING_BOOTSTRAP_FILE},
      {"no user entry", "[Bootstrap]\nProductKey=Suite 1.1\n", &versions, Bootstrap::INVALID_BASE_INSTALL,
       Bootstrap::MISSING_BOOTSTRAP_FILE_ENTRY},
      {"user entry no file URL", "[Bootstrap]\nUserInstallation=http://host/home\n", &versions,
       Bootstrap::INVALID_BASE_INSTALL, Bootstrap::INVALID_BOOTSTRAP_FILE_ENTRY},
      {"no user folder", "[Bootstrap]\nProductKey=Suite 1.1\nUserInstallation=" + Url("/nobody") + "\n", &versions,
       Bootstrap::MISSING_USER_INSTALL, Bootstrap::MISSING_USER_DIRECTORY},
      {"no version file", good, nullptr, Bootstrap::INVALID_USER_INSTALL, Bootstrap::MISSING_VERSION_FILE},
      {"no version entry", good, &otherProduct, Bootstrap::INVALID_USER_INSTALL, Bootstrap::MISSING_VERSION_FILE_ENTRY},
      {"entry for another user installation", good, &otherUser, Bootstrap::INVALID_USER_INSTALL,
       Bootstrap::INVALID_VERSION_FILE_ENTRY},
  };
  for (const Case& c : cases) {
    fs::remove(root_ / "program" / "bootstraprc");
    fs::remove(root_ / "program" / kVersionFile);
    Stage(c.bootstrap, c.versions);
    Bootstrap::FailureCode failure = Bootstrap::NO_FAILURE;
    EXPECT_EQ(Bootstrap::checkBootstrapStatus(failure), c.status) << c.name;
    EXPECT_EQ(failure, c.failure) << c.name;
  }
}

TEST_F(StagedInstallation, LocationsAndValues) {
  std::string versions = "[Versions]\n";
  Stage("[Bootstrap]\nUserInstallation=$ORIGIN/../home/\nInstallMode=NETWORK\n", &versions);

  OUString url;
  EXPECT_EQ(Bootstrap::locateBaseInstallation(url), Bootstrap::PATH_EXISTS);
  EXPECT_EQ(url, rootUrl_);  // "$ORIGIN/.." made plain
  EXPECT_EQ(Bootstrap::locateUserInstallation(url), Bootstrap::PATH_EXISTS);
  EXPECT_EQ(url, rootUrl_ + U("/home"));
  EXPECT_EQ(Bootstrap::locateUserData(url), Bootstrap::PATH_EXISTS);
  EXPECT_EQ(url, rootUrl_ + U("/home/user"));
  EXPECT_EQ(Bootstrap::locateBootstrapFile(url), Bootstrap::PATH_EXISTS);
  EXPECT_EQ(url, rootUrl_ + U("/program/bootstraprc"));
  EXPECT_EQ(Bootstrap::locateVersionFile(url), Bootstrap::PATH_EXISTS);

  EXPECT_EQ(Bootstrap::getInstallMode(U("STANDALONE")), U("NETWORK"));
  EXPECT_EQ(Bootstrap::getBuildIdData(U("none")), U("none"));
  EXPECT_EQ(Bootstrap::getProductKey(U("fallback")), U("fallback"));
  OUString program;
  osl_getExecutableFile(&program);
  EXPECT_TRUE(program.endsWith(Bootstrap::getProductKey())) << Bootstrap::getProductKey();

  // A user installation given on the command line wins over the file.
  rtl_bootstrap_set(U("UserInstallation"), rootUrl_ + U("/other"));
  EXPECT_EQ(Bootstrap::locateUserInstallation(url), Bootstrap::PATH_VALID);
  EXPECT_EQ(url, rootUrl_ + U("/other"));
  rtl_bootstrap_clearSetValues();
}

}  // namespace
