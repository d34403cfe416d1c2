// Lines of any bytes: every byte is either in a line or in the line end that closed it.
#include <tools/stream.hxx>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Reads the input line by line from memory and aborts unless each line equals the bytes it was
// read from and the rest of what was consumed is one line end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> bytes(data, data + size);
  MemoryStream stream(bytes.data(), bytes.size(), STREAM_READ);
  ByteString line;
  sal_uInt64 before = 0;
  while (stream.ReadLine(line)) {
    sal_uInt64 consumed = stream.Tell() - before;
    const char* at = bytes.data() + before;
    if (line.str().compare(0, std::string::npos, at, line.Len()) != 0) std::abort();
    sal_uInt64 end = consumed - line.Len();
    // Zero extra bytes are accepted only for a line cut at STRING_LONGEST or at the end of the
    // input; "a\r\nb" consumes 3 bytes for a length of 1, so the end is 2.
    bool closed = end == 0 ? (line.Len() == STRING_LONGEST || stream.Tell() == size)
                           : (end == 1 && (at[line.Len()] == '\n' || at[line.Len()] == '\r')) ||
                                 (end == 2 && at[line.Len()] == '\r' && at[line.Len() + 1] == '\n');
    if (!closed) std::abort();
    before = stream.Tell();
  }
  if (stream.Tell() != size || stream.GetError() != STREAM_OK) std::abort();
  return 0;
}
