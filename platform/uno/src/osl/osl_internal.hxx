// Helpers shared by the OS layer's backends.
#pragma once

#include <string>

#include "osl/file.h"

namespace osl::detail {

// A file URL or a system path, as the system path it names; false for a URL that names no
// local file.
bool toSystemPath(const rtl::OUString& urlOrPath, rtl::OUString& path);
// osl_File_E_* of an errno or a Win32 error code.
oslFileError fileErrorOf(int code);
// The running program as the system reports it.
oslFileError systemExecutableFile(rtl::OUString* url);

}  // namespace osl::detail
