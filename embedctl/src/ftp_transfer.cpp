// Documents to and from FTP servers through the internet classes: "ftp://" user ":" scrambled
// password "@" host path, logged in on FTP's own port, active mode, binary. The plain password
// lives only as long as the login needs it and is wiped afterwards.
#include <windows.h>

#include "mfc/inet.h"
#include "password_scrambler.h"
#include "so_activex.h"
#include "transfer_address.h"

namespace {

// The unscrambled password: wiped when it goes.
class PlainPassword {
 public:
  explicit PlainPassword(const std::string& scrambled) : text_(unscramblePassword(scrambled)) {}
  ~PlainPassword() { SecureZeroMemory(text_.data(), text_.size()); }
  PlainPassword(const PlainPassword&) = delete;
  PlainPassword& operator=(const PlainPassword&) = delete;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Logs in, runs `transfer` on the connection and ends the session; the transfer's failure,
// or the login's, is returned.
template <class Transfer>
HRESULT OverFtp(const std::wstring& address, Transfer transfer) {
  const FtpAddress to = SplitFtpAddress(SOActiveX::toAnsi(address));
  const PlainPassword password(to.scrambledPassword);
  // Refused before any connection: these would end the FTP command early and start another.
  if (HoldsLineBreak(to.host) || HoldsLineBreak(to.path) || HoldsLineBreak(to.user) || HoldsLineBreak(password.text()))
    return E_INVALIDARG;
  try {
    CInternetSession session("", 1, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    CFtpConnection* connection = nullptr;
    try {
      connection = session.GetFtpConnection(to.host.c_str(), to.user.c_str(), password.text().c_str(), 0, FALSE);
    } catch (CInternetException* e) {
      const DWORD error = e->m_dwError;
      e->Delete();
      return HRESULT_FROM_WIN32(error);
    }
    const DWORD error = transfer(*connection, to.path.c_str()) ? 0 : GetLastError();
    connection->Close();
    delete connection;
    session.Close();
    return error ? HRESULT_FROM_WIN32(error) : S_OK;
  } catch (CInternetException* e) {
    const DWORD error = e->m_dwError;
    e->Delete();
    return HRESULT_FROM_WIN32(error);
  }
}

}  // namespace

HRESULT SOActiveX::ftpUpload(const std::wstring& address, const TransferFile& file) {
  const std::string local = toAnsi(file.path);
  return OverFtp(address, [&](CFtpConnection& connection, const char* remote) {
    return connection.PutFile(local.c_str(), remote, FTP_TRANSFER_TYPE_BINARY, 1);
  });
}

HRESULT SOActiveX::ftpDownload(const std::wstring& address, const TransferFile& file) {
  const std::string local = toAnsi(file.path);
  // The fetch must not find the file there, and no old copy may pass for the new one.
  DeleteFileA(local.c_str());
  return OverFtp(address, [&](CFtpConnection& connection, const char* remote) {
    if (connection.GetFile(remote, local.c_str(), TRUE, FILE_ATTRIBUTE_NORMAL, FTP_TRANSFER_TYPE_BINARY, 1)) return TRUE;
    // Part of a document is no document: loaded, it would be saved over the server's copy.
    const DWORD error = GetLastError();
    DeleteFileA(local.c_str());
    SetLastError(error);
    return FALSE;
  });
}
