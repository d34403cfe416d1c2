// Bootstrap values and macro expansion over ini files in a scratch folder.
#include "rtl/bootstrap.hxx"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "osl/file.h"

namespace {

using rtl::OUString;

OUString U(const char* utf8) { return OUString::fromUtf8(utf8); }

class BootstrapFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("bootstrap-test-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder_ / "sub");
    ASSERT_EQ(osl_getFileURLFromSystemPath(OUString(folder_.u16string().c_str()), &url_), osl_File_E_None);
  }
  void TearDown() override {
    rtl_bootstrap_clearSetValues();
    rtl_bootstrap_setIniFileName(OUString());
    std::filesystem::remove_all(folder_);
  }
  OUString Write(const char* name, const char* text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
    return url_ + U("/") + U(name);
  }
  OUString Expanded(const char* macro) {
    OUString text = U(macro);
    rtl_bootstrap_expandMacros(&text);
    return text;
  }
  std::filesystem::path folder_;
  OUString url_;
};

TEST_F(BootstrapFiles, ValuesAndMacros) {
  Write("sub/other.ini", "[Bootstrap]\nKey=other $ORIGIN\n[Version]\nBuild=645m1\n");
  OUString ini = Write("bootstraprc",
                       "; a comment\r\n"
                       "[Bootstrap]\r\n"
                       "  BaseInstallation = $ORIGIN/..\r\n"
                       "UserInstallation=${BaseInstallation}/user\r\n"
                       "Twice=first\r\n"
                       "Twice=second\r\n"
                       "Loop=$Loop!\r\n"
                       "Escaped=\\$ORIGIN\r\n"
                       "[Other]\r\n"
                       "Hidden=not a bootstrap value\r\n");
  rtl_bootstrap_setIniFileName(ini);

  struct Case {
    const char* macro;
    OUString expanded;
  } cases[] = {
      {"$BaseInstallation", url_ + U("/..")},
      {"${UserInstallation}", url_ + U("/../user")},
      {"$Twice", U("first")},
      {"$Escaped", U("$ORIGIN")},
      {"$Hidden", OUString()},
      {"[$NoSuchName]", U("[]")},
      {"cost $ 5", U("cost $ 5")},
      {"${unclosed", U("${unclosed")},
      {"${$ORIGIN/sub/other.ini:Key}", U("other ") + url_ + U("/sub")},
      {"${$ORIGIN/sub/other.ini:Version:Build}", U("645m1")},
      {"${$ORIGIN/sub/other.ini:Version:Missing}", OUString()},
      {"${$ORIGIN/missing.ini:Key}", OUString()},
  };
  for (const Case& c : cases) EXPECT_EQ(Expanded(c.macro), c.expanded) << c.macro;
  // The file named by a URL written out, whose own colons are no separators.
  OUString literal = U("${") + url_ + U("/sub/other.ini:Version:Build}");
  rtl_bootstrap_expandMacros(&literal);
  EXPECT_EQ(literal, U("645m1"));

  // A value that names itself ends instead of recursing for ever.
  OUString loop;
  EXPECT_TRUE(rtl::Bootstrap::get(U("Loop"), loop));
  EXPECT_TRUE(loop.endsWithAsciiL("!", 1));

  OUString name;
  rtl_bootstrap_get_iniName_from_handle(nullptr, &name);
  EXPECT_EQ(name, ini);
}

TEST_F(BootstrapFiles, LookupOrder) {
  rtl_bootstrap_setIniFileName(Write("bootstraprc", "[Bootstrap]\nShared=process\nOnlyProcess=p\n"));
  rtl::Bootstrap own(Write("own.ini", "[Bootstrap]\nShared=own\nWhere=$ORIGIN\n"));

  OUString value;
  EXPECT_TRUE(own.getFrom(U("Shared"), value));
  EXPECT_EQ(value, U("own"));
  EXPECT_TRUE(own.getFrom(U("OnlyProcess"), value));
  EXPECT_EQ(value, U("p"));
  EXPECT_TRUE(own.getFrom(U("Where"), value));
  EXPECT_EQ(value, url_);

  // A value set for the process wins over every file, and is taken as it is.
  rtl_bootstrap_set(U("Shared"), U("set $ORIGIN"));
  EXPECT_TRUE(own.getFrom(U("Shared"), value));
  EXPECT_EQ(value, U("set $ORIGIN"));

#ifdef _WIN32
  _putenv_s("BOOTSTRAP_TEST_VARIABLE", "from environment");
#else
  setenv("BOOTSTRAP_TEST_VARIABLE", "from environment", 1);
#endif
  EXPECT_TRUE(own.getFrom(U("BOOTSTRAP_TEST_VARIABLE"), value));
  EXPECT_EQ(value, U("from environment"));

  // Not found: the default, expanded; without a default the value stays.
  value = U("kept");
  EXPECT_FALSE(own.getFrom(U("Missing"), value));
  EXPECT_EQ(value, U("kept"));
  own.getFrom(U("Missing"), value, U("$ORIGIN/default"));
  EXPECT_EQ(value, url_ + U("/default"));

  // A missing file reads as an empty one.
  rtl::Bootstrap missing(url_ + U("/nothing.ini"));
  ASSERT_NE(missing.getHandle(), nullptr);
  EXPECT_TRUE(missing.getFrom(U("OnlyProcess"), value));
  EXPECT_FALSE(rtl::Bootstrap(U("http://host/x.ini")).getHandle());
}

}  // namespace
