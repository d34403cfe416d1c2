// The scripting methods that work on the document as a whole: its modified state and change
// tracking, loading and saving (remote documents pass through a transfer folder of their own),
// the document and view objects, office services, tables, insertions, closing and printing.
#include "so_activex.h"

#include <cwchar>

#include "transfer_folder.h"

using com::ComPtr;
using com::Variant;

namespace {

// Where a remote document lies while it travels, and the name its server is told.
const wchar_t kTransferDocument[] = L"temp.sxw";
const char kShownDocument[] = "c:\\temp.sxw";

// The machine's settings of the control (read only; the control writes no settings).
const wchar_t kSettingsKey[] = L"Software\\docembed";

// A flag as the office's setters take it: its 16-bit value.
Variant Flag16(VARIANT_BOOL flag) { return Variant::i2(flag); }

Variant NoOptions() { return SOActiveX::makeSequence({}); }

// Hands `object` to the caller in `out` (the caller's reference from then on).
HRESULT GiveObject(VARIANT* out, ComPtr<IDispatch>& object) {
  VariantClear(out);
  out->vt = VT_DISPATCH;
  out->pdispVal = object.detach();
  return S_OK;
}

}  // namespace

Transport TransportOf(const wchar_t* address) {
  if (!address) return Transport::kOffice;
  if (wcsncmp(address, L"ftp://", 6) == 0) return Transport::kFtp;
  if (wcsncmp(address, L"http://", 7) == 0) return Transport::kHttp;
  return Transport::kOffice;
}

std::int16_t SOActiveX::macroExecutionMode() {
  // 3: the office asks or refuses as its own macro security settings say, as for any document
  // the user opens. An intranet whose documents need their macros may set 4 (run them all,
  // without asking) for this machine.
  DWORD value = 0, size = sizeof value;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, kSettingsKey, L"MacroExecutionMode", RRF_RT_REG_DWORD, nullptr, &value,
                   &size) == ERROR_SUCCESS &&
      value == 4)
    return 4;
  return 3;
}

HRESULT SOActiveX::download(Transport transport, BSTR address, const TransferFile& file) {
  const std::wstring whole = BstrText(address);
  return transport == Transport::kFtp ? ftpDownload(whole, file) : httpDownload(whole, file);
}

HRESULT SOActiveX::upload(Transport transport, BSTR address, const TransferFile& file) {
  const std::wstring whole = BstrText(address);
  return transport == Transport::kFtp ? ftpUpload(whole, file) : httpUpload(whole, file);
}

// ---- modified state and change tracking

STDMETHODIMP SOActiveX::put_modified(VARIANT_BOOL bModified) {
  ComPtr<IDispatch> model;
  HRESULT hr = fetchModel(model);
  if (FAILED(hr)) return hr;
  Variant flag = Flag16(bModified), ignored;
  return callMethodByName(model.get(), L"setModified", &flag, 1, &ignored);
}

STDMETHODIMP SOActiveX::get_modified(VARIANT_BOOL* pbModified) {
  if (!pbModified) return E_POINTER;
  ComPtr<IDispatch> model;
  HRESULT hr = fetchModel(model);
  if (FAILED(hr)) return hr;
  Variant answer;
  hr = callMethodByName(model.get(), L"isModified", nullptr, 0, &answer);
  if (FAILED(hr)) return hr;
  Variant number;
  if (answer.vt == VT_BOOL) {
    *pbModified = answer.boolVal;
  } else if (SUCCEEDED(VariantChangeType(&number, &answer, 0, VT_I4))) {
    *pbModified = static_cast<VARIANT_BOOL>(static_cast<std::uint16_t>(number.lVal));
  } else {
    *pbModified = VARIANT_FALSE;
  }
  return S_OK;
}

STDMETHODIMP SOActiveX::put_recordChange(VARIANT_BOOL bRecordChange) {
  ComPtr<IDispatch> model;
  HRESULT hr = fetchModel(model);
  if (FAILED(hr)) return hr;
  return setPropertyValue(model.get(), L"RecordChanges", Flag16(bRecordChange));
}

STDMETHODIMP SOActiveX::put_showChange(VARIANT_BOOL bShowChange) {
  ComPtr<IDispatch> model;
  HRESULT hr = fetchModel(model);
  if (FAILED(hr)) return hr;
  return setPropertyValue(model.get(), L"ShowChanges", Flag16(bShowChange));
}

// ---- loading

