#include "fakeoffice.h"

#include <oleauto.h>

#include <algorithm>
#include <cwctype>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/late_dispatch.h"

const CLSID CLSID_FakeOfficeServiceManager = {
    0x82154420, 0x0FBF, 0x11D4, {0x83, 0x13, 0x00, 0x50, 0x04, 0x52, 0x6A, 0xB4}};

namespace fake {
namespace {

// Answered only by our own objects: lets the log describe an argument that is one of them.
const IID kIidFakeObject = {0x5d0c1e4a, 0x7b2f, 0x4c1d, {0x9e, 0x31, 0x6a, 0x0b, 0x77, 0x2e, 0x41, 0x90}};

std::wstring Lower(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

struct State {
  std::vector<std::wstring> log;
  std::vector<std::wstring> dispatches;
  struct Failure {
    int nth = 0;
    int calls = 0;
  };
  std::map<std::wstring, Failure> failures;  // lower-case "label.member"
  std::map<std::wstring, std::wstring> config;
  LONG live = 0;
  HWND lastWindow = nullptr;
  HINSTANCE instance = nullptr;
};

State& S() {
  static State state;
  return state;
}

std::wstring Hex(HRESULT hr) {
  wchar_t text[16];
  swprintf(text, 16, L"0x%08X", static_cast<unsigned>(hr));
  return text;
}

class Object;
std::wstring Describe(const VARIANT& v);

// One call as the handler sees it: the arguments in the method's order.
struct Call {
  Object& self;
  DISPPARAMS* params;
  VARIANT* result;
  EXCEPINFO* exception;

  unsigned count() const { return params ? params->cArgs : 0; }
  VARIANT& arg(unsigned i) const { return params->rgvarg[params->cArgs - 1 - i]; }
  // Coerces like the bridge does; false when the argument is missing or does not convert.
  bool number(unsigned i, LONG& out) const {
    if (i >= count()) return false;
    VARIANT v;
    VariantInit(&v);
    if (FAILED(VariantChangeType(&v, &arg(i), 0, VT_I4))) return false;
    out = v.lVal;
    return true;
  }
  bool text(unsigned i, std::wstring& out) const {
    if (i >= count()) return false;
    VARIANT v;
    VariantInit(&v);
    if (FAILED(VariantChangeType(&v, &arg(i), 0, VT_BSTR))) return false;
    out.assign(v.bstrVal ? v.bstrVal : L"", SysStringLen(v.bstrVal));
    VariantClear(&v);
    return true;
  }
  IDispatch* object(unsigned i) const {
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
  HRESULT fail(const std::wstring& why) const;
  void returnObject(IDispatch* object) const {
    if (!result) return;
    VariantClear(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = object;
    if (object) object->AddRef();
  }
  void returnNumber(LONG n) const {
    if (!result) return;
    VariantClear(result);
    result->vt = VT_I4;
    result->lVal = n;
  }
  void returnBool(bool b) const {
    if (!result) return;
    VariantClear(result);
    result->vt = VT_BOOL;
    result->boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
  }
  void returnText(const std::wstring& t) const {
    if (!result) return;
    VariantClear(result);
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocStringLen(t.data(), static_cast<UINT>(t.size()));
  }
};

using Handler = std::function<HRESULT(const Call&)>;

// Every office object: members by name, and, for structs, named fields.
class Object : public com::LateDispatch {
 public:
  explicit Object(std::wstring label, bool counted = true) : label_(std::move(label)), counted_(counted) {
    if (counted_) InterlockedIncrement(&S().live);
  }
  virtual ~Object() {
    for (auto& f : fields_) VariantClear(&f.second);
    if (counted_) InterlockedDecrement(&S().live);
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::wstring& label() const { return label_; }
  void method(const wchar_t* name, Handler h) { methods_[Lower(name)] = std::move(h); }
  void field(const wchar_t* name) {
    VARIANT v;
    VariantInit(&v);
    fields_.push_back({name, v});
  }
  VARIANT* fieldValue(const std::wstring& name) {
    for (auto& f : fields_)
      if (Lower(f.first) == Lower(name)) return &f.second;
    return nullptr;
  }
  std::wstring fieldText(const wchar_t* name) {
    VARIANT* v = fieldValue(name);
    return v && v->vt == VT_BSTR && v->bstrVal ? std::wstring(v->bstrVal) : std::wstring();
  }
  void setFieldText(const wchar_t* name, const std::wstring& text) {
    if (VARIANT* v = fieldValue(name)) {
      VariantClear(v);
      v->vt = VT_BSTR;
      v->bstrVal = SysAllocString(text.c_str());
    }
  }
  virtual std::wstring describe() { return label_; }
  ULONG refs() const { return static_cast<ULONG>(refs_); }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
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
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG left = InterlockedDecrement(&refs_);
    if (left == 0 && counted_) delete this;
    return static_cast<ULONG>(left);
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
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
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                      UINT*) override {
    if (id < 1 || static_cast<size_t>(id) > spellings_.size()) return DISP_E_MEMBERNOTFOUND;
    // Held across the call: a handler may drop the last outside reference to us.
    AddRef();
    const std::wstring spelled = spellings_[id - 1];
    HRESULT hr = dispatch(spelled, flags, params, result, exception);
    Release();
    return hr;
  }

 private:
  HRESULT dispatch(const std::wstring& spelled, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception) {
    std::wstring kind = (flags & DISPATCH_METHOD) ? L"method"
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
    } else if (auto m = methods_.find(Lower(spelled)); m != methods_.end() && !(flags & (DISPATCH_PROPERTYPUT |
                                                                                         DISPATCH_PROPERTYPUTREF))) {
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

  bool injected(const std::wstring& spelled) {
    auto f = S().failures.find(Lower(label_ + L"." + spelled));
    if (f == S().failures.end()) return false;
    ++f->second.calls;
    return f->second.nth == 0 || f->second.nth == f->second.calls;
  }

  std::wstring label_;
  bool counted_;
  LONG refs_ = 0;
  std::map<std::wstring, Handler> methods_;
  std::vector<std::pair<std::wstring, VARIANT>> fields_;
  std::vector<std::wstring> spellings_;
};

HRESULT Call::fail(const std::wstring& why) const {
  if (exception) {
    *exception = EXCEPINFO();
    exception->scode = E_FAIL;
    exception->bstrSource = SysAllocString(L"fakeoffice");
    exception->bstrDescription = SysAllocString((self.label() + L": " + why).c_str());
  }
  return DISP_E_EXCEPTION;
}

Object* Ours(IDispatch* d) {
  void* p = nullptr;
  if (d && SUCCEEDED(d->QueryInterface(kIidFakeObject, &p))) return static_cast<Object*>(p);
  return nullptr;
}

std::wstring DescribeObject(IDispatch* d) {
  if (!d) return L"null";
  Object* o = Ours(d);
  return o ? o->describe() : L"foreign";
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

// ---- structs

class Struct : public Object {
 public:
  Struct(std::wstring type, std::initializer_list<const wchar_t*> names)
      : Object(type.substr(type.rfind(L'.') + 1)), type_(std::move(type)) {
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
  const std::wstring& type() const { return type_; }

 private:
  std::wstring type_;
};

Object* MakeStruct(const std::wstring& type) {
  if (type == L"dez.ada.vivu.util.URL")
    return new Struct(type, {L"Complete", L"Main", L"Protocol", L"User", L"Password", L"Server", L"Port", L"Path",
                             L"Name", L"Arguments", L"Mark"});
  if (type == L"dez.ada.vivu.beans.PropertyValue") return new Struct(type, {L"Name", L"Handle", L"Value", L"State"});
  if (type == L"dez.ada.vivu.awt.Rectangle") return new Struct(type, {L"X", L"Y", L"Width", L"Height"});
  if (type == L"dez.ada.vivu.awt.WindowDescriptor")
    return new Struct(type, {L"Type", L"WindowServiceName", L"Parent", L"ParentIndex", L"Bounds", L"WindowAttributes"});
  return nullptr;
}

// A URL the office can parse: a scheme of letters, digits and "+-." before the first colon.
bool ParseUrl(Object& url) {
  std::wstring complete = url.fieldText(L"Complete");
  size_t colon = complete.find(L':');
  if (colon == std::wstring::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    wchar_t c = complete[i];
    if (!std::iswalnum(c) && c != L'+' && c != L'-' && c != L'.') return false;
  }
  url.setFieldText(L"Protocol", complete.substr(0, colon + 1));
  url.setFieldText(L"Main", complete);
  url.setFieldText(L"Path", complete.substr(colon + 1));
  return true;
}

bool Configured(const wchar_t* name, const wchar_t* value) {
  auto c = S().config.find(name);
  return c != S().config.end() && c->second == value;
}

bool HasNoDispatcher(const std::wstring& url) {
  auto c = S().config.find(L"noDispatch");
  if (c == S().config.end()) return false;
  std::wstring list = L"|" + c->second + L"|";
  return list.find(L"|" + url + L"|") != std::wstring::npos;
}

// ---- the office window: a real child of the window the control names through its peer

const wchar_t kWindowClass[] = L"FakeOfficeWindow";

LRESULT CALLBACK OfficeWindowProc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT r;
    GetClientRect(w, &r);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH bar = CreateSolidBrush(RGB(40, 90, 160));
    RECT top = {r.left, r.top, r.right, r.top + 28};
    FillRect(dc, &top, bar);
    DeleteObject(bar);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT title = {r.left + 8, r.top + 6, r.right, r.top + 28};
    DrawTextW(dc, L"Fake office window", -1, &title, DT_LEFT | DT_SINGLELINE);
    wchar_t text[512] = L"";
    GetWindowTextW(w, text, 512);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT body = {r.left + 8, r.top + 40, r.right - 8, r.bottom - 8};
    DrawTextW(dc, text, -1, &body, DT_LEFT | DT_WORDBREAK);
    EndPaint(w, &ps);
    return 0;
  }
  return DefWindowProcW(w, message, wp, lp);
}

class OfficeWindow : public Object {
 public:
  explicit OfficeWindow(HWND parent) : Object(L"officeWindow") {
    WNDCLASSW wc = {};
    if (!GetClassInfoW(S().instance, kWindowClass, &wc)) {
      wc.lpfnWndProc = OfficeWindowProc;
      wc.hInstance = S().instance;
      wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
      wc.lpszClassName = kWindowClass;
      RegisterClassW(&wc);
    }
    hwnd_ = CreateWindowExW(0, kWindowClass, L"(no document)", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 10, 10, parent,
                            nullptr, S().instance, nullptr);
    S().lastWindow = hwnd_;
    method(L"setBackground", [](const Call&) { return S_OK; });
    method(L"setVisible", [this](const Call& c) {
      LONG on = 0;
      if (!c.number(0, on)) return c.fail(L"setVisible needs a flag");
      ShowWindow(hwnd_, on ? SW_SHOWNA : SW_HIDE);
      return S_OK;
    });
    method(L"setPosSize", [this](const Call& c) {
      LONG v[5];
      for (unsigned i = 0; i < 5; ++i)
        if (!c.number(i, v[i])) return c.fail(L"setPosSize needs five numbers");
      UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
      if ((v[4] & 3) == 0) flags |= SWP_NOMOVE;   // 1|2: position given
      if ((v[4] & 12) == 0) flags |= SWP_NOSIZE;  // 4|8: size given
      SetWindowPos(hwnd_, nullptr, v[0], v[1], v[2], v[3], flags);
      return S_OK;
    });
    method(L"dispose", [this](const Call&) {
      destroy();
      return S_OK;
    });
  }
  ~OfficeWindow() override { destroy(); }
  HWND hwnd() const { return hwnd_; }
  void show(const std::wstring& text) {
    if (IsWindow(hwnd_)) {
      SetWindowTextW(hwnd_, text.c_str());
      InvalidateRect(hwnd_, nullptr, TRUE);
    }
  }

 private:
  void destroy() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    if (S().lastWindow == hwnd_) S().lastWindow = nullptr;
    hwnd_ = nullptr;
  }
  HWND hwnd_ = nullptr;
};

// ---- document side: controller, model, text, cursors

Object* MakeController() {
  auto* controller = new Object(L"controller");
  controller->method(L"getModel", [](const Call& c) {
    auto* model = new Object(L"model");
    model->method(L"getText", [](const Call& c2) {
      auto* text = new Object(L"text");
      text->method(L"createTextCursor", [](const Call& c3) {
        c3.returnObject(new Object(L"textCursor"));
        return S_OK;
      });
      c2.returnObject(text);
      return S_OK;
    });
    c.returnObject(model);
    return S_OK;
  });
  controller->method(L"getViewCursor", [](const Call& c) {
    c.returnObject(new Object(L"viewCursor"));
    return S_OK;
  });
  return controller;
}

class Frame : public Object {
 public:
  explicit Frame(const wchar_t* label) : Object(label) {
    method(L"initialize", [this](const Call& c) {
      IDispatch* w = c.object(0);
      if (!w) return c.fail(L"initialize needs a window");
      window_ = w;
      window_->AddRef();
      return S_OK;
    });
    method(L"queryDispatch", [this](const Call& c) {
      Object* url = Ours(c.object(0));
      std::wstring target;
      LONG flags = 0;
      if (!url || !c.text(1, target) || !c.number(2, flags)) return c.fail(L"queryDispatch(URL, target, flags)");
      if (disposed_ || HasNoDispatcher(url->fieldText(L"Complete"))) return S_OK;  // no dispatcher
      c.returnObject(makeDispatcher());
      return S_OK;
    });
    method(L"getController", [this](const Call& c) {
      if (disposed_) return c.fail(L"disposed");
      if (!controller_) {
        controller_ = MakeController();
        controller_->AddRef();
      }
      c.returnObject(controller_);
      return S_OK;
    });
    method(L"dispose", [this](const Call&) {
      disposed_ = true;
      release();
      return S_OK;
    });
  }
  ~Frame() override { release(); }

 private:
  Object* makeDispatcher() {
    auto* d = new Object(L"dispatcher");
    // The dispatcher keeps its frame alive for as long as it lives itself.
    AddRef();
    std::shared_ptr<Frame> owner(this, [](Frame* f) { f->Release(); });
    d->method(L"dispatch", [this, owner](const Call& c) {
      Object* url = Ours(c.object(0));
      if (!url || c.count() != 2 || c.arg(1).vt != (VT_ARRAY | VT_DISPATCH))
        return c.fail(L"dispatch(URL, PropertyValue[])");
      std::wstring address = url->fieldText(L"Complete");
      std::wstring line = address + L" [";
      SAFEARRAY* a = c.arg(1).parray;
      LONG lo = 0, hi = -1;
      SafeArrayGetLBound(a, 1, &lo);
      SafeArrayGetUBound(a, 1, &hi);
      for (LONG i = lo; i <= hi; ++i) {
        IDispatch* e = nullptr;
        SafeArrayGetElement(a, &i, &e);
        Object* pv = Ours(e);
        VARIANT* value = pv ? pv->fieldValue(L"Value") : nullptr;
        line += (i > lo ? L"; " : L"") + (pv ? pv->fieldText(L"Name") : L"?") + L"=" +
                (value ? Describe(*value) : L"?");
        if (e) e->Release();
      }
      S().dispatches.push_back(line + L"]");
      // A document address loads; the window shows what it holds.
      if (address.rfind(L"slot:", 0) != 0)
        if (auto* w = dynamic_cast<OfficeWindow*>(Ours(window_))) w->show(L"Document: " + address);
      return S_OK;
    });
    return d;
  }
  void release() {
    if (window_) window_->Release();
    window_ = nullptr;
    if (controller_) controller_->Release();
    controller_ = nullptr;
  }
  IDispatch* window_ = nullptr;
  Object* controller_ = nullptr;
  bool disposed_ = false;
};

Object* MakeService(const std::wstring& name) {
  if (name == L"dez.ada.vivu.util.URLTransformer") {
    auto* t = new Object(L"urlTransformer");
    t->method(L"parseStrict", [](const Call& c) {
      if (c.count() != 1 || c.arg(0).vt != (VT_BYREF | VT_DISPATCH) || !c.arg(0).ppdispVal)
        return c.fail(L"parseStrict needs the URL by reference");
      Object* url = Ours(*c.arg(0).ppdispVal);
      if (!url) return c.fail(L"not a URL struct");
      bool ok = ParseUrl(*url);
      if (Configured(L"parseReplace", L"1")) {
        // Hands back a struct of its own in the slot, as a bridge across processes may.
        Object* copy = MakeStruct(L"dez.ada.vivu.util.URL");
        copy->setFieldText(L"Complete", url->fieldText(L"Complete"));
        ParseUrl(*copy);
        copy->AddRef();
        (*c.arg(0).ppdispVal)->Release();
        *c.arg(0).ppdispVal = copy;
      }
      c.returnBool(ok);
      return S_OK;
    });
    return t;
  }
  if (name == L"dez.ada.vivu.awt.Toolkit") {
    auto* t = new Object(L"toolkit");
    t->method(L"createWindow", [](const Call& c) {
      Object* descriptor = Ours(c.object(0));
      VARIANT* parent = descriptor ? descriptor->fieldValue(L"Parent") : nullptr;
      if (!parent || parent->vt != VT_DISPATCH || !parent->pdispVal) return c.fail(L"no parent peer");
      IDispatch* peer = parent->pdispVal;
      // The bridge asks the peer which office interfaces it stands for, then for its window.
      DISPID id = 0;
      LPOLESTR name = const_cast<LPOLESTR>(L"Bridge_implementedInterfaces");
      if (FAILED(peer->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id))) return c.fail(L"peer");
      DISPPARAMS none = {nullptr, nullptr, 0, 0};
      VARIANT names;
      VariantInit(&names);
      HRESULT hr = peer->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &names, nullptr, nullptr);
      bool systemPeer = false;
      if (SUCCEEDED(hr) && names.vt == (VT_ARRAY | VT_BSTR)) {
        LONG lo = 0, hi = -1;
        SafeArrayGetLBound(names.parray, 1, &lo);
        SafeArrayGetUBound(names.parray, 1, &hi);
        for (LONG i = lo; i <= hi; ++i) {
          BSTR s = nullptr;
          SafeArrayGetElement(names.parray, &i, &s);
          if (s && std::wstring(s) == L"dez.ada.vivu.awt.XSystemDependentWindowPeer") systemPeer = true;
          SysFreeString(s);
        }
      }
      VariantClear(&names);
      if (!systemPeer) return c.fail(L"the parent is no system window peer");
      name = const_cast<LPOLESTR>(L"getWindowHandle");
      if (FAILED(peer->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id))) return c.fail(L"peer");
      VARIANT args[2];  // last first: system type, process id
      VariantInit(&args[0]);
      VariantInit(&args[1]);
      args[0].vt = VT_I2;
      args[0].iVal = 1;
      args[1].vt = VT_ARRAY | VT_VARIANT;
      args[1].parray = SafeArrayCreateVector(VT_VARIANT, 0, 0);
      DISPPARAMS p = {args, nullptr, 2, 0};
      VARIANT handle;
      VariantInit(&handle);
      hr = peer->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &p, &handle, nullptr, nullptr);
      VariantClear(&args[1]);
      if (FAILED(hr) || handle.vt != VT_I4) return c.fail(L"getWindowHandle");
      // Window handles travel as 32 bits; on 64-bit Windows they are sign-extended back.
      HWND parentWindow = reinterpret_cast<HWND>(static_cast<LONG_PTR>(handle.lVal));
      if (!IsWindow(parentWindow)) return c.fail(L"the peer's window does not exist");
      c.returnObject(new OfficeWindow(parentWindow));
      return S_OK;
    });
    return t;
  }
  if (name == L"dez.ada.vivu.frame.Task") return Configured(L"noTask", L"1") ? nullptr : new Frame(L"task");
  if (name == L"dez.ada.vivu.frame.Frame") return new Frame(L"frame");
  if (name == L"dez.ada.vivu.frame.Desktop") {
    auto* desktop = new Object(L"desktop");
    desktop->method(L"getFrames", [](const Call& c) {
      auto* frames = new Object(L"frames");
      frames->method(L"append", [](const Call& c2) { return c2.object(0) ? S_OK : c2.fail(L"append(frame)"); });
      c.returnObject(frames);
      return S_OK;
    });
    return desktop;
  }
  if (name == L"dez.ada.vivu.document.TypeDetection") return new Object(L"typeDetection");
  if (name == L"dez.ada.vivu.frame.FrameLoaderFactory") return new Object(L"frameLoaderFactory");
  return nullptr;
}

std::wstring Joined(const std::vector<std::wstring>& lines) {
  std::wstring out;
  for (auto& l : lines) out += l + L"\n";
  return out;
}

class ServiceManager : public Object {
 public:
  ServiceManager() : Object(L"serviceManager", false) {
    method(L"Bridge_GetStruct", [](const Call& c) {
      std::wstring type;
      if (!c.text(0, type)) return c.fail(L"Bridge_GetStruct(type name)");
      Object* s = MakeStruct(type);
      if (!s) return c.fail(L"unknown struct " + type);
      c.returnObject(s);
      return S_OK;
    });
    method(L"createInstance", [](const Call& c) {
      std::wstring service;
      if (!c.text(0, service)) return c.fail(L"createInstance(service name)");
      if (Object* o = MakeService(service)) c.returnObject(o);
      return S_OK;  // an unknown service gives no object, as the office's does
    });
    // What follows is for tests only.
    method(L"fakeReset", [](const Call&) {
      S().log.clear();
      S().dispatches.clear();
      S().failures.clear();
      S().config.clear();
      return S_OK;
    });
    method(L"fakeLog", [](const Call& c) {
      c.returnText(Joined(S().log));
      return S_OK;
    });
    method(L"fakeDispatches", [](const Call& c) {
      c.returnText(Joined(S().dispatches));
      return S_OK;
    });
    method(L"fakeFail", [](const Call& c) {
      std::wstring key;
      LONG nth = 0;
      if (!c.text(0, key)) return c.fail(L"fakeFail(\"label.member\"[, nth])");
      if (c.count() > 1) c.number(1, nth);
      S().failures[Lower(key)] = State::Failure{static_cast<int>(nth), 0};
      return S_OK;
    });
    method(L"fakeConfig", [](const Call& c) {
      std::wstring name, value;
      if (!c.text(0, name) || !c.text(1, value)) return c.fail(L"fakeConfig(name, value)");
      S().config[name] = value;
      return S_OK;
    });
    method(L"fakeLiveObjects", [](const Call& c) {
      c.returnNumber(S().live);
      return S_OK;
    });
    method(L"fakeOfficeWindow", [](const Call& c) {
      c.returnNumber(static_cast<LONG>(reinterpret_cast<LONG_PTR>(S().lastWindow)));
      return S_OK;
    });
  }
};

ServiceManager& Manager() {
  static ServiceManager* manager = new ServiceManager();  // lives as long as the process
  return *manager;
}

class ManagerFactory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory)) return E_NOINTERFACE;
    *out = this;
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return Manager().QueryInterface(iid, out);
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

}  // namespace

IClassFactory* Factory() {
  static ManagerFactory factory;
  return &factory;
}

bool InUse() { return S().live > 0 || Manager().refs() > 0; }

void SetInstance(HINSTANCE instance) { S().instance = instance; }

}  // namespace fake
