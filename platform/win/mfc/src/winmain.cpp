// The entry of a program written on the class library: a WIN32 executable links the object
// library suite_mfc_entry (built with -municode) and defines one global CWinApp.
#include "mfc/wnd.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show) {
  return AfxWinMain(instance, previous, commandLine, show);
}
