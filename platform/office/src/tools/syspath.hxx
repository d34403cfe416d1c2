// Text of file names and command lines as the operating system takes it: UTF-16 on Windows,
// UTF-8 on Linux (as std::filesystem and the ini files use it, so every layer names the same
// file).
#pragma once

#include <string>

namespace tools::detail {

#ifdef _WIN32
using SysString = std::wstring;
#else
using SysString = std::string;
#endif

SysString ToSystem(const std::u16string& text);
std::u16string FromSystem(const SysString& text);

}  // namespace tools::detail
