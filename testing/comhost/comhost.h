// A small ActiveX container for tests and the demo: a top-level window with a client site and
// in-place frame, a property bag with the page's parameters, a stand-in web browser that can
// fire its quit event, and an event sink. It drives a control the way a page's host does:
// create, site, load the parameters, activate in place, resize, close.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include <functional>
#include <string>
#include <vector>

#include "com/holders.h"

namespace comhost {

struct Param {
  std::wstring name;
  std::wstring value;
  VARTYPE declared = VT_BSTR;  // the type the bag announces for it
};

struct Options {
  int width = 640, height = 480;  // of the host window's client area
  bool browser = true;            // the site offers a web browser through IServiceProvider
  bool bag2 = true;               // the bag answers IPropertyBag2, not only IPropertyBag
  bool visible = true;
};

class Site;
class Browser;
class Sink;

class Container {
 public:
  explicit Container(const Options& options = Options());
  ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  // CoCreateInstance, then the client site (before loading, as the control's misc status asks)
  // and an advise of the event sink on the control's default source.
  HRESULT Create(REFCLSID clsid);
  // The same for a control that already exists (one built into the test program).
  HRESULT Create(IDispatch* control);
  // Gives the control its client site once more, as a container does when it moves it.
  HRESULT Resite();
  HRESULT Load(const std::vector<Param>& params);  // IPersistPropertyBag::Load
  HRESULT InitNew();                               // IPersistStreamInit::InitNew
  HRESULT Activate();                              // DoVerb(OLEIVERB_INPLACEACTIVATE)
  HRESULT Move(const RECT& position);              // IOleInPlaceObject::SetObjectRects
  HRESULT Deactivate();                            // IOleInPlaceObject::InPlaceDeactivate
  // Deactivates, closes, drops the site and the sink, and releases the control.
  void Close();
  // Handles the thread's window messages for `ms` milliseconds (at least one round).
  static void Pump(DWORD ms = 0);

  HWND window() const { return window_; }
  RECT position() const { return position_; }
  IDispatch* control() const { return control_.get(); }
  HWND controlWindow() const;

  // Events the control fired at the sink, in order; `onEvent` runs inside each.
  const std::vector<DISPID>& events() const;
  void onEvent(std::function<void(DISPID)> handler);
  HRESULT unadviseSink();
  // The browser's quit event, sent to whoever advised it; false when nobody did.
  bool QuitBrowser();
  int browserConnections() const;

 private:
  Options options_;
  HWND window_ = nullptr;
  RECT position_ = {};
  Site* site_ = nullptr;
  Browser* browser_ = nullptr;
  Sink* sink_ = nullptr;
  DWORD sinkCookie_ = 0;
  IID source_ = {};
  com::ComPtr<IDispatch> control_;
};

// A late-bound call as a page's script makes it: the name looked up, then Invoke with
// DISPATCH_METHOD | DISPATCH_PROPERTYGET; `args` in the method's order.
HRESULT CallByName(IDispatch* object, const wchar_t* name, const std::vector<com::Variant>& args = {},
                   VARIANT* result = nullptr, WORD flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET);

}  // namespace comhost
