// A script's header comes from a medium: any bytes must give a clean answer.
#include "setupapp.hxx"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  setup::ScriptHeader header;
  if (setup::ReadScriptHeader(bytes, &header)) {
    if (header.productName.size() > bytes.size() || header.productVersion.size() > bytes.size()) __builtin_trap();
  }
  std::string value;
  if (SetupApp::GetValue(bytes, "ProductName", value) && value.size() > bytes.size()) __builtin_trap();
  return 0;
}
