// Shared by the fuzz targets: a private scratch file per process.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace lexifuzz {

inline std::string ScratchFile(const char* name) {
  return "/tmp/lexidict-fuzz-" + std::to_string(getpid()) + "-" + name;
}

inline void WriteBytes(const std::string& path, const void* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace lexifuzz
