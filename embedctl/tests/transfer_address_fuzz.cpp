// Server addresses and naming addresses come from pages: any text splits without a fault, and
// the pieces keep the shapes the transfers rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "naming_address.h"
#include "password_scrambler.h"
#include "transfer_address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const HttpAddress http = SplitHttpAddress(text);
  if (!http.path.empty() && http.path[0] != '/') std::abort();
  if (http.host.find(':') != std::string::npos) std::abort();

  const FtpAddress ftp = SplitFtpAddress(text);
  if (ftp.user.find(':') != std::string::npos || ftp.scrambledPassword.find('@') != std::string::npos) std::abort();
  if (!ftp.path.empty() && ftp.path[0] != '/') std::abort();
  if (unscramblePassword(ftp.scrambledPassword).size() > 128) std::abort();

  std::wstring wide;
  for (std::size_t i = 0; i + 1 < size; i += 2) wide.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
  const NamingAddress naming = ReadNamingAddress(wide.data(), wide.size());
  if (naming.name.size() > wide.size() || naming.member.size() > wide.size()) std::abort();
  return 0;
}