STDMETHODIMP SOActiveX::loadEx(BSTR sLoadUrl, BSTR sFilterName) {
  if (!IsDocumentAddress(sLoadUrl)) return E_INVALIDARG;
  ComPtr<IDispatch> frame;
  fetchFrame(frame);
  if (!frame) return E_FAIL;  // nothing to load into: nothing is fetched either
  // A remote document comes into a folder of this call's own, gone again when the call ends.
  const Transport transport = TransportOf(sLoadUrl);
  TransferFolder folder;
  std::wstring address = sLoadUrl ? sLoadUrl : L"";
  if (transport != Transport::kOffice) {
    HRESULT hr = folder.create();
    if (FAILED(hr)) return hr;
    TransferFile file{folder.file(kTransferDocument), kShownDocument};
    // What a failed transfer left behind is no document to show.
    hr = download(transport, sLoadUrl, file);
    if (FAILED(hr)) return hr;
    address = TransferFolder::FileAddress(file.path);
  }

  Variant type;
  {
    Variant arg = Variant::string(address.c_str());
    HRESULT hr = callMethodByName(typeDetection.get(), L"queryTypeByURL", &arg, 1, &type);
    if (FAILED(hr)) return hr;
  }
  ComPtr<IDispatch> loader;
  {
    HRESULT hr = createInstanceOf(frameLoaderFactory.get(), type.vt == VT_BSTR ? type.bstrVal : L"", loader);
    if (FAILED(hr)) return hr;
  }
  Variant loaded;
  {
    Variant args[2];  // last argument first
    args[0] = Variant::dispatch(frame.get());
    args[1] = makeSequence({makeStringProperty(L"FileName", address.c_str()),
                            makeStringProperty(L"TypeName", type.vt == VT_BSTR ? type.bstrVal : L""),
                            makeStringProperty(L"FilterName", sFilterName),
                            makeShortProperty(L"MacroExecutionMode", macroExecutionMode()),
                            makeBoolProperty(L"AsTemplate", true)});
    HRESULT hr = callMethodByName(loader.get(), L"load", args, 2, &loaded);
    if (FAILED(hr)) return hr;
  }
  // A loader that says it loaded nothing has not: the page is not told otherwise.
  if (loaded.vt == VT_BOOL && loaded.boolVal == VARIANT_FALSE) return E_FAIL;
  HRESULT hr = dispatchUrl(L"slot:20907");
  if (FAILED(hr)) return hr;

  SysFreeString(documentUrl);
  documentUrl = SysAllocStringLen(address.data(), static_cast<UINT>(address.size()));
  rebuildFieldMap();
  firePostLoad();
  sendOaFlag(1);
  return S_OK;
}

STDMETHODIMP SOActiveX::load(BSTR sLoadUrl) {
  com::Bstr filter(kNativeFilter);
  return Script()->loadEx(sLoadUrl, filter.get());
}

// ---- saving

HRESULT SOActiveX::storeDocument(const wchar_t* method, const wchar_t* url, const wchar_t* filter) {
  ComPtr<IDispatch> model;
  HRESULT hr = fetchModel(model);
  if (FAILED(hr)) return hr;
  Variant args[2];  // last argument first
  args[0] = makeSequence({makeStringProperty(L"FilterName", filter)});
  args[1] = Variant::string(url);
  Variant ignored;
  hr = callMethodByName(model.get(), method, args, 2, &ignored);
  if (FAILED(hr)) return hr;
  firePostSave();
  return S_OK;
}

HRESULT SOActiveX::storeDocumentTo(const wchar_t* url, const wchar_t* filter) {
  return storeDocument(L"storeToURL", url, filter);
}

HRESULT SOActiveX::storeDocumentAs(const wchar_t* url) { return storeDocument(L"storeAsURL", url, kNativeFilter); }

STDMETHODIMP SOActiveX::saveEx(BSTR sSaveUrl, BSTR sFilterName) {
  const Transport transport = TransportOf(sSaveUrl);
  if (transport == Transport::kOffice) return storeDocumentTo(sSaveUrl, sFilterName);
  // Stored into a folder of this call's own, then sent; scripts learn nothing of a failure,
  // but early-bound callers get the store's, else the transfer's.
  TransferFolder folder;
  HRESULT hr = folder.create();
  if (FAILED(hr)) return hr;
  TransferFile file{folder.file(kTransferDocument), kShownDocument};
  hr = storeDocumentTo(TransferFolder::FileAddress(file.path).c_str(), sFilterName);
  if (FAILED(hr)) return hr;
  return upload(transport, sSaveUrl, file);
}

STDMETHODIMP SOActiveX::save(BSTR sSaveUrl) {
  com::Bstr filter(kNativeFilter);
  return Script()->saveEx(sSaveUrl, filter.get());
}

// ---- the document's objects and services

STDMETHODIMP SOActiveX::getDoc(VARIANT* iDispatch) {
  if (!iDispatch) return E_POINTER;
  ComPtr<IDispatch> model;
  HRESULT hr = fetchModel(model);
  if (FAILED(hr)) return hr;
  return GiveObject(iDispatch, model);
}

STDMETHODIMP SOActiveX::getView(VARIANT* iDispatch) {
  if (!iDispatch) return E_POINTER;
  ComPtr<IDispatch> controller;
  HRESULT hr = fetchController(controller);
  if (FAILED(hr)) return hr;
  return GiveObject(iDispatch, controller);
}

