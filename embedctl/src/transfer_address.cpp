#include "transfer_address.h"

#include <climits>

namespace {

// The text before the first `separator`, which is dropped from `rest` together with it; all
// of `rest` when it holds none.
std::string_view TakeUntil(std::string_view& rest, char separator) {
  const std::size_t at = rest.find(separator);
  std::string_view taken = rest.substr(0, at);
  rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
  return taken;
}

// As atoi reads a number (blanks, a sign, digits), without its overflow: a number too large
// for a long reads as the largest one, which is no port either.
long ReadNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    value = value > (LONG_MAX - digit) / 10 ? LONG_MAX : value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace

HttpAddress SplitHttpAddress(std::string_view address) {
  HttpAddress out;
  std::string_view rest = address.substr(address.size() < 7 ? address.size() : 7);
  const bool hasPort = rest.find(':') != std::string_view::npos;
  out.host = std::string(TakeUntil(rest, ':'));
  if (!hasPort) return out;
  const std::size_t slash = rest.find('/');
  out.port = ReadNumber(rest.substr(0, slash));
  if (slash != std::string_view::npos) out.path = std::string(rest.substr(slash));
  return out;
}

bool IsPort(long port) { return port > 0 && port <= 65535; }

FtpAddress SplitFtpAddress(std::string_view address) {
  FtpAddress out;
  std::string_view rest = address.substr(address.size() < 6 ? address.size() : 6);
  out.user = std::string(TakeUntil(rest, ':'));
  out.scrambledPassword = std::string(TakeUntil(rest, '@'));
  const std::size_t slash = rest.find('/');
  out.host = std::string(rest.substr(0, slash));
  if (slash != std::string_view::npos) out.path = std::string(rest.substr(slash));
  return out;
}

bool HoldsLineBreak(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }
