// A fake office for the embedding control's tests: the office's automation service manager and
// the objects behind it, answering by name as the office's automation bridge does (names in any
// case, coercible argument types, failures as DISP_E_EXCEPTION with a filled EXCEPINFO). One
// code base, built as an in-process DLL and as a local-server EXE.
//
// Every call is logged as one line `label.Name(kind; VT value, ...) -> hr`, the name as the
// caller spelled it and the arguments in the method's order. Tests reach a few members of
// their own on the service manager, by name:
//   fakeReset()                     empties the log, the dispatches, failures and settings
//   fakeLog()                       the log, one call a line
//   fakeDispatches()                one line per dispatch: `url [Name=VT value; ...]`
//   fakeFail(key[, nth])            "label.member" fails on its nth call (0 or missing: always)
//   fakeConfig(name, value)         "noTask" "1": no Task service; "noDispatch" "url|url":
//                                   addresses without a dispatcher; "parseReplace" "1":
//                                   parseStrict puts a new struct into the by-ref slot
//   fakeLiveObjects()               objects alive besides the service manager
//   fakeOfficeWindow()              the handle of the last office window made
#pragma once

#include <windows.h>

// The office's automation service manager, under which the test fixture registers the fake.
extern const CLSID CLSID_FakeOfficeServiceManager;

namespace fake {
// The class factory that hands out the one service manager of the process.
IClassFactory* Factory();
// True while a client holds the service manager or any object of the fake is alive.
bool InUse();
void SetInstance(HINSTANCE instance);
}  // namespace fake
