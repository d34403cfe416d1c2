// The control's calls into the office: every office object is an automation object reached by
// late binding, its members looked up by name on each call.
#include "so_activex.h"

using com::Bstr;
using com::ComPtr;
using com::SafeArray;
using com::Variant;

namespace {

const LCID kLocale = LOCALE_USER_DEFAULT;

// A failing call may hand back exception texts; nobody reads them, but they must be freed.
struct ExceptionRecord : EXCEPINFO {
  ExceptionRecord() : EXCEPINFO() {}
  ~ExceptionRecord() {
    SysFreeString(bstrSource);
    SysFreeString(bstrDescription);
    SysFreeString(bstrHelpFile);
  }
};

bool PutsByReference(const VARIANT& v) {
  return v.vt == VT_UNKNOWN || v.vt == VT_DISPATCH || (v.vt & VT_ARRAY) || (v.vt & VT_BYREF);
}

}  // namespace

bool IsTrue(const VARIANT& v) {
  Variant flag;
  return SUCCEEDED(VariantChangeType(&flag, const_cast<VARIANT*>(&v), 0, VT_BOOL)) && flag.boolVal != VARIANT_FALSE;
}

HRESULT SOActiveX::callMethodByName(IDispatch* object, const wchar_t* name, VARIANT* args, unsigned argCount,
                                    VARIANT* result) {
  if (!object) return E_FAIL;
  DISPID id = DISPID_UNKNOWN;
  auto* names = const_cast<LPOLESTR>(name);
  HRESULT hr = object->GetIDsOfNames(IID_NULL, &names, 1, kLocale, &id);
  if (FAILED(hr)) return hr;
  DISPPARAMS params = {args, nullptr, argCount, 0};
  ExceptionRecord exception;
  return object->Invoke(id, IID_NULL, kLocale, DISPATCH_METHOD, &params, result, &exception, nullptr);
}

HRESULT SOActiveX::callMethodForObject(IDispatch* object, const wchar_t* name, VARIANT* args, unsigned argCount,
                                       ComPtr<IDispatch>& out) {
  if (!object) return E_FAIL;
  Variant result;
  HRESULT hr = callMethodByName(object, name, args, argCount, &result);
  if (FAILED(hr)) return hr;
  if (result.vt == VT_DISPATCH && result.pdispVal) {
    out = ComPtr<IDispatch>(result.pdispVal);
    return S_OK;
  }
  return hr;
}

HRESULT SOActiveX::makeBridgeStruct(const wchar_t* typeName, ComPtr<IDispatch>& out) {
  Variant arg = Variant::string(typeName);
  return callMethodForObject(serviceManager.get(), L"Bridge_GetStruct", &arg, 1, out);
}

HRESULT SOActiveX::makeUrlStruct(const wchar_t* text, ComPtr<IDispatch>& out) {
  HRESULT hr = makeBridgeStruct(L"dez.ada.vivu.util.URL", out);
  if (FAILED(hr)) return hr;
  if (!out) return E_FAIL;
  const wchar_t* names[] = {L"Complete"};
  Variant complete = Variant::string(text);
  hr = putProperties(out.get(), names, &complete, 1);
  if (FAILED(hr)) return hr;

  Variant service = Variant::string(L"dez.ada.vivu.util.URLTransformer");
  ComPtr<IDispatch> transformer;
  hr = callMethodForObject(serviceManager.get(), L"createInstance", &service, 1, transformer);
  if (FAILED(hr)) return hr;

  // The transformer fills the struct in place, and may even put another struct in the slot:
  // whatever the slot holds afterwards is the URL.
  IDispatch* slot = out.detach();
  Variant byRef;
  byRef.vt = VT_BYREF | VT_DISPATCH;
  byRef.ppdispVal = &slot;
  Variant parsed;
  hr = callMethodByName(transformer.get(), L"parseStrict", &byRef, 1, &parsed);
  byRef.vt = VT_EMPTY;  // the slot is ours, not the variant's
  out = ComPtr<IDispatch>::adopt(slot);
  if (SUCCEEDED(hr) && parsed.vt == VT_BOOL && parsed.boolVal != VARIANT_FALSE) return S_OK;
  return hr;
}

