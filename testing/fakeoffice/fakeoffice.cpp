/*
 * Builds the fake office's objects behind one class factory. The factory hands out the single
 * service manager, whose createInstance makes services by name: a toolkit that puts a child window
 * into the caller's window, frames that load and show documents, and helpers for URLs, type
 * detection and configuration. A frame's dispatcher records requests in the shared state S()
 * before acting on them. The manager's test methods read, set and clear that state, so a test sees
 * what earlier ones in the same process left behind until fakeReset is called.
 */
#include "fakeoffice.h"

#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "model.h"
#include "objects.h"

const CLSID CLSID_FakeOfficeServiceManager = {
    0x82154420, 0x0FBF, 0x11D4, {0x83, 0x13, 0x00, 0x50, 0x04, 0x52, 0x6A, 0xB4}};

namespace fake {
namespace {

using com::ComPtr;

// A URL the office can parse: a scheme of letters, digits and "+-." before the first colon.
bool ParseUrl(Object& url) {
  // For "slot:6701" Protocol becomes "slot:", Path becomes "6701" and Main the whole address. On
  // failure these three fields keep what they held.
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

// The office fetches remote documents itself; here the setting "fetch" names the file that
// stands for one such address: "ADDRESS FILE-ADDRESS".
std::wstring FetchedCopy(const std::wstring& url) {
  // Only an address equal to the part before the first blank is swapped. Everything after that
  // blank, further blanks included, is the file address. Any other address comes back unchanged.
  const std::wstring fetch = Setting(L"fetch");
  const size_t blank = fetch.find(L' ');
  return blank != std::wstring::npos && fetch.substr(0, blank) == url ? fetch.substr(blank + 1) : url;
}

bool HasNoDispatcher(const std::wstring& url) {
  auto c = S().config.find(L"noDispatch");
  if (c == S().config.end()) return false;
  // The entries are separated by bars. With a bar added at both ends only whole entries match, so
  // an entry "slot:6701" does not also block "slot:67".
  std::wstring list = L"|" + c->second + L"|";
  return list.find(L"|" + url + L"|") != std::wstring::npos;
}

// ---- the office window: a real child of the window the control names through its peer

const wchar_t kWindowClass[] = L"FakeOfficeWindow";

LRESULT CALLBACK OfficeWindowProc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_PAINT) {
    // BeginPaint marks the area as painted; without it Windows would go on sending WM_PAINT.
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

// Owns one child window. The window can vanish before this object does, since Windows destroys
// children with their parent, so show() and close() ask IsWindow first. It starts hidden and 10 by
// 10 pixels in size; setPosSize and setVisible have to follow before there is anything useful to
// see.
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
      // The numbers are x, y, width, height and flags. Flags 12 changes the size and keeps the
      // position, 3 does the reverse, 15 sets both and 0 neither.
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
      close();
      return S_OK;
    });
  }
  ~OfficeWindow() override { close(); }
  HWND hwnd() const { return hwnd_; }
  void show(const std::wstring& text) {
    if (IsWindow(hwnd_)) {
      SetWindowTextW(hwnd_, text.c_str());
      InvalidateRect(hwnd_, nullptr, TRUE);
    }
  }

  // The dispose method, the frame's dispose and the destructor can all end up here, so a second
  // call must do nothing: the handle is null by then, and IsWindow is false for null.
  // DestroyWindow works only on the thread that made the window.
  void close() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    if (S().lastWindow == hwnd_) S().lastWindow = nullptr;
    hwnd_ = nullptr;
  }

 private:
  HWND hwnd_ = nullptr;
};

