#include "objects.h"

#include <algorithm>
#include <cwctype>

namespace fake {
namespace {

// Answered only by our own objects: lets the log describe an argument that is one of them.
const IID kIidFakeObject = {0x5d0c1e4a, 0x7b2f, 0x4c1d, {0x9e, 0x31, 0x6a, 0x0b, 0x77, 0x2e, 0x41, 0x90}};

std::wstring DescribeObject(IDispatch* d) {
  if (!d) return L"null";
  Object* o = Ours(d);
  return o ? o->describe() : L"foreign";
}

class Struct : public Object {
 public:
  Struct(const std::wstring& type, std::initializer_list<const wchar_t*> names)
      : Object(type.substr(type.rfind(L'.') + 1)) {
    for (auto* n : names) field(n);
  }
  std::wstring describe() override {
    if (label() == L"URL") return L"URL(" + fieldText(L"Complete") + L")";
    if (label() == L"PropertyValue") {
      VARIANT* value = fieldValue(L"Value");
      return L"PropertyValue(" + fieldText(L"Name") + L"=" + (value ? Describe(*value) : L"") + L")";
    }
    return label();
  }
};

}  // namespace

std::wstring Lower(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

std::wstring Hex(HRESULT hr) {
  wchar_t text[16];
  swprintf(text, 16, L"0x%08X", static_cast<unsigned>(hr));
  return text;
}

std::string Utf8(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring Wide(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

State& S() {
  static State state;
  return state;
}

std::wstring Setting(const wchar_t* name, const std::wstring& fallback) {
  auto c = S().config.find(name);
  return c == S().config.end() ? fallback : c->second;
}

bool Configured(const wchar_t* name, const wchar_t* value) {
  auto c = S().config.find(name);
  return c != S().config.end() && c->second == value;
}

// ---- calls

bool Call::number(unsigned i, LONG& out) const {
  if (i >= count()) return false;
  VARIANT v;
  VariantInit(&v);
  if (FAILED(VariantChangeType(&v, &arg(i), 0, VT_I4))) return false;
  out = v.lVal;
  return true;
}

bool Call::text(unsigned i, std::wstring& out) const {
  if (i >= count()) return false;
  VARIANT v;
  VariantInit(&v);
  if (FAILED(VariantChangeType(&v, &arg(i), 0, VT_BSTR))) return false;
  out.assign(v.bstrVal ? v.bstrVal : L"", SysStringLen(v.bstrVal));
  VariantClear(&v);
  return true;
}

IDispatch* Call::object(unsigned i) const {
  if (i >= count()) return nullptr;
  VARIANT& v = arg(i);
  if (v.vt == VT_DISPATCH) return v.pdispVal;
  if (v.vt == (VT_BYREF | VT_DISPATCH) && v.ppdispVal) return *v.ppdispVal;
  if (v.vt == VT_UNKNOWN && v.punkVal) {
    IDispatch* d = nullptr;
    v.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
    if (d) d->Release();  // the argument keeps it alive for the call
    return d;
  }
  return nullptr;
}

bool Call::properties(unsigned i, std::vector<std::pair<std::wstring, com::Variant>>& out) const {
  out.clear();
  if (i >= count() || arg(i).vt != (VT_ARRAY | VT_DISPATCH)) return false;
  SAFEARRAY* a = arg(i).parray;
  LONG lo = 0, hi = -1;
  if (a) {
    SafeArrayGetLBound(a, 1, &lo);
    SafeArrayGetUBound(a, 1, &hi);
  }
  for (LONG n = lo; n <= hi; ++n) {
    IDispatch* e = nullptr;
    SafeArrayGetElement(a, &n, &e);
    Object* pv = Ours(e);
    com::Variant value;
    if (VARIANT* v = pv ? pv->fieldValue(L"Value") : nullptr) VariantCopy(&value, v);
    out.emplace_back(pv ? pv->fieldText(L"Name") : std::wstring(), value);
    if (e) e->Release();
  }
  return true;
}

HRESULT Call::fail(const std::wstring& why) const {
  if (exception) {
    *exception = EXCEPINFO();
    exception->scode = E_FAIL;
    exception->bstrSource = SysAllocString(L"fakeoffice");
    exception->bstrDescription = SysAllocString((self.label() + L": " + why).c_str());
  }
  return DISP_E_EXCEPTION;
}

void Call::returnObject(IDispatch* object) const {
  if (!result) {
    // Nobody takes it: a new object goes again at once.
    if (object) {
      object->AddRef();
      object->Release();
    }
    return;
  }
  VariantClear(result);
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
  if (object) object->AddRef();
}

void Call::returnNumber(LONG n) const {
  if (!result) return;
  VariantClear(result);
  result->vt = VT_I4;
  result->lVal = n;
}

void Call::returnBool(bool b) const {
  if (!result) return;
  VariantClear(result);
  result->vt = VT_BOOL;
  result->boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
}

void Call::returnText(const std::wstring& t) const {
  if (!result) return;
  VariantClear(result);
  result->vt = VT_BSTR;
  result->bstrVal = SysAllocStringLen(t.data(), static_cast<UINT>(t.size()));
}

void Call::returnValue(const VARIANT& v) const {
  if (result) VariantCopy(result, const_cast<VARIANT*>(&v));
}

// ---- objects

Object::Object(std::wstring label, bool counted) : label_(std::move(label)), counted_(counted) {
  if (counted_) InterlockedIncrement(&S().live);
}

Object::~Object() {
  for (auto& f : fields_) VariantClear(&f.second);
  kept_.clear();
  if (counted_) InterlockedDecrement(&S().live);
}

void Object::field(const wchar_t* name) {
  VARIANT v;
  VariantInit(&v);
  fields_.push_back({name, v});
}

VARIANT* Object::fieldValue(const std::wstring& name) {
  for (auto& f : fields_)
    if (Lower(f.first) == Lower(name)) return &f.second;
  return nullptr;
}

std::wstring Object::fieldText(const wchar_t* name) {
  VARIANT* v = fieldValue(name);
  return v && v->vt == VT_BSTR && v->bstrVal ? std::wstring(v->bstrVal) : std::wstring();
}

void Object::setFieldText(const wchar_t* name, const std::wstring& text) {
  if (VARIANT* v = fieldValue(name)) {
    VariantClear(v);
    v->vt = VT_BSTR;
    v->bstrVal = SysAllocString(text.c_str());
  }
}

STDMETHODIMP Object::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (IsEqualIID(iid, kIidFakeObject)) {
    *out = this;  // not counted: only used while the caller holds the object
    return S_OK;
  }
  if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch)) return E_NOINTERFACE;
  *out = static_cast<IDispatch*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) Object::Release() {
  LONG left = InterlockedDecrement(&refs_);
  if (left == 0 && counted_) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP Object::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  std::wstring spelled = names[0] ? names[0] : L"";
  std::wstring key = Lower(spelled);
  if (!methods_.count(key) && !fieldValue(spelled)) {
    ids[0] = DISPID_UNKNOWN;
    S().log.push_back(label_ + L"." + spelled + L" -> unknown name");
    return DISP_E_UNKNOWNNAME;
  }
  // One id per spelling, so the log shows the name as the caller wrote it.
  auto at = std::find(spellings_.begin(), spellings_.end(), spelled);
  if (at == spellings_.end()) at = spellings_.insert(spellings_.end(), spelled);
  ids[0] = static_cast<DISPID>(at - spellings_.begin()) + 1;
  for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

STDMETHODIMP Object::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                            EXCEPINFO* exception, UINT*) {
  if (id < 1 || static_cast<size_t>(id) > spellings_.size()) return DISP_E_MEMBERNOTFOUND;
  // Held across the call: a handler may drop the last outside reference to us.
  AddRef();
  const std::wstring spelled = spellings_[id - 1];
  HRESULT hr = dispatch(spelled, flags, params, result, exception);
  Release();
  return hr;
}

HRESULT Object::dispatch(const std::wstring& spelled, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* exception) {
  std::wstring kind = (flags & DISPATCH_METHOD)           ? L"method"
                      : (flags & DISPATCH_PROPERTYPUTREF) ? L"putref"
                      : (flags & DISPATCH_PROPERTYPUT)    ? L"put"
                                                          : L"get";
  std::wstring line = label_ + L"." + spelled + L"(" + kind;
  UINT n = params ? params->cArgs : 0;
  for (UINT i = 0; i < n; ++i) line += (i ? L", " : L"; ") + Describe(params->rgvarg[n - 1 - i]);
  line += L")";
  // The test members stay out of the log they read.
  const bool logged = Lower(spelled).rfind(L"fake", 0) != 0;
  const size_t at = S().log.size();
  if (logged) S().log.push_back(line);

  HRESULT hr;
  Call call{*this, params, result, exception};
  if (injected(spelled)) {
    hr = call.fail(L"injected failure");
  } else if (retired_ && logged) {
    hr = call.fail(L"disposed");
  } else if (auto m = methods_.find(Lower(spelled));
             m != methods_.end() && !(flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))) {
    hr = m->second(call);
  } else if (VARIANT* f = fieldValue(spelled)) {
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
      hr = n == 1 ? VariantCopyInd(f, &params->rgvarg[0]) : DISP_E_BADPARAMCOUNT;
    } else {
      hr = result ? VariantCopy(result, f) : S_OK;
    }
  } else {
    hr = DISP_E_MEMBERNOTFOUND;
  }
  if (logged && at < S().log.size()) S().log[at] += L" -> " + (hr == S_OK ? std::wstring(L"S_OK") : Hex(hr));
  return hr;
}

