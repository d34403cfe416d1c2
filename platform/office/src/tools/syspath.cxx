/*
 * Converts file name text between UTF-16 and the system's string type through the rtl string
 * classes, or by plain copying on Windows.
 */
#include "syspath.hxx"

#include <rtl/string.hxx>
#include <rtl/ustring.hxx>

namespace tools::detail {

#ifdef _WIN32
// wchar_t has 16 bits on Windows, so copying unit by unit keeps surrogate pairs intact.
SysString ToSystem(const std::u16string& text) { return SysString(text.begin(), text.end()); }
std::u16string FromSystem(const SysString& text) { return std::u16string(text.begin(), text.end()); }
#else
SysString ToSystem(const std::u16string& text) {
  rtl::OString bytes(text.data(), sal_Int32(text.size()), RTL_TEXTENCODING_UTF8);
  return SysString(bytes.getStr(), bytes.getLength());
}
std::u16string FromSystem(const SysString& text) {
  rtl::OUString wide(text.data(), sal_Int32(text.size()), RTL_TEXTENCODING_UTF8);
  return std::u16string(wide.getStr(), wide.getLength());
}
#endif

}  // namespace tools::detail
