#include "document_address.h"

#include <cstddef>
#include <cwctype>

bool IsDocumentAddress(const wchar_t* address) {
  if (!address) return false;
  while (*address && std::iswspace(static_cast<wint_t>(*address))) ++address;
  static const wchar_t* const accepted[] = {L"file:", L"http:", L"https:", L"ftp:", L"private:factory/"};
  for (const wchar_t* prefix : accepted) {
    std::size_t i = 0;
    while (prefix[i] && address[i] && static_cast<wchar_t>(std::towlower(static_cast<wint_t>(address[i]))) == prefix[i])
      ++i;
    if (!prefix[i]) return true;
  }
  return false;
}
