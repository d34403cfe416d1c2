// CHtmlView: a child window hosting the system's WebBrowser control through an OLE site of its
// own (client site, in-place site and frame, ambient properties) and a sink for the browser's
// events. It needs a single-threaded apartment on its thread: the caller initialises OLE.
#pragma once

#include <exdisp.h>
#include <ole2.h>

#include "mfc/wnd.h"

class CHtmlView : public CWnd {
  DECLARE_DYNAMIC(CHtmlView)
 public:
  CHtmlView();
  ~CHtmlView() override;

  // Makes the window and the browser in it; FALSE when either fails (no browser on the
  // system, or OLE not usable on this thread).
  virtual BOOL Create(const char* title, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Asks the browser to show `url`; nothing while there is no browser.
  virtual void Navigate2(const char* url, DWORD flags = 0, const char* targetFrame = nullptr,
                         const char* headers = nullptr, const void* postData = nullptr, DWORD postLength = 0);
  // The browser's current document (a reference the caller releases), or null.
  virtual IDispatch* GetHtmlDocument() const;
  IWebBrowser2* GetBrowser() const { return m_pBrowser; }
  // Lets go of the browser; done by the window's destruction and the destructor.
  void ReleaseBrowser();

  virtual void DoDataExchange(CDataExchange*) {}
  // Browser events, on the view's thread.
  virtual void OnNavigateComplete2(const char* url);
  virtual void OnBeforeNavigate2(const char* url, DWORD flags, const char* targetFrame, const CString& postData,
                                 const char* headers, BOOL* cancel);

  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  class Site;
  class EventSink;

 private:
  Site* m_pSite = nullptr;
  EventSink* m_pSink = nullptr;
  IOleObject* m_pOleObject = nullptr;
  IWebBrowser2* m_pBrowser = nullptr;
  IConnectionPoint* m_pEvents = nullptr;
  DWORD m_dwCookie = 0;
};

// Wide text from the code page and back, for BSTRs.
BSTR AfxAnsiToBstr(const char* text);
CString AfxWideToAnsi(const wchar_t* text, int units = -1);
