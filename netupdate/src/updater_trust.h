// Whether a downloaded updater may run: the platform must judge its code signature valid, and
// the public key of the certificate that signed it must be one of the pinned publisher keys.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "update_text.h"

namespace netupdate {

// The pin file that sits beside the update client's DLL.
inline constexpr wchar_t kPinFileName[] = L"netupdate.pin";

// The pins in `pinFile`; none when it is missing or unreadable, which refuses every updater.
std::vector<KeyPin> LoadPins(const std::wstring& pinFile);

// SHA-256 of the SubjectPublicKeyInfo of the certificate that signed the file behind `file`,
// after the platform judged the signature. False when it did not, or nothing signed it.
bool SignerKeyOf(HANDLE file, const std::wstring& path, KeyPin& key);

bool IsTrustedUpdater(HANDLE file, const std::wstring& path, const std::vector<KeyPin>& pins);

}  // namespace netupdate
