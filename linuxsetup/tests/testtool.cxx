// A stand-in of the remote-control test library the installer loads when it lies beside it.
// It tells that it was called by appending to the file STS645_MARKER names.
#include <cstdio>
#include <cstdlib>

namespace {
void Mark(const char* what) {
  const char* marker = std::getenv("STS645_MARKER");
  if (!marker || !*marker) return;
  if (FILE* file = std::fopen(marker, "a")) {
    std::fprintf(file, "%s\n", what);
    std::fclose(file);
  }
}
}  // namespace

extern "C" __attribute__((visibility("default"))) void CreateRemoteControl() { Mark("create"); }
extern "C" __attribute__((visibility("default"))) void DestroyRemoteControl() { Mark("destroy"); }
