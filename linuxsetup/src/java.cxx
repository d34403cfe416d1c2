// The process's Java variables for the UNO bridge: set once at start-up, before anything
// else runs, and inherited by the programs the installer starts.
#include "setupapp.hxx"

#include <jvmaccess/javainfo.hxx>

#include <osl/file.h>
#include <osl/thread.h>
#include <rtl/bootstrap.hxx>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kJavaVersion[] = "1.4.1_01";
// The requirements asked for first, and those a runtime must meet at least.
constexpr sal_uInt32 kPreferredRequirements = 11, kRequiredRequirements = 3;
// Every exported value fits a buffer of this many bytes, its terminating NUL included.
constexpr size_t kBufferSize = 4096;
constexpr size_t kMaxValue = kBufferSize - 1;
// The class path's budget starts with the length of "CLASSPATH=".
constexpr size_t kClassPathStart = 10;

const char* const kJars[] = {"jurt.jar", "juh.jar", "jut.jar", "sandbox.jar", "ridl.jar", "java_uno.jar", "unoil.jar",
                             "java_uno_accessbridge.jar"};

const char* const kJavaLibPathLookups[] = {
    "${${$SYSBINDIR/bootstraprc:UserInstallation}/user/config/javarc:Java:JavaLibPath}",
    "${${$SYSBINDIR/bootstraprc:UserInstallation}/share/config/javarc:Java:JavaLibPath}",
    "${${$SYSBINDIR/bootstraprc:BaseInstallation}/share/config/javarc:Java:JavaLibPath}",
};

bool hasConfiguredJavaLibPath() {
  for (const char* lookup : kJavaLibPathLookups) {
    rtl::OUString value;
    rtl::Bootstrap::get(rtl::OUString::createFromAscii("JavaLibPath"), value, rtl::OUString::createFromAscii(lookup));
    if (value.getLength() > 0) return true;
  }
  return false;
}

// putenv keeps the string it is given: each value is a copy that lives as long as the process.
void Export(const std::string& assignment) { ::putenv(::strdup(assignment.c_str())); }

}  // namespace

namespace setup {

void prepareJava(const char* startFolder) {
  if (!startFolder || hasConfiguredJavaLibPath()) return;
  rtl::OUString runtimeUrl;
  try {
    runtimeUrl = jvmaccess::JavaInfo(rtl::OUString::createFromAscii(kJavaVersion), kPreferredRequirements).getRuntimeLibLocation();
  } catch (const jvmaccess::JavaInfo::InitException&) {
    try {
      runtimeUrl = jvmaccess::JavaInfo(rtl::OUString::createFromAscii(kJavaVersion), kRequiredRequirements).getRuntimeLibLocation();
    } catch (const jvmaccess::JavaInfo::InitException&) {
      return;
    }
  }
  rtl::OUString path;
  if (osl_getSystemPathFromFileURL(runtimeUrl, &path) != osl_File_E_None) path = rtl::OUString();
  std::string runtime = rtl::OUStringToOString(path, osl_getThreadTextEncoding()).getStr();
  const std::string properties = "OO_JAVA_PROPERTIES=RuntimeLib=";
  // The value with its terminating NUL must fit the buffer.
  if (!runtime.empty() && properties.size() + runtime.size() + 1 <= kMaxValue) Export(properties + runtime);

  std::string classPath = "CLASSPATH=";
  size_t budget = kClassPathStart, folder = std::strlen(startFolder);
  for (const char* jar : kJars) {
    budget += std::strlen(jar) + folder + 4;
    if (budget > kMaxValue) break;
    classPath += std::string(startFolder) + "/" + jar + ":";
  }
  Export(classPath);
  Export("UNO_JAVA_COMPPATH=$SYSBINDIR");
}

}  // namespace setup
