// HTML Help, reached through its control's DLL, which is found the way the class
// {ADB880A6-D8FF-11CF-9377-00AA003B7A11} is registered (Windows only).
#pragma once

#include <windows.h>

#include <string>

namespace helptopic {

using HtmlHelpAProc = HWND(WINAPI*)(HWND owner, LPCSTR path, UINT command, DWORD_PTR data);

// The registered in-process server of the help control when it is a full path ("X:\..." or
// "\\server\..."), with its environment references expanded; else empty. A bare or relative
// name would be looked for in the caller's folders, where anyone may have put a DLL of that
// name, so it does not count.
std::string RegisteredHelpControl();

// Loads the help control from its registered path, else "hhctrl.ocx" from the system folder,
// and returns its HtmlHelpA; nullptr when neither is there. The control is never unloaded: the
// help window it opens runs its code after the call has returned.
HtmlHelpAProc LoadHtmlHelp();

// HtmlHelpA(desktop, path, HH_DISPLAY_TOPIC, 0); its answer is of no use to the caller.
void ShowHtmlHelpTopic(const char* path);

}  // namespace helptopic
