// A stand-in of the remote-control test library for the launcher's tests: it writes each
// call to the file LAUNCHER_MODULE_MARKER names. Built once with its two functions and once
// without (LAUNCHER_MODULE_BARE).
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#define MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {
void Mark(const char* what) {
  const char* marker = std::getenv("LAUNCHER_MODULE_MARKER");
  if (!marker || !*marker) return;
  if (FILE* file = std::fopen(marker, "a")) {
    std::fprintf(file, "%s\n", what);
    std::fclose(file);
  }
}
}  // namespace

#ifndef LAUNCHER_MODULE_BARE
MODULE_EXPORT void CreateRemoteControl() { Mark("create"); }
MODULE_EXPORT void DestroyRemoteControl() { Mark("destroy"); }
#endif

// Loading and unloading show too.
struct Presence {
  Presence() { Mark("load"); }
  ~Presence() { Mark("unload"); }
} presence;