HRESULT SOActiveX::putProperties(IDispatch* object, const wchar_t* const* names, VARIANT* values, unsigned count) {
  if (!object) return E_FAIL;
  for (unsigned i = 0; i < count; ++i) {
    DISPID id = DISPID_UNKNOWN;
    auto* name = const_cast<LPOLESTR>(names[i]);
    HRESULT hr = object->GetIDsOfNames(IID_NULL, &name, 1, kLocale, &id);
    if (FAILED(hr)) return hr;
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&values[i], &putId, 1, 1};
    WORD kind = PutsByReference(values[i]) ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    ExceptionRecord exception;
    hr = object->Invoke(id, IID_NULL, kLocale, kind, &params, nullptr, &exception, nullptr);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT SOActiveX::getProperties(IDispatch* object, const wchar_t* const* names, VARIANT* results, unsigned count) {
  if (!object) return E_FAIL;
  for (unsigned i = 0; i < count; ++i) {
    DISPID id = DISPID_UNKNOWN;
    auto* name = const_cast<LPOLESTR>(names[i]);
    HRESULT hr = object->GetIDsOfNames(IID_NULL, &name, 1, kLocale, &id);
    if (FAILED(hr)) return hr;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    ExceptionRecord exception;
    VariantClear(&results[i]);
    hr = object->Invoke(id, IID_NULL, kLocale, DISPATCH_PROPERTYGET, &none, &results[i], &exception, nullptr);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

namespace {

const wchar_t* const kPropertyValueFields[] = {L"Name", L"Value"};

}  // namespace

// The PropertyValue makers never fail: the caller gets the struct as far as it was filled.
ComPtr<IDispatch> SOActiveX::makeStringProperty(const wchar_t* name, const wchar_t* text) {
  ComPtr<IDispatch> property;
  makeBridgeStruct(L"dez.ada.vivu.beans.PropertyValue", property);
  if (!property) return property;
  Variant values[2] = {Variant::string(name), Variant::string(text)};
  putProperties(property.get(), kPropertyValueFields, values, 2);
  return property;
}

ComPtr<IDispatch> SOActiveX::makeShortProperty(const wchar_t* name, std::int32_t value) {
  ComPtr<IDispatch> property;
  makeBridgeStruct(L"dez.ada.vivu.beans.PropertyValue", property);
  if (!property) return property;
  // The office's handlers take 16-bit numbers: only the low 16 bits travel.
  Variant values[2] = {Variant::string(name), Variant::i2(static_cast<SHORT>(static_cast<std::uint16_t>(value)))};
  putProperties(property.get(), kPropertyValueFields, values, 2);
  return property;
}

ComPtr<IDispatch> SOActiveX::makeBoolProperty(const wchar_t* name, bool flag) {
  ComPtr<IDispatch> property;
  makeBridgeStruct(L"dez.ada.vivu.beans.PropertyValue", property);
  if (!property) return property;
  Variant values[2] = {Variant::string(name), Variant::boolean(flag)};
  putProperties(property.get(), kPropertyValueFields, values, 2);
  return property;
}

Variant SOActiveX::makeSequence(const std::vector<ComPtr<IDispatch>>& items) {
  Variant sequence;
  SafeArray array = SafeArray::vector(VT_DISPATCH, static_cast<ULONG>(items.size()));
  if (!array.get()) return sequence;
  for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i) {
    // SafeArrayPutElement keeps a reference of its own.
    SafeArrayPutElement(array.get(), &i, items[i].get());
  }
  sequence.vt = VT_ARRAY | VT_DISPATCH;
  sequence.parray = array.detach();
  return sequence;
}

HRESULT SOActiveX::dispatchUrl(const wchar_t* url) {
  // Taken out of the member first: the calls below pump messages, and whatever is queued
  // must not carry over to a later dispatch, failed or not.
  PendingArguments queued = std::move(pendingArguments);
  pendingArguments.clear();

  ComPtr<IDispatch> urlStruct;
  HRESULT hr = makeUrlStruct(url, urlStruct);
  if (FAILED(hr)) return hr;

  Variant query[3];  // last argument first
  query[0] = Variant::i4(0);
  query[1] = Variant::string(L"");
  query[2] = Variant::dispatch(urlStruct.get());
  ComPtr<IDispatch> dispatcher;
  hr = callMethodForObject(officeFrame.get(), L"queryDispatch", query, 3, dispatcher);
  if (FAILED(hr)) return hr;

  std::vector<ComPtr<IDispatch>> arguments;
  for (std::size_t i = 0; i < queued.intNames.size(); ++i)
    arguments.push_back(makeShortProperty(queued.intNames[i], queued.intValues[i]));
  for (std::size_t i = 0; i < queued.boolNames.size(); ++i)
    arguments.push_back(makeBoolProperty(queued.boolNames[i], queued.boolValues[i] != 0));
  for (std::size_t i = 0; i < queued.stringNames.size(); ++i)
    arguments.push_back(makeStringProperty(queued.stringNames[i], queued.stringValues[i]));
  Variant sequence = makeSequence(arguments);
  if (!sequence.parray) return E_OUTOFMEMORY;

  Variant call[2] = {sequence, Variant::dispatch(urlStruct.get())};
  Variant ignored;
  return callMethodByName(dispatcher.get(), L"dispatch", call, 2, &ignored);
}

HRESULT SOActiveX::fetchFrame(ComPtr<IDispatch>& out) {
  out = officeFrame;
  return S_OK;
}

HRESULT SOActiveX::fetchFrom(Fetch fetchOwner, const wchar_t* method, ComPtr<IDispatch>& out) {
  ComPtr<IDispatch> owner;
  HRESULT hr = (this->*fetchOwner)(owner);
  if (FAILED(hr)) return hr;
  return callMethodForObject(owner.get(), method, nullptr, 0, out);
}

HRESULT SOActiveX::fetchController(ComPtr<IDispatch>& out) { return fetchFrom(&SOActiveX::fetchFrame, L"getController", out); }

HRESULT SOActiveX::fetchModel(ComPtr<IDispatch>& out) { return fetchFrom(&SOActiveX::fetchController, L"getModel", out); }

HRESULT SOActiveX::fetchText(ComPtr<IDispatch>& out) { return fetchFrom(&SOActiveX::fetchModel, L"getText", out); }

HRESULT SOActiveX::fetchTextCursor(ComPtr<IDispatch>& out) {
  return fetchFrom(&SOActiveX::fetchText, L"createTextCursor", out);
}

HRESULT SOActiveX::fetchViewCursor(ComPtr<IDispatch>& out) {
  return fetchFrom(&SOActiveX::fetchController, L"getViewCursor", out);
}

HRESULT SOActiveX::refreshView() { return dispatchUrl(L"slot:20126"); }

HRESULT SOActiveX::createInstanceOf(IDispatch* factory, const wchar_t* service, ComPtr<IDispatch>& out) {
  Variant name = Variant::string(service);
  return callMethodForObject(factory, L"createInstance", &name, 1, out);
}

HRESULT SOActiveX::setPropertyValue(IDispatch* object, const wchar_t* name, const VARIANT& value) {
  Variant args[2];  // last argument first
  VariantCopy(&args[0], const_cast<VARIANT*>(&value));
  args[1] = Variant::string(name);
  Variant ignored;
  return callMethodByName(object, L"setPropertyValue", args, 2, &ignored);
}

HRESULT SOActiveX::getPropertyValue(IDispatch* object, const wchar_t* name, Variant& out) {
  Variant arg = Variant::string(name);
  return callMethodByName(object, L"getPropertyValue", &arg, 1, out.put());
}

HRESULT SOActiveX::sendOaFlag(std::int32_t value) {
  pendingArguments.queueInt(L"nOAFlag", value);
  return dispatchUrl(L"slot:20261");
}

std::string SOActiveX::toAnsi(const wchar_t* text) { return toAnsi(std::wstring(text ? text : L"")); }

std::wstring BstrText(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

std::string SOActiveX::toAnsi(const std::wstring& whole) {
  if (whole.empty()) return std::string();
  const wchar_t* text = whole.data();
  // Sized from the text itself: a long address or form value arrives whole, and never cut
  // inside a double-byte character.
  int length = static_cast<int>(whole.size());
  int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}
