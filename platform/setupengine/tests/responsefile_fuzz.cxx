// Response files come from whoever prepared the unattended run: any bytes must read or be
// refused cleanly, and what reads must name only known runs and sane languages.
#include <setup/environment.hxx>
#include <setup/responsefile.hxx>
#include <setup/script.hxx>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// The file each input is written to, removed when the run ends.
struct Scratch {
  std::string path = "/tmp/responsefile-fuzz-" + std::to_string(::getpid()) + ".ini";
  ~Scratch() { std::remove(path.c_str()); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scratch scratch;
  const std::string& path = scratch.path;
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  static SiCompiledScript script;
  static bool compiled = SiCompiler("Installation\n  DefaultLanguage = 1;\nend\nModule \"root\"\nend\n"
                                    "Module \"a\"\n  Parent = \"root\";\nend\n").CompileTo(&script);
  if (!compiled) std::abort();
  SiEnvironment env;
  env.ResponsePath = path;
  ResponseFile response(&env, &script);
  if (response.Read()) {
    unsigned long event = response.ProcessEvents();
    if (event != 52 && event != 53 && event != 54 && event != 55) std::abort();
    for (const auto& workstation : env.Workstations)
      if (workstation->Folder.empty()) std::abort();
  }
  return 0;
}
