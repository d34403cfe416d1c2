// What every object of the fake office is made of: members answered by name as the office's
// automation bridge answers them, the call log, injected failures and settings, structs, and
// property sets.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "com/holders.h"
#include "com/late_dispatch.h"

namespace fake {

std::wstring Lower(std::wstring s);
std::wstring Hex(HRESULT hr);
std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& utf8);

class Object;

struct State {
  std::vector<std::wstring> log;
  std::vector<std::wstring> dispatches;
  // Character properties set through text cursors: "name=value over "text"".
  std::vector<std::wstring> characterProperties;
  struct Failure {
    int nth = 0;
    int calls = 0;
  };
  std::map<std::wstring, Failure> failures;  // lower-case "label.member"
  std::map<std::wstring, std::wstring> config;
  // The sets of the configuration by node path: element names and their "Command".
  std::map<std::wstring, std::vector<std::pair<std::wstring, std::wstring>>> configSets;
  std::vector<Object*> desktopFrames;  // appended to the desktop and not yet disposed
  Object* lastDocument = nullptr;      // the document a frame took last, while it lives
  LONG live = 0;
  HWND lastWindow = nullptr;
  HINSTANCE instance = nullptr;
};

State& S();

// The setting `name`, or `fallback` when the test set none.
std::wstring Setting(const wchar_t* name, const std::wstring& fallback = std::wstring());
bool Configured(const wchar_t* name, const wchar_t* value);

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
  bool number(unsigned i, LONG& out) const;
  bool text(unsigned i, std::wstring& out) const;
  IDispatch* object(unsigned i) const;
  // The PropertyValue structs of a sequence argument, as (Name, Value); false when it is none.
  bool properties(unsigned i, std::vector<std::pair<std::wstring, com::Variant>>& out) const;
  HRESULT fail(const std::wstring& why) const;
  void returnObject(IDispatch* object) const;
  void returnNumber(LONG n) const;
  void returnBool(bool b) const;
  void returnText(const std::wstring& t) const;
  void returnValue(const VARIANT& v) const;
};

using Handler = std::function<HRESULT(const Call&)>;

// Every office object: members by name, and, for structs, named fields.
class Object : public com::LateDispatch {
 public:
  explicit Object(std::wstring label, bool counted = true);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::wstring& label() const { return label_; }
  void method(const wchar_t* name, Handler h) { methods_[Lower(name)] = std::move(h); }
  void field(const wchar_t* name);
  VARIANT* fieldValue(const std::wstring& name);
  std::wstring fieldText(const wchar_t* name);
  void setFieldText(const wchar_t* name, const std::wstring& text);
  virtual std::wstring describe() { return label_; }
  ULONG refs() const { return static_cast<ULONG>(refs_); }
  // Keeps `other` alive for as long as this object lives.
  void holds(IDispatch* other) { kept_.emplace_back(other); }
  // After this every member call fails, as calls on a disposed office object do.
  void retire() { retired_ = true; }
  bool retired() const { return retired_; }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                      UINT*) override;

 private:
  HRESULT dispatch(const std::wstring& spelled, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception);
  bool injected(const std::wstring& spelled);

  std::wstring label_;
  bool counted_;
  bool retired_ = false;
  LONG refs_ = 0;
  std::map<std::wstring, Handler> methods_;
  std::vector<std::pair<std::wstring, VARIANT>> fields_;
  std::vector<std::wstring> spellings_;
  std::vector<com::ComPtr<IDispatch>> kept_;
};

// The fake's own object behind `d`, or null when `d` is someone else's.
Object* Ours(IDispatch* d);
template <class T>
T* OursAs(IDispatch* d) {
  return dynamic_cast<T*>(Ours(d));
}

// A struct of the bridge ("dez.ada.vivu.util.URL" ...), or null for a type it does not know.
Object* MakeStruct(const std::wstring& type);

// An object with properties read and written by name through getPropertyValue and
// setPropertyValue (names exact, as the office's are). An open set takes new names on writing;
// a closed one has only those it was made with.
class PropertyObject : public Object {
 public:
  PropertyObject(std::wstring label, bool open);
  ~PropertyObject() override;

  VARIANT* property(const std::wstring& name);
  void setProperty(const std::wstring& name, const VARIANT& value);
  void setText(const std::wstring& name, const std::wstring& text);
  void setNumber(const std::wstring& name, LONG n);
  void setFlag(const std::wstring& name, bool flag);
  std::wstring propertyText(const std::wstring& name);
  LONG propertyNumber(const std::wstring& name);
  const std::vector<std::pair<std::wstring, VARIANT>>& properties() const { return properties_; }
  // A property a closed set takes on writing although it was not made with it.
  void allow(std::wstring name) { allowed_.push_back(std::move(name)); }

 private:
  bool open_;
  std::vector<std::wstring> allowed_;
  std::vector<std::pair<std::wstring, VARIANT>> properties_;
};

}  // namespace fake
