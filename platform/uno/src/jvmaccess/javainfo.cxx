/*
 * Decides, as a JavaInfo is constructed, whether the runtime library named in the bootstrap
 * settings meets the caller's requirement bits. If it does, its location is kept in runtimeLib_;
 * if not, or if none is named, the constructor throws InitException. Both outcomes are appended to
 * a log when a log file is set.
 */
#include <jvmaccess/javainfo.hxx>

#include <rtl/bootstrap.hxx>

#include <cstdio>
#include <string>

namespace jvmaccess {

namespace {

std::string Utf8(const rtl::OUString& text) {
  rtl::OString bytes = rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8);
  return std::string(bytes.getStr(), size_t(bytes.getLength()));
}

rtl::OUString Setting(const char* name) {
  rtl::OUString value;
  rtl::Bootstrap::get(rtl::OUString::createFromAscii(name), value, rtl::OUString());
  return value;
}

void Log(const rtl::OUString& version, sal_uInt32 requirements, const std::string& outcome) {
  std::string log = Utf8(Setting("JVMACCESS_LOG"));
  if (log.empty()) return;
  if (FILE* file = std::fopen(log.c_str(), "a")) {
    std::fprintf(file, "JavaInfo %s %u -> %s\n", Utf8(version).c_str(), unsigned(requirements), outcome.c_str());
    std::fclose(file);
  }
}

}  // namespace

JavaInfo::JavaInfo(const rtl::OUString& version, sal_uInt32 requirements) {
  rtl::OUString lib = Setting("JVMACCESS_RUNTIMELIB");
  std::string flags = Utf8(Setting("JVMACCESS_FLAGS"));
  // Without a flags setting all bits count as met, so no requirement can fail.
  unsigned long met = ~0ul;
  if (!flags.empty()) {
    met = 0;
    for (char c : flags) {
      // A character that is no digit leaves no bit met, so only requirements of 0 pass then.
      if (c < '0' || c > '9' || met > 0xFFFFFFFFul / 10) {
        met = 0;
        break;
      }
      met = met * 10 + unsigned(c - '0');
    }
  }
  // Each required bit must be set in met: requirements 5 with flags "4" leave 5 & ~4 = 1 and
  // throw.
  if (lib.getLength() == 0 || (requirements & ~sal_uInt32(met)) != 0) {
    Log(version, requirements, "InitException");
    throw InitException();
  }
  runtimeLib_ = lib;
  Log(version, requirements, Utf8(lib));
}

}  // namespace jvmaccess
