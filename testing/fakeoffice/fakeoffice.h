// A fake office for the embedding control's tests and demo: the office's automation service
// manager and the objects behind it, answering by name as the office's automation bridge does
// (names in any case, coercible argument types, failures as DISP_E_EXCEPTION with a filled
// EXCEPINFO). One code base, built as an in-process DLL and as a local-server EXE. Its
// documents, the test members and the settings are described in README.md beside this file.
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
