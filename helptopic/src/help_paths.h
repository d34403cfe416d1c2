// Checks on the two outside inputs that end up in the path handed to the help viewer: the
// caller's help folder and the page a map file names. The viewer reads "file.chm::page" as a
// file, "::" as the start of a path inside it and ">" as the start of a window name, so text
// that carries these where they do not belong would open something other than our page.
#pragma once

#include "mfc/cstring.h"

// A folder path as a caller passes it: not empty, no control characters, none of
// " < > | * ?, and ":" only as the drive's ("C:"). Characters are read in the ANSI code
// page, so the trail byte of a double-byte character (which may be "\" or "|") is no
// character of its own.
bool IsPlainFolderPath(const char* folder);

// A page inside the compiled help: no control characters, no ":" (neither a second "::" nor
// a scheme such as "http:") and no ">" (a window name). Anything else is passed on as it is,
// with or without its leading "/".
bool IsHelpPagePath(const CString& page);