bool Object::injected(const std::wstring& spelled) {
  auto f = S().failures.find(Lower(label_ + L"." + spelled));
  if (f == S().failures.end()) return false;
  ++f->second.calls;
  return f->second.nth == 0 || f->second.nth == f->second.calls;
}

Object* Ours(IDispatch* d) {
  void* p = nullptr;
  if (d && SUCCEEDED(d->QueryInterface(kIidFakeObject, &p))) return static_cast<Object*>(p);
  return nullptr;
}

std::wstring Describe(const VARIANT& v) {
  switch (v.vt) {
    case VT_EMPTY: return L"VT_EMPTY";
    case VT_I2: return L"VT_I2 " + std::to_wstring(v.iVal);
    case VT_I4: return L"VT_I4 " + std::to_wstring(v.lVal);
    case VT_INT: return L"VT_INT " + std::to_wstring(v.intVal);
    case VT_R8: return L"VT_R8 " + std::to_wstring(v.dblVal);
    case VT_BOOL: return L"VT_BOOL " + std::to_wstring(v.boolVal);
    case VT_BSTR: return L"VT_BSTR \"" + std::wstring(v.bstrVal ? v.bstrVal : L"", SysStringLen(v.bstrVal)) + L"\"";
    case VT_DISPATCH: return L"VT_DISPATCH " + DescribeObject(v.pdispVal);
    case VT_BYREF | VT_DISPATCH: return L"VT_BYREF|VT_DISPATCH " + DescribeObject(v.ppdispVal ? *v.ppdispVal : nullptr);
    case VT_ARRAY | VT_DISPATCH: {
      std::wstring out = L"VT_ARRAY|VT_DISPATCH [";
      LONG lo = 0, hi = -1;
      if (v.parray) {
        SafeArrayGetLBound(v.parray, 1, &lo);
        SafeArrayGetUBound(v.parray, 1, &hi);
      }
      for (LONG i = lo; i <= hi; ++i) {
        IDispatch* d = nullptr;
        SafeArrayGetElement(v.parray, &i, &d);
        out += (i > lo ? L", " : L"") + DescribeObject(d);
        if (d) d->Release();
      }
      return out + L"]";
    }
    default: {
      wchar_t text[32];
      swprintf(text, 32, L"VT_%u", static_cast<unsigned>(v.vt));
      return text;
    }
  }
}

