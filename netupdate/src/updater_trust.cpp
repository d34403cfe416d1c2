#include "updater_trust.h"

// clang-format off
#include <wincrypt.h>
#include <wintrust.h>
#include <softpub.h>
// clang-format on

#include <algorithm>

namespace netupdate {
namespace {

constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

// The certificate that the signer info names, found by its issuer and serial number among
// the certificates the signature carries. Other certificates of the chain do not count.
bool HashSignerKey(HCRYPTMSG message, KeyPin& key) {
  DWORD size = 0;
  if (!CryptMsgGetParam(message, CMSG_SIGNER_CERT_INFO_PARAM, 0, nullptr, &size)) return false;
  std::vector<BYTE> buffer(size);
  if (!CryptMsgGetParam(message, CMSG_SIGNER_CERT_INFO_PARAM, 0, buffer.data(), &size)) return false;
  auto* signerId = reinterpret_cast<CERT_INFO*>(buffer.data());

  HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_MSG, kEncoding, 0, 0, message);
  if (!store) return false;
  bool found = false;
  if (PCCERT_CONTEXT signer = CertGetSubjectCertificateFromStore(store, kEncoding, signerId)) {
    DWORD hashSize = static_cast<DWORD>(key.size());
    found = CryptHashPublicKeyInfo(0, CALG_SHA_256, 0, X509_ASN_ENCODING, &signer->pCertInfo->SubjectPublicKeyInfo,
                                   key.data(), &hashSize) &&
            hashSize == key.size();
    CertFreeCertificateContext(signer);
  }
  CertCloseStore(store, 0);
  return found;
}

}  // namespace

std::vector<KeyPin> LoadPins(const std::wstring& pinFile) {
  HANDLE file = CreateFileW(pinFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  LARGE_INTEGER size{};
  // A pin file is a few lines; anything huge is not one.
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= 64 * 1024) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) read = 0;
    bytes.resize(read);
  }
  CloseHandle(file);
  return ParsePinList(bytes);
}

bool SignerKeyOf(HANDLE file, const std::wstring& path, KeyPin& key) {
  WINTRUST_FILE_INFO fileInfo{};
  fileInfo.cbStruct = sizeof fileInfo;
  fileInfo.pcwszFilePath = path.c_str();
  fileInfo.hFile = file;

  WINTRUST_DATA data{};
  data.cbStruct = sizeof data;
  data.dwUIChoice = WTD_UI_NONE;
  data.fdwRevocationChecks = WTD_REVOKE_NONE;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &fileInfo;
  data.dwStateAction = WTD_STATEACTION_VERIFY;
  data.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL;

  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  bool found = false;
  if (status == ERROR_SUCCESS) {
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(data.hWVTStateData);
    found = provider && provider->hMsg && HashSignerKey(provider->hMsg, key);
  }
  data.dwStateAction = WTD_STATEACTION_CLOSE;
  WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  return found;
}

bool IsTrustedUpdater(HANDLE file, const std::wstring& path, const std::vector<KeyPin>& pins) {
  if (pins.empty()) return false;
  KeyPin key;
  if (!SignerKeyOf(file, path, key)) return false;
  return std::find(pins.begin(), pins.end(), key) != pins.end();
}

}  // namespace netupdate
