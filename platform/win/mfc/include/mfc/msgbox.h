// AfxMessageBox: every box the class library's users show goes through one hook, so tests can
// answer them and record their texts. Without a hook, Windows shows a real box owned by the
// active window; elsewhere the text goes to standard error and the box answers OK.
#pragma once

#include <functional>

#include "mfc/cstring.h"

using AfxMessageBoxHook = std::function<int(const CString& text, UINT type)>;

int AfxMessageBox(const char* text, UINT type = MB_OK);
// Installs `hook` (an empty one restores the default) and returns the previous one.
AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook hook);