Object* MakeStruct(const std::wstring& type) {
  if (type == L"dez.ada.vivu.util.URL")
    return new Struct(type, {L"Complete", L"Main", L"Protocol", L"User", L"Password", L"Server", L"Port", L"Path",
                             L"Name", L"Arguments", L"Mark"});
  if (type == L"dez.ada.vivu.beans.PropertyValue") return new Struct(type, {L"Name", L"Handle", L"Value", L"State"});
  if (type == L"dez.ada.vivu.awt.Rectangle") return new Struct(type, {L"X", L"Y", L"Width", L"Height"});
  if (type == L"dez.ada.vivu.awt.Point") return new Struct(type, {L"X", L"Y"});
  if (type == L"dez.ada.vivu.awt.Size") return new Struct(type, {L"Width", L"Height"});
  if (type == L"dez.ada.vivu.awt.WindowDescriptor")
    return new Struct(type, {L"Type", L"WindowServiceName", L"Parent", L"ParentIndex", L"Bounds", L"WindowAttributes"});
  return nullptr;
}

// ---- property sets

PropertyObject::PropertyObject(std::wstring label, bool open) : Object(std::move(label)), open_(open) {
  method(L"getPropertyValue", [this](const Call& c) {
    std::wstring name;
    if (!c.text(0, name)) return c.fail(L"getPropertyValue(name)");
    VARIANT* v = property(name);
    if (!v) return c.fail(L"unknown property " + name);
    c.returnValue(*v);
    return S_OK;
  });
  method(L"setPropertyValue", [this](const Call& c) {
    std::wstring name;
    if (c.count() != 2 || !c.text(0, name)) return c.fail(L"setPropertyValue(name, value)");
    if (!open_ && !property(name) && std::find(allowed_.begin(), allowed_.end(), name) == allowed_.end())
      return c.fail(L"unknown property " + name);
    VARIANT value;
    VariantInit(&value);
    VariantCopyInd(&value, &c.arg(1));
    setProperty(name, value);
    VariantClear(&value);
    return S_OK;
  });
  method(L"getPropertySetInfo", [this](const Call& c) {
    auto* info = new Object(L"propertySetInfo");
    // The information tells what the set holds when it is asked.
    info->holds(this);
    info->method(L"hasPropertyByName", [this](const Call& c2) {
      std::wstring name;
      if (!c2.text(0, name)) return c2.fail(L"hasPropertyByName(name)");
      c2.returnBool(property(name) != nullptr);
      return S_OK;
    });
    c.returnObject(info);
    return S_OK;
  });
}

