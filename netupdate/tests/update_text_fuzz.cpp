// The configuration file, the server's reply and the pin file are outside input: whatever
// their bytes, reading them must neither crash nor give values out of their ranges.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server_config.h"
#include "update_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  auto config = netupdate::ServerConfig::FromText(bytes);
  if (config.port() != 0 && config.port() < 1000) std::abort();
  if (config.host().size() > netupdate::ServerConfig::kMaxLineLength) std::abort();

  // The reply as the socket might cut it: chunks of the first byte's length.
  netupdate::ReplyLine line('\n', 64);
  std::size_t step = size ? data[0] % 16 + 1 : 1;
  for (std::size_t at = 0; at < size; at += step) line.Add(bytes.substr(at, step));
  if (line.text().size() > 64 || line.text().find('\n') != std::string::npos) std::abort();
  netupdate::LeadingNumber(line.text());

  netupdate::ParsePinList(bytes);

  std::string path(bytes);
  netupdate::FileUrlToPath(path);
  if (path.size() > bytes.size()) std::abort();
  return 0;
}
