// A script's header comes from a medium: any bytes must give a clean answer, and a header
// line reads as one line of the compiler's.
#include "setupapp.hxx"

#include <setup/script.hxx>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  SiScriptHeader header;
  if (SiCompiler::ReadHeader(bytes, &header)) {
    if (header.ProductName.size() > bytes.size() || header.ProductVersion.size() > bytes.size()) __builtin_trap();
  }
  std::string value;
  if (SetupApp::GetValue(bytes, "ProductName", value) && value.size() > bytes.size()) __builtin_trap();
  return 0;
}
