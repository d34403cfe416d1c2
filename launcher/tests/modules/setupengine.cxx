// A stand-in of the office's setup engine for the installation hook's tests: it writes each
// call, with the program path it was given, to the file LAUNCHER_MODULE_MARKER names. Built
// once with its function and once without (LAUNCHER_MODULE_BARE).
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#define MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {
void Mark(const std::string& what) {
  const char* marker = std::getenv("LAUNCHER_MODULE_MARKER");
  if (!marker || !*marker) return;
  if (FILE* file = std::fopen(marker, "a")) {
    std::fprintf(file, "%s\n", what.c_str());
    std::fclose(file);
  }
}
}  // namespace

#ifndef LAUNCHER_MODULE_BARE
MODULE_EXPORT void InstallerInitializeInstallation(const char16_t* programPath) {
  std::string path;
  for (const char16_t* c = programPath; c && *c; ++c) path += *c < 0x80 ? char(*c) : '?';
  Mark("InstallerInitializeInstallation " + path);
}
#endif

// Loading and unloading show too.
struct Presence {
  Presence() { Mark("load"); }
  ~Presence() { Mark("unload"); }
} presence;
