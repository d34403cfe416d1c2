// Feeds arbitrary bytes to the help id map reader as a map file.
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "help_id_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/chmtopic-map-fuzz-" + std::to_string(getpid()) + ".map";
  static const struct Cleanup {
    ~Cleanup() { std::remove(path.c_str()); }
  } cleanup;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  CHelpIdTable table;
  if (table.CheckMapFile(path.c_str()) && table.LoadMap()) {
    CString page;
    table.Lookup("0", page);
  }
  return 0;
}
