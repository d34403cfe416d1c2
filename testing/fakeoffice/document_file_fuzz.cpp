// Fixture files are written by hand: whatever they hold, reading gives a document or an error,
// and a document read back from its own writing is the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fakedoc::Document d, back;
  std::string error;
  if (!fakedoc::Read(std::string(reinterpret_cast<const char*>(data), size), d, error)) return 0;
  const std::string written = fakedoc::Write(d);
  if (!fakedoc::Read(written, back, error) || fakedoc::Write(back) != written) std::abort();
  return 0;
}
