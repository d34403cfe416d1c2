// purgewait: deletes the files named in a list file, retrying those still in use, then the
// list file itself. Its whole command line is the list file's path. It shows nothing and
// always ends with 0.
#include <windows.h>

#include "purge_list.h"
#include "purger.h"

#ifndef PURGEWAIT_INTERVAL_MS
#define PURGEWAIT_INTERVAL_MS 3000
#endif

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  auto listPath = purgewait::ListPathFromCommandLine(commandLine ? commandLine : L"");
  if (!listPath) return 0;

  purgewait::PurgeSettings settings;
  settings.intervalMs = PURGEWAIT_INTERVAL_MS;
  purgewait::PurgeListFile list(*listPath, settings);
  if (!list.CreatePurgeWindow(instance)) return 0;
  if (!list.Open()) return 0;
  return list.Run();
}