STDMETHODIMP SOActiveX::createUnoService(BSTR sServiceName, VARIANT_BOOL bFlag, VARIANT* iDispatch) {
  if (!iDispatch) return E_POINTER;
  // Office-wide services from the service manager; else the document's own factory.
  ComPtr<IDispatch> factory;
  if (bFlag) {
    factory = serviceManager;
  } else {
    HRESULT hr = fetchModel(factory);
    if (FAILED(hr)) return hr;
  }
  ComPtr<IDispatch> service;
  HRESULT hr = createInstanceOf(factory.get(), sServiceName, service);
  if (FAILED(hr)) return hr;
  return GiveObject(iDispatch, service);
}

STDMETHODIMP SOActiveX::splitTableCell(BSTR sTableName, BSTR sCellName, int iCount, VARIANT_BOOL bFlag) {
  ComPtr<IDispatch> table;
  HRESULT hr = findTextTable(sTableName, table);
  if (FAILED(hr)) return hr;
  ComPtr<IDispatch> cursor;
  Variant cell = Variant::string(sCellName);
  hr = callMethodForObject(table.get(), L"createCursorByCellName", &cell, 1, cursor);
  if (FAILED(hr)) return hr;
  Variant args[2] = {Flag16(bFlag), Variant::i4(iCount)};  // last argument first
  Variant ignored;
  return callMethodByName(cursor.get(), L"splitRange", args, 2, &ignored);
}

// ---- insertions

STDMETHODIMP SOActiveX::insertPlugin(BSTR sUrl) {
  pendingArguments.queueString(L"PluginParamURL", sUrl);
  return dispatchUrl(L"slot:21431");
}

STDMETHODIMP SOActiveX::insertDoc(BSTR sDocUrl) {
  if (!IsDocumentAddress(sDocUrl)) return E_INVALIDARG;
  ComPtr<IDispatch> cursor;
  HRESULT hr = fetchTextCursor(cursor);
  if (FAILED(hr)) return hr;
  Variant args[2] = {NoOptions(), Variant::string(sDocUrl)};
  Variant ignored;
  return callMethodByName(cursor.get(), L"insertDocumentFromURL", args, 2, &ignored);
}

STDMETHODIMP SOActiveX::insertImage(BSTR sImageUrl) {
  if (!IsDocumentAddress(sImageUrl)) return E_INVALIDARG;
  ComPtr<IDispatch> viewCursor, model;
  HRESULT hr = fetchViewCursor(viewCursor);
  if (FAILED(hr)) return hr;
  hr = fetchModel(model);
  if (FAILED(hr)) return hr;
  ComPtr<IDispatch> graphic;
  hr = createInstanceOf(model.get(), L"dez.ada.vivu.text.GraphicObject", graphic);
  if (FAILED(hr)) return hr;
  hr = setPropertyValue(graphic.get(), L"GraphicURL", Variant::string(sImageUrl));
  if (SUCCEEDED(hr)) hr = setPropertyValue(graphic.get(), L"AnchorType", Variant::i4(2));
  if (SUCCEEDED(hr)) hr = setPropertyValue(graphic.get(), L"TextWrap", Variant::i4(1));
  if (FAILED(hr)) return hr;

  ComPtr<IDispatch> point;
  hr = callMethodForObject(viewCursor.get(), L"getPosition", nullptr, 0, point);
  if (FAILED(hr)) return hr;
  const wchar_t* names[] = {L"X", L"Y"};
  Variant at[2];
  hr = getProperties(point.get(), names, at, 2);
  if (FAILED(hr)) return hr;
  hr = setPropertyValue(graphic.get(), L"HoriOrient", Variant::i4(0));
  if (SUCCEEDED(hr)) hr = setPropertyValue(graphic.get(), L"VertOrient", Variant::i4(0));
  if (SUCCEEDED(hr)) hr = setPropertyValue(graphic.get(), L"HoriOrientPosition", at[0]);
  if (SUCCEEDED(hr)) hr = setPropertyValue(graphic.get(), L"VertOrientPosition", at[1]);
  if (FAILED(hr)) return hr;

  ComPtr<IDispatch> text;
  hr = fetchText(text);
  if (FAILED(hr)) return hr;
  Variant args[3] = {Variant::i4(0), Variant::dispatch(graphic.get()), Variant::dispatch(viewCursor.get())};
  Variant ignored;
  return callMethodByName(text.get(), L"insertTextContent", args, 3, &ignored);
}

// ---- closing and printing

STDMETHODIMP SOActiveX::closeDoc() {
  ComPtr<IDispatch> model;
  HRESULT hr = fetchModel(model);
  if (FAILED(hr)) return hr;
  Variant ignored;
  hr = callMethodByName(model.get(), L"dispose", nullptr, 0, &ignored);
  if (FAILED(hr)) return hr;
  // The frame goes with its document, out of the office's desktop too; its window dies.
  callMethodByName(officeFrame.get(), L"dispose", nullptr, 0, ignored.put());
  officeFrame.reset();
  SysFreeString(documentUrl);
  documentUrl = nullptr;
  return S_OK;
}

STDMETHODIMP SOActiveX::printSwDoc() {
  ComPtr<IDispatch> model;
  HRESULT hr = fetchModel(model);
  if (FAILED(hr)) return hr;
  Variant options = NoOptions(), ignored;
  return callMethodByName(model.get(), L"print", &options, 1, &ignored);
}
