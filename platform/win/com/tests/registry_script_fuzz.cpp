#include <cstddef>
#include <cstdint>

#include "com/registry_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring text(data, data + size);
  com::RegistryScript script;
  std::wstring error;
  com::ParseRegistryScript(text, {{L"MODULE", L"C:\\m.dll"}}, script, error);
  return 0;
}
