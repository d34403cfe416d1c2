// Resource and control ids of the setup launcher.
#pragma once

#define IDD_LAUNCHER 102
#define IDR_MAINFRAME 128
#define IDC_INSTALL 1000
#define IDC_EXIT 1001
