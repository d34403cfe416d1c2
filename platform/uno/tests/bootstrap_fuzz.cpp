// Macros come from ini files of the installation and from command lines.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rtl/bootstrap.hxx"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = (rtl_bootstrap_setIniFileName(rtl::OUString::fromUtf8("file:///nonexistent/bootstraprc")), true);
  (void)once;
  rtl::OUString text = rtl::OUString::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  rtl_bootstrap_expandMacros(&text);
  return 0;
}
