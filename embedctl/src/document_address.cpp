#include "command_address.h"

#include <cstddef>
#include <cwctype>

bool IsCommandAddress(const wchar_t* address) {
  if (!address) return false;
  while (*address && std::iswspace(static_cast<wint_t>(*address))) ++address;
  // The office's own URL schemes carry the "vnd.ded.aved." prefix (as its help does); its
  // scripts and jobs run from there. The API-style spelling is kept as well.
  static const wchar_t* const schemes[] = {L".uno",
                                           L"slot:",
                                           L"macro:",
                                           L"service:",
                                           L"vnd.ded.aved.script:",
                                           L"vnd.ded.aved.job:",
                                           L"vnd.dez.ada.vivu.script:"};
  for (const wchar_t* scheme : schemes) {
    std::size_t i = 0;
    while (scheme[i] && address[i] && static_cast<wchar_t>(std::towlower(static_cast<wint_t>(address[i]))) == scheme[i])
      ++i;
    if (!scheme[i]) return true;
  }
  return false;
}
