// Shared by the fuzz targets: a private scratch folder per process. Each index names its data
// file beside itself, so the data file is private too: the same fuzzer running in another
// build at the same time cannot swap it for its own.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace lexifuzz {

inline std::string ScratchFile(const char* name) {
  static const std::string folder = [] {
    std::string f = "/tmp/lexidict-fuzz-" + std::to_string(getpid());
    mkdir(f.c_str(), 0700);
    return f;
  }();
  return folder + "/" + name;
}

inline void WriteBytes(const std::string& path, const void* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace lexifuzz
