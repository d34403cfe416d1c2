/*
 * Shows result pages in a hosted browser and ties it back to the dialog. Before a navigation the
 * address is tested for the word-link prefix, which makes the parent dialog run a look-up; after
 * it, the new document is given the view's UI handler, whose answer to a context menu request
 * keeps the browser's menu away. The view itself comes from a replaceable factory.
 */
#include "html_ctrl.h"

#include "dictionary_dlg.h"

IMPLEMENT_DYNCREATE(CTbHtmlCtrl, CHtmlView)

BEGIN_MESSAGE_MAP(CTbHtmlCtrl, CHtmlView)
END_MESSAGE_MAP()

namespace {
ResultViewFactory& Factory() {
  // Built on first use, so the factory is ready even for a call made while other statics are being
  // set up.
  static ResultViewFactory factory;
  return factory;
}
}  // namespace

ResultViewFactory SetResultViewFactory(ResultViewFactory factory) {
  ResultViewFactory previous = std::move(Factory());
  Factory() = std::move(factory);
  return previous;
}

CTbHtmlCtrl* CreateResultView() { return Factory() ? Factory()() : new CTbHtmlCtrl; }

STDMETHODIMP CDocHostHandler::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  // No reference is counted: the handler lives exactly as long as its view, which deletes it.
  if (iid == IID_IUnknown || iid == __uuidof(IDocHostUIHandler)) {
    *out = static_cast<IDocHostUIHandler*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

CTbHtmlCtrl::CTbHtmlCtrl() : m_pHandlerObject(new CDocHostHandler), m_pUIHandler(nullptr) {
  m_pHandlerObject->QueryInterface(__uuidof(IDocHostUIHandler), reinterpret_cast<void**>(&m_pUIHandler));
}

CTbHtmlCtrl::~CTbHtmlCtrl() {
  // The browser may still hold the handler: it goes first.
  ReleaseBrowser();
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  delete m_pHandlerObject;
}

void CTbHtmlCtrl::ShowPage(const CString& address) {
  if (address.IsEmpty()) return;
  Navigate2(address, 0, nullptr, nullptr, nullptr, 0);
}

void CTbHtmlCtrl::OnNavigateComplete2(const char* url) {
  CHtmlView::OnNavigateComplete2(url);
  // Every page brings a new document, which gets the handler anew.
  IDispatch* document = GetHtmlDocument();
  if (!document) return;
  ICustomDoc* custom = nullptr;
  // A document that is not HTML may lack ICustomDoc; it then keeps the browser's own behaviour.
  if (FAILED(document->QueryInterface(__uuidof(ICustomDoc), reinterpret_cast<void**>(&custom))) || !custom) {
    document->Release();
    return;
  }
  document->Release();
  custom->SetUIHandler(m_pUIHandler);
  custom->Release();
}

void CTbHtmlCtrl::OnBeforeNavigate2(const char* url, DWORD, const char*, const CString&, const char*, BOOL* cancel) {
  // A word link looks up what the input field holds; the navigation goes on either way.
  if (url && CString(url).Left(8).CompareNoCase("?tbword'") == 0) {
    if (auto* dialog = dynamic_cast<CDictionaryDlg*>(GetParent())) dialog->Lookup();
  }
  if (cancel) *cancel = FALSE;
}
