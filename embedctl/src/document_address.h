// Which addresses the office runs as a command or script instead of loading as a document.
#pragma once

// True when `address` begins, after leading blanks and in any case, with a scheme the
// office dispatches as a command or script (".uno", "slot:", "macro:", its script, job and
// service schemes). A page must not make the control run those on its first load.
bool IsCommandAddress(const wchar_t* address);
