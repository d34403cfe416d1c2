// The dictionary window's result view: the browser, without its context menu, where a word
// link runs a look-up.
#pragma once

#include <mshtmhst.h>

#include <functional>

#include "mfc/htmlview.h"

// The browser's UI handler. It belongs to its view and is not reference counted.
class CDocHostHandler : public IDocHostUIHandler {
 public:
  CDocHostHandler() = default;
  virtual ~CDocHostHandler() = default;
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_OK; }
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO*) override { return E_NOTIMPL; }
  STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                      IOleInPlaceUIWindow*) override { return E_NOTIMPL; }
  STDMETHODIMP HideUI() override { return E_NOTIMPL; }
  STDMETHODIMP UpdateUI() override { return E_NOTIMPL; }
  STDMETHODIMP EnableModeless(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetOptionKeyPath(LPOLESTR*, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget**) override { return E_NOTIMPL; }
  STDMETHODIMP GetExternal(IDispatch**) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP FilterDataObject(IDataObject*, IDataObject**) override { return E_NOTIMPL; }
};

class CTbHtmlCtrl : public CHtmlView {
  DECLARE_DYNCREATE(CTbHtmlCtrl)
 public:
  CTbHtmlCtrl();
  ~CTbHtmlCtrl() override;

  // Shows `address`; an empty one changes nothing.
  void ShowPage(const CString& address);
  IDocHostUIHandler* GetUIHandler() const { return m_pUIHandler; }

  void PostNcDestroy() override {}  // the dialog owns the view
  DECLARE_MESSAGE_MAP()

 public:
  void OnNavigateComplete2(const char* url) override;
  void OnBeforeNavigate2(const char* url, DWORD flags, const char* targetFrame, const CString& postData,
                         const char* headers, BOOL* cancel) override;

 private:
  CDocHostHandler* m_pHandlerObject;
  IDocHostUIHandler* m_pUIHandler;
};

// Where the dialog gets its view from. Tests put a recording view here; the product never
// changes it.
using ResultViewFactory = std::function<CTbHtmlCtrl*()>;
ResultViewFactory SetResultViewFactory(ResultViewFactory factory);
CTbHtmlCtrl* CreateResultView();
