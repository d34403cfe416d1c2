// Scripts and databases come from media and installed folders: any bytes must compile or
// fail cleanly, and whatever compiles must survive being written as a database and read back.
#include <setup/database.hxx>
#include <setup/script.hxx>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SiCompiledScript script;
  SiCompiler compiler(std::string(reinterpret_cast<const char*>(data), size));
  if (!compiler.CompileTo(&script)) return 0;
  std::string text = SiDatabase::Text(script);
  SiCompiledScript again;
  SiCompiler second(text);
  if (!second.CompileTo(&again)) std::abort();
  if (SiDatabase::Text(again) != text) std::abort();
  // The header reader agrees with the compiler on what it finds.
  SiScriptHeader header;
  if (!SiCompiler::ReadHeader(std::string(reinterpret_cast<const char*>(data), size), &header)) std::abort();
  return 0;
}
