// Header lines come from a medium's script: any line must give a clean answer.
#include "setupapp.hxx"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  std::string value;
  if (SetupApp::GetValue(line, "ProductName", value) && value.size() > line.size()) __builtin_trap();
  return 0;
}