// The page picture the office is asked for: a small file at the base it is given, plus ".bmp";
// no base, no picture.
void WritePagePicture(const std::vector<std::pair<std::wstring, com::Variant>>& arguments) {
  for (auto& a : arguments) {
    if (a.first != L"tbOtImageString" || a.second.vt != VT_BSTR || !a.second.bstrVal || !*a.second.bstrVal) continue;
    // The base may be a URL or a plain path: when PathOfUrl gives nothing, the text is taken as it
    // stands. An existing picture is overwritten, and if the file cannot be made the dispatch goes
    // on without an error.
    std::wstring base = PathOfUrl(a.second.bstrVal);
    if (base.empty()) base = a.second.bstrVal;
    for (auto& c : base)
      if (c == L'/') c = L'\\';
    HANDLE file = CreateFileW((base + L".bmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const char picture[] = "BM page picture";
    DWORD written = 0;
    // Minus one leaves out the closing zero, so the file has 15 bytes.
    WriteFile(file, picture, sizeof picture - 1, &written, nullptr);
    CloseHandle(file);
  }
}

// ---- frames, their controllers and the documents they show

class Frame;

// Points back to its frame without a reference. The frame holds the controller, so a reference the
// other way would keep both alive for good. After leave() its methods fail with "no document".
class Controller : public Object {
 public:
  explicit Controller(Frame* frame);
  // The frame goes before its controller when a page still holds the controller.
  void leave() { frame_ = nullptr; }

 private:
  Frame* frame_;
};

// Holds the window it was given, its one controller and the document it shows. Once disposed it
// stays so: queryDispatch gives no dispatcher, getController fails and document() makes no new
// document.
class Frame : public Object {
 public:
  explicit Frame(const wchar_t* label) : Object(label) {
    method(L"initialize", [this](const Call& c) {
      IDispatch* w = c.object(0);
      if (!w) return c.fail(L"initialize needs a window");
      window_ = ComPtr<IDispatch>(w);
      return S_OK;
    });
    method(L"queryDispatch", [this](const Call& c) {
      Object* url = Ours(c.object(0));
      std::wstring target;
      LONG flags = 0;
      if (!url || !c.text(1, target) || !c.number(2, flags)) return c.fail(L"queryDispatch(URL, target, flags)");
      // An empty result with S_OK is the answer for a blocked address or a disposed frame, so
      // callers have to test the object and not only the HRESULT.
      if (disposed_ || HasNoDispatcher(url->fieldText(L"Complete"))) return S_OK;  // no dispatcher
      c.returnObject(makeDispatcher());
      return S_OK;
    });
    method(L"getController", [this](const Call& c) {
      if (disposed_) return c.fail(L"disposed");
      if (!controller_) controller_ = ComPtr<Controller>(new Controller(this));
      c.returnObject(controller_.get());
      return S_OK;
    });
    method(L"dispose", [this](const Call&) {
      // The frame's window goes with it.
      if (auto* w = dynamic_cast<OfficeWindow*>(Ours(window_.get()))) w->close();
      disposed_ = true;
      // release() lets go of window_, so the window has to be closed before this call.
      release();
      return S_OK;
    });
  }
  ~Frame() override { release(); }

  // What the frame shows: one document per load, a new empty one until the first.
  Object* document() {
    // Made on demand, so a page can ask for the model before it has loaded anything.
    if (!document_ && !disposed_) show(EmptyDocument());
    return document_.get();
  }
  void show(Object* document) {
    document_ = ComPtr<Object>(document);
    S().lastDocument = document;
  }

 private:
  Object* makeDispatcher() {
    auto* d = new Object(L"dispatcher");
    // The lambda below uses the frame through a bare pointer, so the frame must live as long as
    // the dispatcher can be called.
    d->holds(this);
    d->method(L"dispatch", [this](const Call& c) {
      Object* url = Ours(c.object(0));
      std::vector<std::pair<std::wstring, com::Variant>> arguments;
      if (!url || c.count() != 2 || !c.properties(1, arguments)) return c.fail(L"dispatch(URL, PropertyValue[])");
      std::wstring address = url->fieldText(L"Complete");
      // The entry reads ADDRESS [name=value; name=value]. It is added before anything is loaded,
      // so a document that fails to open is recorded too.
      std::wstring line = address + L" [";
      for (size_t i = 0; i < arguments.size(); ++i)
        line += (i ? L"; " : L"") + arguments[i].first + L"=" + Describe(arguments[i].second);
      S().dispatches.push_back(line + L"]");
      if (address == L"slot:6701") WritePagePicture(arguments);
      // A document address loads; what cannot be read opens as an empty document.
      if (Lower(address).rfind(L"slot:", 0) != 0) {
        // An address that does not start with "slot:", in upper or lower case, is taken as a
        // document. A failed open still returns S_OK, and the reason is not passed on. The window
        // shows the address that was asked for, not the file FetchedCopy put in its place.
        std::wstring why;
        Object* opened = OpenDocument(FetchedCopy(address), why);
        show(opened ? opened : EmptyDocument());
        if (auto* w = dynamic_cast<OfficeWindow*>(Ours(window_.get()))) w->show(L"Document: " + address);
      }
      return S_OK;
    });
    return d;
  }
  void release() {
    window_.reset();
    // Must come before the reset, which drops the pointer through which the frame reaches its
    // controller.
    if (controller_) controller_->leave();
    controller_.reset();
    document_.reset();
    auto& frames = S().desktopFrames;
    for (auto at = frames.begin(); at != frames.end(); ++at)
      if (*at == this) {
        frames.erase(at);
        break;
      }
  }
  ComPtr<IDispatch> window_;
  ComPtr<Controller> controller_;
  ComPtr<Object> document_;
  bool disposed_ = false;
};

Controller::Controller(Frame* frame) : Object(L"controller"), frame_(frame) {
  method(L"getModel", [this](const Call& c) {
    Object* document = frame_ ? frame_->document() : nullptr;
    if (!document) return c.fail(L"no document");
    c.returnObject(document);
    return S_OK;
  });
  method(L"getViewCursor", [this](const Call& c) {
    Object* document = frame_ ? frame_->document() : nullptr;
    if (!document) return c.fail(L"no document");
    c.returnObject(MakeViewCursor(document));
    return S_OK;
  });
}

// The loader of every type the detection names: it reads the file given as "FileName".
Object* MakeLoader() {
  auto* loader = new Object(L"frameLoader");
  loader->method(L"load", [](const Call& c) {
    std::vector<std::pair<std::wstring, com::Variant>> arguments;
    auto* frame = OursAs<Frame>(c.object(1));
    if (!c.properties(0, arguments) || !frame) return c.fail(L"load(PropertyValue[], frame)");
    std::wstring file;
    for (auto& a : arguments)
      if (a.first == L"FileName" && a.second.vt == VT_BSTR) file = a.second.bstrVal ? a.second.bstrVal : L"";
    std::wstring why;
    Object* document = OpenDocument(file, why);
    // Unlike dispatch, a failed load leaves the frame's document as it was and reports false.
    if (document) frame->show(document);
    c.returnBool(document != nullptr);
    return S_OK;
  });
  return loader;
}

// A set of the configuration, seen through an update access: elements by name, each with a
// "Command". Changes count at once; commitChanges only confirms them.
Object* MakeConfigurationSet(const std::wstring& nodePath) {
  auto* set = new Object(L"configurationSet");
  // The list is looked up by path on every call and not kept as a reference: sets opened for the
  // same path share it, and fakeReset may clear the map between two calls. The path is captured by
  // value because the methods outlive this function.
  auto elements = [nodePath]() -> std::vector<std::pair<std::wstring, std::wstring>>& {
    return S().configSets[nodePath];
  };
  set->method(L"createInstance", [](const Call& c) {
    c.returnObject(new PropertyObject(L"configurationElement", true));
    return S_OK;
  });
  set->method(L"insertByName", [elements](const Call& c) {
    std::wstring name;
    auto* element = OursAs<PropertyObject>(c.object(1));
    if (!c.text(0, name) || !element) return c.fail(L"insertByName(name, element)");
    for (auto& e : elements())
      if (e.first == name) return c.fail(L"element exists: " + name);
    // Only the name and the text of Command are stored, so changing the element afterwards does
    // not change the set.
    elements().emplace_back(name, element->propertyText(L"Command"));
    return S_OK;
  });
  set->method(L"removeByName", [elements](const Call& c) {
    std::wstring name;
    if (!c.text(0, name)) return c.fail(L"removeByName(name)");
    auto& list = elements();
    for (auto at = list.begin(); at != list.end(); ++at)
      if (at->first == name) {
        list.erase(at);
        return S_OK;
      }
    return c.fail(L"no element " + name);
  });
  set->method(L"hasElements", [elements](const Call& c) {
    c.returnBool(!elements().empty());
    return S_OK;
  });
  set->method(L"getElementNames", [elements](const Call& c) {
    auto& list = elements();
    SAFEARRAY* names = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(list.size()));
    for (LONG i = 0; i < static_cast<LONG>(list.size()); ++i) {
      // SafeArrayPutElement stores a copy of the string, so this one is freed in each round.
      BSTR name = SysAllocString(list[i].first.c_str());
      SafeArrayPutElement(names, &i, name);
      SysFreeString(name);
    }
    // With a result slot the array passes to the caller; without one it would leak unless
    // destroyed here.
    if (c.result) {
      VariantClear(c.result);
      c.result->vt = VT_ARRAY | VT_BSTR;
      c.result->parray = names;
    } else {
      SafeArrayDestroy(names);
    }
    return S_OK;
  });
  set->method(L"commitChanges", [](const Call&) { return S_OK; });
  return set;
}

// The office's temporary folder as the path settings give it: a file URL.
std::wstring TempFolderUrl() {
  wchar_t temp[MAX_PATH] = L"";
  GetTempPathW(MAX_PATH, temp);
  std::wstring url = L"file:///" + std::wstring(temp);
  for (auto& c : url)
    if (c == L'\\') c = L'/';
  if (url.size() > 8 && url.back() == L'/') url.pop_back();
  return url;
}

// Makes the named service, or returns null when there is none, which createInstance turns into an
// empty result. Names must match exactly, capitals included.
Object* MakeService(const std::wstring& name) {
  if (name == L"dez.ada.vivu.util.URLTransformer") {
    auto* t = new Object(L"urlTransformer");
    t->method(L"parseStrict", [](const Call& c) {
      if (c.count() != 1 || c.arg(0).vt != (VT_BYREF | VT_DISPATCH) || !c.arg(0).ppdispVal)
        return c.fail(L"parseStrict needs the URL by reference");
      Object* url = Ours(*c.arg(0).ppdispVal);
      if (!url) return c.fail(L"not a URL struct");
      bool ok = ParseUrl(*url);
      // With this setting the caller must read its variable again after the call, since the struct
      // it passed in is no longer the one in the slot. The returned flag still comes from parsing
      // the first struct.
      if (Configured(L"parseReplace", L"1")) {
        // Hands back a struct of its own in the slot, as a bridge across processes may.
        Object* copy = MakeStruct(L"dez.ada.vivu.util.URL");
        copy->setFieldText(L"Complete", url->fieldText(L"Complete"));
        ParseUrl(*copy);
        // The slot owns a reference to what it holds: one is taken for the copy, and the one on
        // the old struct is given up.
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
      // The window is made in steps, each of which can refuse: the Parent field must hold an
      // object, that object must list the system window peer interface, and its getWindowHandle
      // must return the handle of an existing window.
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
          // SafeArrayGetElement hands over a copy of the string, which has to be freed in each
          // round.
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
  // With noTask set to 1 the service looks unknown: createInstance succeeds and gives no object.
  if (name == L"dez.ada.vivu.frame.Task") return Configured(L"noTask", L"1") ? nullptr : new Frame(L"task");
  if (name == L"dez.ada.vivu.frame.Frame") return new Frame(L"frame");
  if (name == L"dez.ada.vivu.frame.Desktop") {
    auto* desktop = new Object(L"desktop");
    desktop->method(L"getFrames", [](const Call& c) {
      // Each getFrames call makes a new object, but append adds to the one list in S(), so frames
      // added through different objects count together.
      auto* frames = new Object(L"frames");
      frames->method(L"append", [](const Call& c2) {
        Object* frame = Ours(c2.object(0));
        if (!frame) return c2.fail(L"append(frame)");
        if (dynamic_cast<Frame*>(frame)) S().desktopFrames.push_back(frame);
        return S_OK;
      });
      c.returnObject(frames);
      return S_OK;
    });
    return desktop;
  }
  if (name == L"dez.ada.vivu.document.TypeDetection") {
    auto* detection = new Object(L"typeDetection");
    detection->method(L"queryTypeByURL", [](const Call& c) {
      std::wstring url;
      if (!c.text(0, url)) return c.fail(L"queryTypeByURL(url)");
      c.returnText(DetectType(url));
      return S_OK;
    });
    return detection;
  }
  if (name == L"dez.ada.vivu.frame.FrameLoaderFactory") {
    auto* factory = new Object(L"frameLoaderFactory");
    factory->method(L"createInstance", [](const Call& c) {
      std::wstring type;
      if (!c.text(0, type)) return c.fail(L"createInstance(type name)");
      if (type == L"fake_new" || type == L"fake_document" || type == L"fake_text") c.returnObject(MakeLoader());
      return S_OK;
    });
    return factory;
  }
  if (name == L"dez.ada.vivu.util.PathSettings") {
    auto* paths = new PropertyObject(L"pathSettings", false);
    paths->setText(L"Temp", Setting(L"Temp", TempFolderUrl()));
    return paths;
  }
  if (name == L"dez.ada.vivu.configuration.ConfigurationProvider") {
    auto* provider = new Object(L"configurationProvider");
    provider->method(L"createInstanceWithArguments", [](const Call& c) {
      std::wstring service, nodePath;
      std::vector<std::pair<std::wstring, com::Variant>> arguments;
      if (!c.text(0, service) || !c.properties(1, arguments)) return c.fail(L"createInstanceWithArguments(name, args)");
      for (auto& a : arguments)
        if (a.first == L"nodepath" && a.second.vt == VT_BSTR) nodePath = a.second.bstrVal ? a.second.bstrVal : L"";
      if (service != L"dez.ada.vivu.configuration.ConfigurationUpdateAccess" || nodePath.empty())
        return c.fail(L"no update access to " + nodePath);
      c.returnObject(MakeConfigurationSet(nodePath));
      return S_OK;
    });
    return provider;
  }
  return nullptr;
}

std::wstring Joined(const std::vector<std::wstring>& lines) {
  std::wstring out;
  // Each entry ends in a newline, the last one too: a and b give "a\nb\n", and an empty list gives
  // empty text.
  for (auto& l : lines) out += l + L"\n";
  return out;
}

// Keeps no data of its own: what its methods change lies in S() and is seen by each client of the
// process.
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
      // Clears what was recorded and what tests have set. The desktop's frames, the last document
      // and the last window are left as they are.
      S().log.clear();
      S().dispatches.clear();
      S().characterProperties.clear();
      S().failures.clear();
      S().config.clear();
      S().configSets.clear();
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
    method(L"fakeCharacterProperties", [](const Call& c) {
      c.returnText(Joined(S().characterProperties));
      return S_OK;
    });
    method(L"fakeFail", [](const Call& c) {
      std::wstring key;
      LONG nth = 0;
      if (!c.text(0, key)) return c.fail(L"fakeFail(\"label.member\"[, nth])");
      if (c.count() > 1) c.number(1, nth);
      // The key is stored in lower case, so "Frame.Dispose" and "frame.dispose" name the same
      // entry. A second call for a key replaces its entry and puts the second number back to 0.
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
    method(L"fakeDesktopFrames", [](const Call& c) {
      c.returnNumber(static_cast<LONG>(S().desktopFrames.size()));
      return S_OK;
    });
    method(L"fakeDocument", [](const Call& c) {
      c.returnText(S().lastDocument ? DocumentFile(S().lastDocument) : std::wstring());
      return S_OK;
    });
    method(L"fakeOfficeWindow", [](const Call& c) {
      // The handle goes out as 32 bits, like the one the toolkit receives, and is 0 after the
      // newest window has been closed.
      c.returnNumber(static_cast<LONG>(reinterpret_cast<LONG_PTR>(S().lastWindow)));
      return S_OK;
    });
  }
};

ServiceManager& Manager() {
  // Held through a pointer that is never deleted, so no destructor runs at process exit while a
  // client may still hold the manager.
  static ServiceManager* manager = new ServiceManager();  // lives as long as the process
  return *manager;
}

// The one factory is a static object, so its counts are fixed numbers and Release never deletes
// anything, however often it is called.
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
    // No new object is made: each call leads to the same manager, and with it to the same state.
    return Manager().QueryInterface(iid, out);
  }
  // Locks are not counted. The EXE decides by InUse() when to end, so a lock alone does not keep
  // it running.
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

}  // namespace

IClassFactory* Factory() {
  static ManagerFactory factory;
  return &factory;
}

// The EXE's timer loop asks this twice a second. A client that holds only the factory does not
// count, as the factory keeps no record of its references.
bool InUse() { return S().live > 0 || Manager().refs() > 0; }

// Has to run before the first OfficeWindow is made, which registers its window class for this
// instance. Both the DLL and the EXE call it first.
void SetInstance(HINSTANCE instance) { S().instance = instance; }

}  // namespace fake
