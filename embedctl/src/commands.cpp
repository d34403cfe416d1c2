// The office steered by "slot:" commands with named arguments (author, run flag, read-only
// mode, menus and tool bars, start mode, page pictures, hand-drawn marks, security), the menu
// switches in the office's configuration, the print flags of the document's controls, and the
// save to a server named by host and port.
#include "so_activex.h"

#include <string>

#include "transfer_folder.h"

using com::Bstr;
using com::ComPtr;
using com::Variant;

namespace {

// A page picture on its way to a server, and the name its server is told.
const wchar_t kTransferPicture[] = L"temp";
const char kShownPicture[] = "c:\\temp.bmp";

const wchar_t kDisabledCommands[] = L"/org.zudidedire.Office.Commands/Execute/Disabled";

void ReplaceAll(std::wstring& text, const std::wstring& what, const std::wstring& with) {
  for (std::size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// Picture types the office takes as a file address rather than a plain path.
bool TakesFileAddress(int type) { return type == 5 || type == 6 || type == 9 || type == 10; }

// The updatable set of the commands the office shows disabled.
HRESULT OpenDisabledCommands(SOActiveX& control, ComPtr<IDispatch>& set) {
  ComPtr<IDispatch> provider;
  HRESULT hr = control.createInstanceOf(control.serviceManager.get(),
                                        L"dez.ada.vivu.configuration.ConfigurationProvider", provider);
  if (FAILED(hr)) return hr;
  Variant args[2];  // last argument first
  args[0] = SOActiveX::makeSequence({control.makeStringProperty(L"nodepath", kDisabledCommands)});
  args[1] = Variant::string(L"dez.ada.vivu.configuration.ConfigurationUpdateAccess");
  return control.callMethodForObject(provider.get(), L"createInstanceWithArguments", args, 2, set);
}

}  // namespace

ControlAddress::ControlAddress(const wchar_t* address) {
  std::wstring text = address ? address : L"";
  std::size_t dot = text.find(L'.');
  kind = text.substr(0, dot);
  name = dot == std::wstring::npos ? text : text.substr(dot + 1);
}

// ---- simple commands

STDMETHODIMP SOActiveX::setAuthor(BSTR sAuthor) {
  pendingArguments.queueString(L"AuthorName", sAuthor);
  return dispatchUrl(L"slot:20260");
}

STDMETHODIMP SOActiveX::setRunFlag(int iFlag) {
  pendingArguments.queueInt(L"tbRunFlag", iFlag);
  return dispatchUrl(L"slot:6707");
}

STDMETHODIMP SOActiveX::setOAMenu(int intMenu) {
  pendingArguments.queueInt(L"tbSwStartMode", intMenu);
  return dispatchUrl(L"slot:20257");
}

STDMETHODIMP SOActiveX::handMark(VARIANT_BOOL bHandMark, int iLineWidth, int iLineColor) {
  pendingArguments.queueBool(L"tbHandMarkSwh", bHandMark != 0);
  pendingArguments.queueInt(L"tbLineWidth", iLineWidth);
  pendingArguments.queueInt(L"tbLineColor", iLineColor);
  return dispatchUrl(L"slot:21867");
}

STDMETHODIMP SOActiveX::setSecurityLevel(int intLevel) {
  pendingArguments.queueInt(L"tbSecurityLevel", intLevel);
  return dispatchUrl(L"slot:21320");
}

STDMETHODIMP SOActiveX::setSecurityFilter(BSTR sUrl, BSTR sFilter) {
  pendingArguments.queueString(L"tbSecurityUrl", sUrl);
  pendingArguments.queueString(L"tbSecurityAuthor", sFilter);
  return dispatchUrl(L"slot:21320");
}

// ---- menus and tool bars

STDMETHODIMP SOActiveX::menuContol(VARIANT_BOOL bFlag) {
  pendingArguments.queueBool(L"MenuBarVisible", bFlag != 0);
  HRESULT hr = dispatchUrl(L"slot:6661");
  if (FAILED(hr)) return hr;
  pendingArguments.queueBool(L"ToolBarVisible", bFlag != 0);
  return dispatchUrl(L"slot:5909");
}

STDMETHODIMP SOActiveX::hideAllMenu() { return Script()->menuContol(VARIANT_FALSE); }

STDMETHODIMP SOActiveX::showAllMenu() { return Script()->menuContol(VARIANT_TRUE); }

STDMETHODIMP SOActiveX::disableMenu() {
  ComPtr<IDispatch> set, element;
  HRESULT hr = OpenDisabledCommands(*this, set);
  if (FAILED(hr)) return hr;
  hr = callMethodForObject(set.get(), L"createInstance", nullptr, 0, element);
  if (FAILED(hr)) return hr;
  hr = setPropertyValue(element.get(), L"Command", Variant::string(L"Save"));
  if (FAILED(hr)) return hr;
  // One fixed element name: a second call finds it there and fails.
  Variant args[2] = {Variant::dispatch(element.get()), Variant::string(L"Command-1")};  // last first
  Variant ignored;
  hr = callMethodByName(set.get(), L"insertByName", args, 2, &ignored);
  if (FAILED(hr)) return hr;
  return callMethodByName(set.get(), L"commitChanges", nullptr, 0, ignored.put());
}

STDMETHODIMP SOActiveX::enableMenu() {
  ComPtr<IDispatch> set;
  HRESULT hr = OpenDisabledCommands(*this, set);
  if (FAILED(hr)) return hr;
  Variant ignored, names;
  hr = callMethodByName(set.get(), L"hasElements", nullptr, 0, &ignored);
  if (FAILED(hr)) return hr;
  hr = callMethodByName(set.get(), L"getElementNames", nullptr, 0, &names);
  if (FAILED(hr)) return hr;
  // Every element goes, whoever put it there.
  if (names.vt == (VT_ARRAY | VT_BSTR) && names.parray) {
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(names.parray, 1, &lo);
    SafeArrayGetUBound(names.parray, 1, &hi);
    for (LONG i = lo; i <= hi; ++i) {
      Bstr name;
      SafeArrayGetElement(names.parray, &i, name.put());
      Variant arg = Variant::string(name.get());
      hr = callMethodByName(set.get(), L"removeByName", &arg, 1, ignored.put());
      if (FAILED(hr)) return hr;
    }
  }
  return callMethodByName(set.get(), L"commitChanges", nullptr, 0, ignored.put());
}

// ---- read-only mode

STDMETHODIMP SOActiveX::setReadOnly(VARIANT_BOOL bReadOnly) {
  ComPtr<IDispatch> paths;
  HRESULT hr = createInstanceOf(serviceManager.get(), L"dez.ada.vivu.util.PathSettings", paths);
  if (FAILED(hr)) return hr;
  Variant temp;
  hr = getPropertyValue(paths.get(), L"Temp", temp);
  if (FAILED(hr)) return hr;
  Variant text;
  hr = VariantChangeType(&text, &temp, 0, VT_BSTR);
  if (FAILED(hr)) return hr;
  // A copy of the document in the office's temporary folder, left there; the folder comes
  // with its short names spelt out.
  std::wstring copy = text.bstrVal ? text.bstrVal : L"";
  ReplaceAll(copy, L"DOCUME~1", L"Documents and Settings");
  ReplaceAll(copy, L"ADMINI~1", L"Administrator");
  copy += L"/temp.sxw";
  storeDocumentAs(copy.c_str());

  pendingArguments.queueBool(L"Editable", bReadOnly != 0);
  hr = dispatchUrl(L"slot:6312");
  if (FAILED(hr)) return hr;
  readOnly = bReadOnly != 0;
  return S_OK;
}

// ---- page pictures

STDMETHODIMP SOActiveX::outImage(int nType, int nPageStt, int nPageEnd, int nScale, BSTR sPath) {
  const std::wstring path = sPath ? sPath : L"";
  const Transport transport = path.find(L"http://") != std::wstring::npos  ? Transport::kHttp
                              : path.find(L"ftp://") != std::wstring::npos ? Transport::kFtp
                                                                           : Transport::kOffice;
  // For a server the office writes the picture into a folder of this call's own, and that
  // folder's picture is what is sent. Types the office knows no base for are told none.
  TransferFolder folder;
  std::wstring target;
  if (transport == Transport::kOffice) {
    target = TakesFileAddress(nType) ? L"file:///" + path : path;
  } else {
    HRESULT hr = folder.create();
    if (FAILED(hr)) return hr;
    const std::wstring base = TransferFolder::ForwardSlashes(folder.file(kTransferPicture));
    target = nType == 1 || nType == 2 ? base : TakesFileAddress(nType) ? L"file:///" + base : std::wstring();
  }
  pendingArguments.queueInt(L"tbOtImageValue1", nType);
  pendingArguments.queueInt(L"tbOtImageValue2", nPageStt);
  pendingArguments.queueInt(L"tbOtImageValue3", nPageEnd);
  pendingArguments.queueInt(L"tbOtImageValue4", nScale);
  pendingArguments.queueString(L"tbOtImageString", target.c_str());
  HRESULT hr = dispatchUrl(L"slot:6701");
  if (FAILED(hr) || transport == Transport::kOffice) return hr;
  return upload(transport, sPath, TransferFile{folder.file(kTransferPicture) + L".bmp", kShownPicture});
}

// ---- saving to a server by host and port

STDMETHODIMP SOActiveX::PostSave(BSTR sHost, int aPort, BSTR sUrl, BSTR, VARIANT_BOOL) {
  std::wstring address = L"http://" + std::wstring(sHost ? sHost : L"") + L":" + std::to_wstring(aPort) +
                         (sUrl ? sUrl : L"");
  Bstr url(address);
  return Script()->save(url.get());
}

// ---- print flags

STDMETHODIMP SOActiveX::printControl(BSTR sUrl, VARIANT_BOOL bFlag) {
  const ControlAddress control(sUrl);
  const Variant flag = Variant::boolean(bFlag != 0);
  ComPtr<IDispatch> target;
  if (control.kind == L"CACHET") {
    HRESULT hr = findGraphicObject(control.name.c_str(), target);
    if (FAILED(hr)) return hr;
    return setPropertyValue(target.get(), L"Print", flag);
  }
  if (control.kind == L"BUTTON") {
    HRESULT hr = findFormControl(control.name.c_str(), target);
    if (FAILED(hr)) return hr;
    return setPropertyValue(target.get(), L"Printable", flag);
  }
  if (control.kind == L"BACKGRAPHIC") {
    ComPtr<IDispatch> model;
    HRESULT hr = fetchModel(model);
    if (FAILED(hr)) return hr;
    hr = createInstanceOf(model.get(), L"dez.ada.vivu.text.DocumentSettings", target);
    if (FAILED(hr)) return hr;
    return setPropertyValue(target.get(), L"PrintPageBackground", flag);
  }
  return S_OK;  // a kind the control does not know: nothing to do
}
