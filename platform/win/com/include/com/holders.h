// Owning holders for COM interface pointers, BSTR, VARIANT and SAFEARRAY: each releases what
// it holds when it goes out of scope, so early returns on a failed HRESULT leak nothing.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <utility>

namespace com {

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a counted reference of its own to `p`.
  explicit ComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.p_) {}
  ComPtr(ComPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  ~ComPtr() { reset(); }
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  // Takes over a reference the caller already owns.
  static ComPtr adopt(T* p) {
    ComPtr r;
    r.p_ = p;
    return r;
  }

  void reset() {
    if (p_) {
      T* p = p_;
      p_ = nullptr;
      p->Release();
    }
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out parameters: drops what is held and hands out the slot.
  T** put() {
    reset();
    return &p_;
  }
  void** putVoid() { return reinterpret_cast<void**>(put()); }
  // Hands the reference to the caller.
  T* detach() { return std::exchange(p_, nullptr); }
  // A counted reference for an out parameter of type T**.
  HRESULT copyTo(T** out) const {
    if (!out) return E_POINTER;
    *out = p_;
    if (p_) p_->AddRef();
    return S_OK;
  }

  template <class U>
  HRESULT query(REFIID iid, ComPtr<U>& out) const {
    if (!p_) return E_POINTER;
    return p_->QueryInterface(iid, out.putVoid());
  }

 private:
  T* p_ = nullptr;
};

class Bstr {
 public:
  Bstr() = default;
  Bstr(const wchar_t* text) : s_(text ? SysAllocString(text) : nullptr) {}
  Bstr(const std::wstring& text) : s_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr(const Bstr& other) : s_(other.s_ ? SysAllocStringLen(other.s_, SysStringLen(other.s_)) : nullptr) {}
  Bstr(Bstr&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
  ~Bstr() { SysFreeString(s_); }
  Bstr& operator=(Bstr other) noexcept {
    std::swap(s_, other.s_);
    return *this;
  }
  static Bstr adopt(BSTR s) {
    Bstr r;
    r.s_ = s;
    return r;
  }
  BSTR get() const { return s_; }
  BSTR* put() {
    SysFreeString(s_);
    s_ = nullptr;
    return &s_;
  }
  BSTR detach() { return std::exchange(s_, nullptr); }
  UINT length() const { return SysStringLen(s_); }
  std::wstring str() const { return s_ ? std::wstring(s_, SysStringLen(s_)) : std::wstring(); }

 private:
  BSTR s_ = nullptr;
};

class Variant : public VARIANT {
 public:
  Variant() { VariantInit(this); }
  Variant(const Variant& other) {
    VariantInit(this);
    VariantCopy(this, const_cast<Variant*>(&other));
  }
  Variant& operator=(const Variant& other) {
    if (this != &other) VariantCopy(this, const_cast<Variant*>(&other));
    return *this;
  }
  ~Variant() { VariantClear(this); }

  static Variant i4(LONG v) {
    Variant r;
    r.vt = VT_I4;
    r.lVal = v;
    return r;
  }
  static Variant i2(SHORT v) {
    Variant r;
    r.vt = VT_I2;
    r.iVal = v;
    return r;
  }
  static Variant boolean(bool v) {
    Variant r;
    r.vt = VT_BOOL;
    r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    return r;
  }
  static Variant string(const wchar_t* text) {
    Variant r;
    r.vt = VT_BSTR;
    r.bstrVal = SysAllocString(text ? text : L"");
    return r;
  }
  // Holds its own reference to `object` (which may be null).
  static Variant dispatch(IDispatch* object) {
    Variant r;
    r.vt = VT_DISPATCH;
    r.pdispVal = object;
    if (object) object->AddRef();
    return r;
  }
  void clear() { VariantClear(this); }
  VARIANT* put() {
    VariantClear(this);
    return this;
  }
};

class SafeArray {
 public:
  SafeArray() = default;
  explicit SafeArray(SAFEARRAY* adopted) : a_(adopted) {}
  SafeArray(const SafeArray&) = delete;
  SafeArray& operator=(const SafeArray&) = delete;
  SafeArray(SafeArray&& other) noexcept : a_(std::exchange(other.a_, nullptr)) {}
  ~SafeArray() {
    if (a_) SafeArrayDestroy(a_);
  }
  // A one-dimensional array with lower bound 0.
  static SafeArray vector(VARTYPE type, ULONG count) { return SafeArray(SafeArrayCreateVector(type, 0, count)); }
  SAFEARRAY* get() const { return a_; }
  SAFEARRAY** put() {
    if (a_) SafeArrayDestroy(a_);
    a_ = nullptr;
    return &a_;
  }
  SAFEARRAY* detach() { return std::exchange(a_, nullptr); }
  LONG count() const {
    if (!a_) return 0;
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(a_, 1, &lo);
    SafeArrayGetUBound(a_, 1, &hi);
    return hi - lo + 1;
  }

 private:
  SAFEARRAY* a_ = nullptr;
};

}  // namespace com
