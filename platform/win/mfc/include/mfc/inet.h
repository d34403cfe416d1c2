// The internet classes over WinInet, as far as FTP transfers use them: a session, an FTP
// connection that stores and fetches files, and the exception that carries WinInet's error.
// Windows only. Texts are 8-bit, in the ANSI code page, as everywhere in this library.
#pragma once

#include <windows.h>
#include <wininet.h>

#include "mfc/object.h"

class CInternetException : public CException {
  DECLARE_DYNAMIC(CInternetException)
 public:
  explicit CInternetException(DWORD error, DWORD_PTR context = 0) : m_dwError(error), m_dwContext(context) {}
  // WinInet's own text for the error.
  CString GetMessage() const override;
  DWORD m_dwError;
  DWORD_PTR m_dwContext;
};

[[noreturn]] void AfxThrowInternetException(DWORD_PTR context, DWORD error = 0);

class CFtpConnection;

class CInternetSession : public CObject {
  DECLARE_DYNAMIC(CInternetSession)
 public:
  // InternetOpen; a session that cannot be opened throws CInternetException*.
  explicit CInternetSession(const char* agent = nullptr, DWORD_PTR context = 1,
                            DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG, const char* proxyName = nullptr,
                            const char* proxyBypass = nullptr, DWORD flags = 0);
  ~CInternetSession() override;
  CInternetSession(const CInternetSession&) = delete;
  CInternetSession& operator=(const CInternetSession&) = delete;

  // Logs in; a server that cannot be reached or refuses the login throws CInternetException*.
  // The caller owns the connection (and deletes it). Port 0 is FTP's own port; `server` is
  // taken whole as the server's name.
  CFtpConnection* GetFtpConnection(const char* server, const char* userName = nullptr, const char* password = nullptr,
                                   INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER, BOOL passive = FALSE);
  void Close();
  operator HINTERNET() const { return m_hSession; }

 private:
  HINTERNET m_hSession = nullptr;
  DWORD_PTR m_dwContext;
};

class CFtpConnection : public CObject {
  DECLARE_DYNAMIC(CFtpConnection)
 public:
  CFtpConnection(HINTERNET connection, DWORD_PTR context) : m_hConnection(connection), m_dwContext(context) {}
  ~CFtpConnection() override;
  CFtpConnection(const CFtpConnection&) = delete;
  CFtpConnection& operator=(const CFtpConnection&) = delete;

  // FALSE on failure, with the reason in GetLastError().
  BOOL PutFile(const char* localFile, const char* remoteFile, DWORD flags = FTP_TRANSFER_TYPE_BINARY,
               DWORD_PTR context = 1);
  BOOL GetFile(const char* remoteFile, const char* localFile, BOOL failIfExists = TRUE,
               DWORD attributes = FILE_ATTRIBUTE_NORMAL, DWORD flags = FTP_TRANSFER_TYPE_BINARY, DWORD_PTR context = 1);
  void Close();
  operator HINTERNET() const { return m_hConnection; }

 private:
  HINTERNET m_hConnection;
  DWORD_PTR m_dwContext;
};
