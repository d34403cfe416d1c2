// What the launcher's stand-in libraries share: their exports, and the line each writes to
// the file LAUNCHER_MODULE_MARKER names for every call, and for its loading and unloading.
#pragma once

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

struct Presence {
  Presence() { Mark("load"); }
  ~Presence() { Mark("unload"); }
} presence;

}  // namespace
