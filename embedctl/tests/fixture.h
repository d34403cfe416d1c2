// What every test of the control shares: COM on the test thread, the control registered with
// regsvr32, the fake office registered under the office's class id (by this fixture only, as
// the product never writes that key), and by-name access to the fake's test members.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "com/holders.h"

namespace fixture {

std::wstring ControlDll();  // the built docembed.dll
// Runs regsvr32 (with "/u" to unregister) on the control; returns its exit code.
DWORD Regsvr32(bool unregister = false);

enum class Office { kNone, kInProcess, kLocalServer };
// Registers the fake office as the kind given, or removes it.
void UseOffice(Office kind);

// The fake office's service manager, as the control gets it (null when none is registered).
com::ComPtr<IDispatch> OfficeManager();
void ResetOffice();
std::wstring OfficeLog();
std::vector<std::wstring> OfficeLogLines();
std::vector<std::wstring> Dispatches();
long LiveObjects();
void FailOnCall(const std::wstring& key, int nth = 0);
void Configure(const std::wstring& name, const std::wstring& value);
HWND OfficeWindow();
// The document the office's frame took last, as its document file would hold it.
std::wstring OfficeDocument();
// Frames in the office's desktop.
long DesktopFrames();
// Character properties set through text cursors: "name=VT value over "text"".
std::vector<std::wstring> CharacterProperties();

// "file:///" and the path with "/" for "".
std::wstring FileUrl(const std::wstring& path);
// The control's transfer folders now in the user's temporary folder.
std::vector<std::wstring> TransferFolders();

// Registry reads under HKEY_CLASSES_ROOT.
bool KeyExists(const std::wstring& path);
// The string value `name` ("" for the default), or "<missing>".
std::wstring KeyValue(const std::wstring& path, const std::wstring& name = L"");

std::wstring Lines(const std::vector<std::wstring>& lines);

}  // namespace fixture
