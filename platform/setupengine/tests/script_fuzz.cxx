// Scripts and databases come from media and installed folders: any bytes must compile or
// fail cleanly, and whatever compiles must survive being written as a database and read back.
#include <setup/database.hxx>
#include <setup/environment.hxx>
#include <setup/script.hxx>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SiCompiledScript script;
  SiCompiler compiler(std::string(reinterpret_cast<const char*>(data), size));
  if (!compiler.CompileTo(&script)) return 0;
  SiEnvironment env;
  std::string text = SiDatabase::Text(script, env);
  SiCompiledScript again;
  SiCompiler second(text);
  if (!second.CompileTo(&again)) std::abort();
  if (SiDatabase::Text(again, env) != text) std::abort();
  return 0;
}
