/*
 * Wraps WinInet sessions and FTP connections in objects that close their handles. A
 * CInternetSession opens the session and GetFtpConnection makes connections from it; failure in
 * either throws a CInternetException by pointer, while the file transfers report failure by
 * returning FALSE.
 */
#include "mfc/inet.h"

IMPLEMENT_DYNAMIC(CInternetException, CException)
IMPLEMENT_DYNAMIC(CInternetSession, CObject)
IMPLEMENT_DYNAMIC(CFtpConnection, CObject)

CString CInternetException::GetMessage() const {
  // If no text is found for the code, the number itself is shown, as in "Internet error 12029".
  char text[512] = "";
  // WinInet's texts live in its own module, not in the system's message table.
  if (FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, GetModuleHandleA("wininet.dll"),
                     m_dwError, 0, text, sizeof text, nullptr) == 0)
    return CString("Internet error ") + CString(std::to_string(m_dwError));
  return text;
}

void AfxThrowInternetException(DWORD_PTR context, DWORD error) {
  // An error of 0 means the thread's last error, so a caller must throw straight after the call
  // that failed, before another API call replaces the value.
  throw new CInternetException(error ? error : GetLastError(), context);
}

CInternetSession::CInternetSession(const char* agent, DWORD_PTR context, DWORD accessType, const char* proxyName,
                                   const char* proxyBypass, DWORD flags)
    : m_dwContext(context) {
  m_hSession = InternetOpenA(agent ? agent : "", accessType, proxyName, proxyBypass, flags);
  // A throw here skips the destructor, which is fine because there is no handle to close yet.
  if (!m_hSession) AfxThrowInternetException(context);
}

CInternetSession::~CInternetSession() { Close(); }

void CInternetSession::Close() {
  if (m_hSession) InternetCloseHandle(m_hSession);
  // Nulling the handle makes a second Close, such as the destructor's, do nothing.
  m_hSession = nullptr;
}

CFtpConnection* CInternetSession::GetFtpConnection(const char* server, const char* userName, const char* password,
                                                   INTERNET_PORT port, BOOL passive) {
  HINTERNET connection = InternetConnectA(m_hSession, server, port, userName, password, INTERNET_SERVICE_FTP,
                                          passive ? INTERNET_FLAG_PASSIVE : 0, m_dwContext);
  if (!connection) AfxThrowInternetException(m_dwContext);
  // The caller owns the returned object and must delete it.
  return new CFtpConnection(connection, m_dwContext);
}

CFtpConnection::~CFtpConnection() { Close(); }

void CFtpConnection::Close() {
  if (m_hConnection) InternetCloseHandle(m_hConnection);
  m_hConnection = nullptr;
}

BOOL CFtpConnection::PutFile(const char* localFile, const char* remoteFile, DWORD flags, DWORD_PTR context) {
  return FtpPutFileA(m_hConnection, localFile, remoteFile, flags, context);
}

// Here the remote name comes first, in PutFile the local one; both are plain strings, so the
// compiler will not notice a swap.
BOOL CFtpConnection::GetFile(const char* remoteFile, const char* localFile, BOOL failIfExists, DWORD attributes,
                             DWORD flags, DWORD_PTR context) {
  return FtpGetFileA(m_hConnection, remoteFile, localFile, failIfExists, attributes, flags, context);
}