PropertyObject::~PropertyObject() {
  for (auto& p : properties_) VariantClear(&p.second);
}

VARIANT* PropertyObject::property(const std::wstring& name) {
  for (auto& p : properties_)
    if (p.first == name) return &p.second;
  return nullptr;
}

void PropertyObject::setProperty(const std::wstring& name, const VARIANT& value) {
  VARIANT* slot = property(name);
  if (!slot) {
    properties_.push_back({name, VARIANT()});
    slot = &properties_.back().second;
    VariantInit(slot);
  }
  VariantCopy(slot, const_cast<VARIANT*>(&value));
}

void PropertyObject::setText(const std::wstring& name, const std::wstring& text) {
  com::Variant v = com::Variant::string(text.c_str());
  setProperty(name, v);
}

void PropertyObject::setNumber(const std::wstring& name, LONG n) { setProperty(name, com::Variant::i4(n)); }

void PropertyObject::setFlag(const std::wstring& name, bool flag) { setProperty(name, com::Variant::boolean(flag)); }

std::wstring PropertyObject::propertyText(const std::wstring& name) {
  VARIANT* v = property(name);
  return v && v->vt == VT_BSTR && v->bstrVal ? std::wstring(v->bstrVal, SysStringLen(v->bstrVal)) : std::wstring();
}

LONG PropertyObject::propertyNumber(const std::wstring& name) {
  VARIANT* v = property(name);
  VARIANT n;
  VariantInit(&n);
  if (!v || FAILED(VariantChangeType(&n, v, 0, VT_I4))) return 0;
  return n.lVal;
}

}  // namespace fake
