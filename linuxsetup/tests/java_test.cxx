// The Java variables the installer sets for itself and the programs it starts.
#include "harness.hxx"
#include "setupapp.hxx"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

const char* const kVariables[] = {"OO_JAVA_PROPERTIES", "CLASSPATH", "UNO_JAVA_COMPPATH"};
const char* const kJars[] = {"jurt.jar", "juh.jar", "jut.jar", "sandbox.jar", "ridl.jar", "java_uno.jar", "unoil.jar",
                             "java_uno_accessbridge.jar"};

std::string Get(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "<unset>";
}

class Java : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = harness::MakeScratch("java");
    for (const char* name : {"OO_JAVA_PROPERTIES", "CLASSPATH", "UNO_JAVA_COMPPATH", "JVMACCESS_RUNTIMELIB",
                             "JVMACCESS_FLAGS", "JVMACCESS_LOG", "JavaLibPath"})
      ::unsetenv(name);
    // The office's bootstrap data lies in a folder of the test's own.
    ::setenv("SYSBINDIR", ("file://" + root_).c_str(), 1);
    ::setenv("JVMACCESS_RUNTIMELIB", "file:///usr/lib/jvm/lib/libjvm.so", 1);
  }
  void TearDown() override {
    for (const char* name : {"OO_JAVA_PROPERTIES", "CLASSPATH", "UNO_JAVA_COMPPATH", "JVMACCESS_RUNTIMELIB",
                             "JVMACCESS_FLAGS", "JVMACCESS_LOG", "SYSBINDIR"})
      ::unsetenv(name);
    fs::remove_all(root_);
  }
  std::string root_;
};

std::string ClassPath(const std::string& folder, size_t jars) {
  std::string path = "";
  for (size_t i = 0; i < jars; ++i) path += folder + "/" + kJars[i] + ":";
  return path;
}

TEST_F(Java, VariablesForTheStartFolder) {
  setup::prepareJava("/s");
  EXPECT_EQ(Get("OO_JAVA_PROPERTIES"), "RuntimeLib=/usr/lib/jvm/lib/libjvm.so");
  // Every jar, in order, each followed by a colon.
  EXPECT_EQ(Get("CLASSPATH"), "/s/jurt.jar:/s/juh.jar:/s/jut.jar:/s/sandbox.jar:/s/ridl.jar:/s/java_uno.jar:"
                              "/s/unoil.jar:/s/java_uno_accessbridge.jar:");
  EXPECT_EQ(Get("UNO_JAVA_COMPPATH"), "$SYSBINDIR");
}

// The class path stays within its 4095 characters: jars that would pass it are left out,
// the later ones with them.
TEST_F(Java, LongStartFolderLeavesTheLastJarsOut) {
  const struct {
    size_t length;
    size_t jars;
  } cases[] = {{500, 7}, {1000, 4}, {4090, 0}};
  for (const auto& c : cases) {
    std::string folder = "/" + std::string(c.length - 1, 'f');
    ::unsetenv("CLASSPATH");
    setup::prepareJava(folder.c_str());
    EXPECT_EQ(Get("CLASSPATH"), ClassPath(folder, c.jars)) << c.length;
  }
}

TEST_F(Java, RuntimePathTooLongForTheBuffer) {
  const struct {
    size_t length;
    bool set;
  } cases[] = {{4064, true}, {4065, false}};
  for (const auto& c : cases) {
    std::string path = "/" + std::string(c.length - 1, 'j');
    ::setenv("JVMACCESS_RUNTIMELIB", ("file://" + path).c_str(), 1);
    ::unsetenv("OO_JAVA_PROPERTIES");
    ::unsetenv("CLASSPATH");
    setup::prepareJava("/s");
    EXPECT_EQ(Get("OO_JAVA_PROPERTIES") != "<unset>", c.set) << c.length;
    EXPECT_EQ(Get("CLASSPATH"), ClassPath("/s", 8)) << c.length;
  }
}

// Nothing is touched without a runtime, for a null folder, or when the office's Java
// configuration names a library already.
TEST_F(Java, NothingIsSet) {
  std::string user = root_ + "/user";
  const struct {
    const char* what;
    std::function<void()> prepare;
    const char* folder;
  } cases[] = {
      {"no runtime", [] { ::unsetenv("JVMACCESS_RUNTIMELIB"); }, "/s"},
      {"no folder", [] {}, nullptr},
      {"javarc of the user", [&] {
         harness::WriteText(root_ + "/bootstraprc", "[Bootstrap]\nUserInstallation=file://" + user + "\n");
         harness::WriteText(user + "/user/config/javarc", "[Java]\nJavaLibPath=/opt/jre/lib\n");
       }, "/s"},
  };
  for (const auto& c : cases) {
    ::setenv("JVMACCESS_RUNTIMELIB", "file:///usr/lib/jvm/lib/libjvm.so", 1);
    c.prepare();
    setup::prepareJava(c.folder);
    for (const char* name : kVariables) EXPECT_EQ(Get(name), "<unset>") << c.what << " " << name;
  }
}

// The preferred requirements first, then those the installer cannot do without.
TEST_F(Java, RequirementsAreLoweredOnce) {
  std::string log = root_ + "/java.log";
  ::setenv("JVMACCESS_LOG", log.c_str(), 1);
  ::setenv("JVMACCESS_FLAGS", "3", 1);
  setup::prepareJava("/s");
  EXPECT_EQ(harness::ReadText(log),
            "JavaInfo 1.4.1_01 11 -> InitException\nJavaInfo 1.4.1_01 3 -> file:///usr/lib/jvm/lib/libjvm.so\n");
  EXPECT_EQ(Get("OO_JAVA_PROPERTIES"), "RuntimeLib=/usr/lib/jvm/lib/libjvm.so");
  // A runtime that meets neither: two requests, no variable.
  ::setenv("JVMACCESS_FLAGS", "1", 1);
  for (const char* name : kVariables) ::unsetenv(name);
  fs::remove(log);
  setup::prepareJava("/s");
  EXPECT_EQ(harness::ReadText(log), "JavaInfo 1.4.1_01 11 -> InitException\nJavaInfo 1.4.1_01 3 -> InitException\n");
  for (const char* name : kVariables) EXPECT_EQ(Get(name), "<unset>") << name;
}

}  // namespace
