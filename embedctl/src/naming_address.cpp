#include "naming_address.h"

NamingAddress ReadNamingAddress(const wchar_t* address, std::size_t length) {
  NamingAddress out;
  const std::wstring text = address ? std::wstring(address, length) : std::wstring();
  if (text.rfind(L"TABLES", 0) == 0) {
    out.kind = NamingAddress::Kind::kTables;
  } else if (text.rfind(L"FIELDS", 0) == 0) {
    out.kind = NamingAddress::Kind::kFields;
  } else {
    return out;
  }
  const std::size_t open = text.find(L'[');
  const std::size_t start = open == std::wstring::npos ? 0 : open + 1;
  const std::size_t close = text.rfind(L']');
  const bool closed = close != std::wstring::npos && close >= start;
  out.name = text.substr(start, closed ? close - start : std::wstring::npos);
  if (closed && close + 1 < text.size() && text[close + 1] == L'.')
    out.member = text.substr(close + 2);
  else
    out.member = text;
  return out;
}
