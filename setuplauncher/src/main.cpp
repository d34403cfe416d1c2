// The setup launcher's one application object; the class library's entry runs it.
#include "launcher_dlg.h"

CLauncherApp theApp;
