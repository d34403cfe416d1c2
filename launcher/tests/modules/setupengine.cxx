// A stand-in of the office's setup engine for the installation hook's tests: it writes each
// call, with the program path it was given, to the marker file. Built once with its function
// and once without (LAUNCHER_MODULE_BARE).
#include "marker.hxx"

#ifndef LAUNCHER_MODULE_BARE
MODULE_EXPORT void InstallerInitializeInstallation(const char16_t* programPath) {
  std::string path;
  for (const char16_t* c = programPath; c && *c; ++c) path += *c < 0x80 ? char(*c) : '?';
  Mark("InstallerInitializeInstallation " + path);
}
#endif
