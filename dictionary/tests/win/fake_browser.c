/* A stand-in for the system's WebBrowser control, for tests: a real COM object, registered for
 * the browser's class id in this process only, that records what its container asks of it,
 * fires BeforeNavigate2 and NavigateComplete2 for every navigation, and hands out a document
 * that takes a UI handler. Written in C so every interface is a plain table: the methods no
 * test needs answer E_NOTIMPL through one shared entry (the caller cleans the stack on x64). */
#define COBJMACROS
#define CINTERFACE
#include <windows.h>
#include <exdisp.h>
#include <exdispid.h>
#include <mshtmhst.h>
#include <ole2.h>
#include <olectl.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "fake_browser.h"

/* The import library lacks this one. */
static const IID kIID_ICustomDoc = {0x3050f3f0, 0x98b5, 0x11cf, {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};

/* One log shared by every browser and document. FakeBrowserRegister empties it; revoking does not,
   so it can still be read afterwards. */
static char g_log[16384];
static int g_customDoc = 1;
/* Borrowed: stored without AddRef, so whoever passed the handler must keep it alive while tests
   use it. */
static IDocHostUIHandler* g_handler;
/* The last cookie handed out, one counter for all browsers. FakeBrowserRegister leaves it running. */
static DWORD g_cookie;
static LONG g_live;

/* The 2 covers the newline and the terminator. A line that does not fit is dropped whole: with
   16380 characters in the log, a text of 2 gives 16384, which is not below the size, so nothing is
   added. A shorter line may still fit later. */
static void Log(const char* text) {
  if (strlen(g_log) + strlen(text) + 2 < sizeof g_log) {
    strcat(g_log, text);
    strcat(g_log, "\n");
  }
}

static void LogWide(const char* what, const wchar_t* text) {
  char line[1200];
  /* Starts empty so that a null text logs just the label and a space. */
  char ansi[1024] = "";
  if (text) WideCharToMultiByte(CP_ACP, 0, text, -1, ansi, sizeof ansi, NULL, NULL);
  snprintf(line, sizeof line, "%s %s", what, ansi);
  Log(line);
}

static HRESULT STDMETHODCALLTYPE NotImpl(void* self) {
  (void)self;
  /* Out parameters stay as the caller left them, so the caller has to check the result before
     reading them. */
  return E_NOTIMPL;
}

/* Treats a method table as a plain array of pointers: ICustomDoc has 4 methods, so on x64 its 32
   bytes make 4 slots. It overwrites every slot, so the real methods must be put in afterwards. */
static void FillNotImpl(void* table, size_t bytes) {
  void** slots = (void**)table;
  size_t i;
  for (i = 0; i < bytes / sizeof(void*); ++i) slots[i] = (void*)NotImpl;
}

/* --- the document ------------------------------------------------------------------------- */

typedef struct FakeDoc {
  /* The address of an embedded interface is the pointer callers hold. On x64 disp lies at offset 0
     and custom at 8, and DOC_OF subtracts that offset to get back to the document. */
  IDispatch disp;
  ICustomDoc custom;
  /* One count for both interfaces: a reference taken through either keeps the whole document
     alive. */
  LONG refs;
} FakeDoc;

static IDispatchVtbl g_docDispVtbl;
static ICustomDocVtbl g_docCustomVtbl;

/* IUnknown is answered with disp whichever interface was asked, which keeps the COM identity rule.
   g_customDoc is read at each query, so switching it also changes what documents already made will
   answer. */
static HRESULT DocQuery(FakeDoc* doc, REFIID iid, void** out) {
  *out = NULL;
  if (IsEqualIID(iid, &IID_IUnknown) || IsEqualIID(iid, &IID_IDispatch)) *out = &doc->disp;
  else if (g_customDoc && IsEqualIID(iid, &kIID_ICustomDoc)) *out = &doc->custom;
  else return E_NOINTERFACE;
  InterlockedIncrement(&doc->refs);
  return S_OK;
}
static ULONG DocRelease(FakeDoc* doc) {
  /* The new count is kept in a local because doc may be freed before the return. */
  const LONG n = InterlockedDecrement(&doc->refs);
  if (n == 0) {
    InterlockedDecrement(&g_live);
    HeapFree(GetProcessHeap(), 0, doc);
  }
  return (ULONG)n;
}
#define DOC_OF(p, member) ((FakeDoc*)((char*)(p) - offsetof(FakeDoc, member)))
static HRESULT STDMETHODCALLTYPE DocDispQI(IDispatch* p, REFIID iid, void** out) { return DocQuery(DOC_OF(p, disp), iid, out); }
static ULONG STDMETHODCALLTYPE DocDispAddRef(IDispatch* p) { return (ULONG)InterlockedIncrement(&DOC_OF(p, disp)->refs); }
static ULONG STDMETHODCALLTYPE DocDispRelease(IDispatch* p) { return DocRelease(DOC_OF(p, disp)); }
static HRESULT STDMETHODCALLTYPE DocCustomQI(ICustomDoc* p, REFIID iid, void** out) { return DocQuery(DOC_OF(p, custom), iid, out); }
static ULONG STDMETHODCALLTYPE DocCustomAddRef(ICustomDoc* p) { return (ULONG)InterlockedIncrement(&DOC_OF(p, custom)->refs); }
static ULONG STDMETHODCALLTYPE DocCustomRelease(ICustomDoc* p) { return DocRelease(DOC_OF(p, custom)); }
/* The handler of the latest call replaces the earlier one, whichever document it was given to, and
   a null clears it. */
static HRESULT STDMETHODCALLTYPE DocSetUIHandler(ICustomDoc* p, IDocHostUIHandler* handler) {
  (void)p;
  g_handler = handler;
  Log("SetUIHandler");
  return S_OK;
}

/* The caller owns the single reference the document starts with. InitTables must have run, or the
   method tables are still all null. */
static IDispatch* NewDocument(void) {
  FakeDoc* doc = (FakeDoc*)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof *doc);
  doc->disp.lpVtbl = &g_docDispVtbl;
  doc->custom.lpVtbl = &g_docCustomVtbl;
  doc->refs = 1;
  InterlockedIncrement(&g_live);
  return &doc->disp;
}

/* --- the browser -------------------------------------------------------------------------- */

typedef struct FakeBrowser {
  /* Five interfaces in one object, each a single table pointer, so on x64 they lie at offsets 0,
     8, 16, 24 and 32. The member names matter: UNKNOWN_OF builds function names from them. */
  IWebBrowser2 web;
  IOleObject ole;
  IOleInPlaceObject inplace;
  IConnectionPointContainer points;
  IConnectionPoint events;
  LONG refs;
  /* site, sink and document each hold a counted reference or null; BrowserRelease gives back what
     is left. */
  IOleClientSite* site;
  IDispatch* sink;
  IDispatch* document;
} FakeBrowser;

static IWebBrowser2Vtbl g_webVtbl;
static IOleObjectVtbl g_oleVtbl;
static IOleInPlaceObjectVtbl g_inplaceVtbl;
static IConnectionPointContainerVtbl g_pointsVtbl;
static IConnectionPointVtbl g_eventsVtbl;
/* The browser created last, which FakeBrowserFollowLink acts on. It holds no reference;
   BrowserRelease clears it when that browser dies. */
static FakeBrowser* g_current;

#define BROWSER_OF(p, member) ((FakeBrowser*)((char*)(p) - offsetof(FakeBrowser, member)))

/* A base interface gets the pointer of the interface derived from it, since its methods come first
   in the same table: IDispatch is served by web, IOleWindow by inplace. The events member is not
   offered here; PointsFind hands it out. */
static HRESULT BrowserQuery(FakeBrowser* b, REFIID iid, void** out) {
  *out = NULL;
  if (IsEqualIID(iid, &IID_IUnknown) || IsEqualIID(iid, &IID_IOleObject)) *out = &b->ole;
  else if (IsEqualIID(iid, &IID_IWebBrowser2) || IsEqualIID(iid, &IID_IWebBrowser) ||
           IsEqualIID(iid, &IID_IWebBrowserApp) || IsEqualIID(iid, &IID_IDispatch)) *out = &b->web;
  else if (IsEqualIID(iid, &IID_IOleInPlaceObject) || IsEqualIID(iid, &IID_IOleWindow)) *out = &b->inplace;
  else if (IsEqualIID(iid, &IID_IConnectionPointContainer)) *out = &b->points;
  else return E_NOINTERFACE;
  InterlockedIncrement(&b->refs);
  return S_OK;
}
static ULONG BrowserRelease(FakeBrowser* b) {
  const LONG n = InterlockedDecrement(&b->refs);
  if (n == 0) {
    if (b->site) IOleClientSite_Release(b->site);
    if (b->sink) IDispatch_Release(b->sink);
    if (b->document) IDispatch_Release(b->document);
    /* If a newer browser has taken the place, it stays current. */
    if (g_current == b) g_current = NULL;
    Log("Freed");
    InterlockedDecrement(&g_live);
    HeapFree(GetProcessHeap(), 0, b);
  }
  return (ULONG)n;
}

/* Makes the three IUnknown methods for one embedded interface, all working on the browser's shared
   count. The member name is pasted in front, so web yields webQI, webAddRef and webRelease, the
   names InitTables uses. */
#define UNKNOWN_OF(Iface, member)                                                                   \
  static HRESULT STDMETHODCALLTYPE member##QI(Iface* p, REFIID iid, void** out) {                   \
    return BrowserQuery(BROWSER_OF(p, member), iid, out);                                           \
  }                                                                                                 \
  static ULONG STDMETHODCALLTYPE member##AddRef(Iface* p) {                                         \
    return (ULONG)InterlockedIncrement(&BROWSER_OF(p, member)->refs);                               \
  }                                                                                                 \
  static ULONG STDMETHODCALLTYPE member##Release(Iface* p) { return BrowserRelease(BROWSER_OF(p, member)); }
UNKNOWN_OF(IWebBrowser2, web)
UNKNOWN_OF(IOleObject, ole)
UNKNOWN_OF(IOleInPlaceObject, inplace)
UNKNOWN_OF(IConnectionPointContainer, points)
UNKNOWN_OF(IConnectionPoint, events)

static HRESULT STDMETHODCALLTYPE OleSetClientSite(IOleObject* p, IOleClientSite* site) {
  FakeBrowser* b = BROWSER_OF(p, ole);
  /* The new site is referenced before the old one is released, so setting the same site again
     cannot drop its last reference in between. A null only releases the old one. */
  if (site) IOleClientSite_AddRef(site);
  if (b->site) IOleClientSite_Release(b->site);
  b->site = site;
  Log(site ? "SetClientSite" : "SetClientSite(null)");
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE OleDoVerb(IOleObject* p, LONG verb, LPMSG msg, IOleClientSite* site, LONG index,
                                           HWND parent, LPCRECT rect) {
  FakeBrowser* b = BROWSER_OF(p, ole);
  IOleInPlaceSite* inplace = NULL;
  (void)msg, (void)index, (void)rect, (void)parent;
  /* Works with the site passed in the call, not the one stored by SetClientSite. Refused calls
     leave no line in the log. */
  if (verb != OLEIVERB_INPLACEACTIVATE || !site) return E_INVALIDARG;
  /* A container that cannot be asked for its window cannot hold the browser. */
  if (FAILED(IOleClientSite_QueryInterface(site, &IID_IOleInPlaceSite, (void**)&inplace))) return E_NOINTERFACE;
  {
    HWND window = NULL;
    IOleInPlaceSite_GetWindow(inplace, &window);
    IOleInPlaceSite_Release(inplace);
    /* A missing window is recorded but not refused: the call goes on and still returns S_OK. */
    Log(window ? "DoVerb in-place" : "DoVerb without a window");
  }
  /* As the browser does, it asks the container's ambient properties whether it runs for a user. */
  {
    IDispatch* ambient = NULL;
    VARIANT mode;
    DISPPARAMS none = {NULL, NULL, 0, 0};
    VariantInit(&mode);
    if (SUCCEEDED(IOleClientSite_QueryInterface(site, &IID_IDispatch, (void**)&ambient))) {
      const HRESULT hr = IDispatch_Invoke(ambient, DISPID_AMBIENT_USERMODE, &IID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                                          &mode, NULL, NULL);
      /* Only a VT_BOOL holding exactly VARIANT_TRUE, which is -1, counts. An integer 1, or a
         failed call, is logged as "ambient ?". */
      Log(SUCCEEDED(hr) && mode.vt == VT_BOOL && mode.boolVal == VARIANT_TRUE ? "ambient user mode" : "ambient ?");
      VariantClear(&mode);
      IDispatch_Release(ambient);
    } else {
      Log("no ambient properties");
    }
  }
  (void)b;
  return S_OK;
}
/* Only recorded: the site, sink and document stay held until they are replaced, unadvised or the
   browser is freed. */
static HRESULT STDMETHODCALLTYPE OleClose(IOleObject* p, DWORD option) {
  (void)p, (void)option;
  Log("Close");
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE InplaceSetObjectRects(IOleInPlaceObject* p, LPCRECT pos, LPCRECT clip) {
  (void)p, (void)clip;
  {
    char line[64];
    /* Only the size is logged, not the position: left 10, top 20, right 310, bottom 220 gives
       "SetObjectRects 300x200". */
    snprintf(line, sizeof line, "SetObjectRects %ldx%ld", pos->right - pos->left, pos->bottom - pos->top);
    Log(line);
  }
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE PointsFind(IConnectionPointContainer* p, REFIID iid, IConnectionPoint** out) {
  FakeBrowser* b = BROWSER_OF(p, points);
  *out = NULL;
  if (!IsEqualIID(iid, &DIID_DWebBrowserEvents2)) return CONNECT_E_NOCONNECTION;
  *out = &b->events;
  /* The connection point has no count of its own, so holding it keeps the browser alive. */
  InterlockedIncrement(&b->refs);
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE EventsAdvise(IConnectionPoint* p, IUnknown* sink, DWORD* cookie) {
  FakeBrowser* b = BROWSER_OF(p, events);
  /* One sink at a time; a second has to wait for Unadvise. The sink is held through its IDispatch,
     which is how FireNavigation calls it. */
  if (b->sink) return CONNECT_E_ADVISELIMIT;
  if (FAILED(IUnknown_QueryInterface(sink, &IID_IDispatch, (void**)&b->sink))) return CONNECT_E_CANNOTCONNECT;
  *cookie = ++g_cookie;
  Log("Advise");
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE EventsUnadvise(IConnectionPoint* p, DWORD cookie) {
  FakeBrowser* b = BROWSER_OF(p, events);
  /* Needs a connected sink and the cookie most recently handed out. */
  if (!b->sink || cookie != g_cookie) return CONNECT_E_NOCONNECTION;
  IDispatch_Release(b->sink);
  b->sink = NULL;
  Log("Unadvise");
  return S_OK;
}

/* Fires the two events of a navigation to `url`, as the browser does. */
static void FireNavigation(FakeBrowser* b, BSTR url) {
  VARIANT args[7], address, flags, frame, post, headers;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  DISPPARAMS params;
  /* Without a sink the navigation stops here, so no document is made either. */
  if (!b->sink) return;
  VariantInit(&address);
  address.vt = VT_BSTR;
  /* Borrowed from the caller, who frees it. For that reason address is not passed to VariantClear. */
  address.bstrVal = url;
  VariantInit(&flags);
  VariantInit(&frame);
  VariantInit(&post);
  VariantInit(&headers);
  /* Reversed order: the first argument comes last. */
  VariantInit(&args[6]);
  args[6].vt = VT_DISPATCH;
  /* Also lent without AddRef; a sink that wants to keep the browser takes its own reference. */
  args[6].pdispVal = (IDispatch*)&b->web;
  args[5].vt = VT_BYREF | VT_VARIANT;
  args[5].pvarVal = &address;
  args[4].vt = VT_BYREF | VT_VARIANT;
  args[4].pvarVal = &flags;
  args[3].vt = VT_BYREF | VT_VARIANT;
  args[3].pvarVal = &frame;
  args[2].vt = VT_BYREF | VT_VARIANT;
  args[2].pvarVal = &post;
  args[1].vt = VT_BYREF | VT_VARIANT;
  args[1].pvarVal = &headers;
  args[0].vt = VT_BYREF | VT_BOOL;
  /* Passed by reference so that the sink can write its answer into cancel, which is read right
     after the call. */
  args[0].pboolVal = &cancel;
  params.rgvarg = args;
  params.cArgs = 7;
  params.rgdispidNamedArgs = NULL;
  params.cNamedArgs = 0;
  IDispatch_Invoke(b->sink, DISPID_BEFORENAVIGATE2, &IID_NULL, 0, DISPATCH_METHOD, &params, NULL, NULL, NULL);
  if (cancel) {
    /* The previous document stays in place and NavigateComplete2 is not fired. */
    Log("cancelled");
    return;
  }
  /* A new page brings a new document. */
  if (b->document) IDispatch_Release(b->document);
  /* Must be in place before NavigateComplete2, because a container asks for the document from
     within that event. */
  b->document = NewDocument();
  /* NavigateComplete2 takes just the browser and the address. Reversed, the browser goes to
     args[1] and the address to args[0], replacing the cancel flag there. */
  args[1] = args[6];
  args[0].vt = VT_BYREF | VT_VARIANT;
  args[0].pvarVal = &address;
  params.rgvarg = args;
  params.cArgs = 2;
  IDispatch_Invoke(b->sink, DISPID_NAVIGATECOMPLETE2, &IID_NULL, 0, DISPATCH_METHOD, &params, NULL, NULL, NULL);
}

static HRESULT STDMETHODCALLTYPE WebNavigate2(IWebBrowser2* p, VARIANT* url, VARIANT* flags, VARIANT* frame,
                                              VARIANT* post, VARIANT* headers) {
  FakeBrowser* b = BROWSER_OF(p, web);
  (void)flags, (void)frame, (void)post, (void)headers;
  if (!url || url->vt != VT_BSTR) return E_INVALIDARG;
  LogWide("Navigate2", url->bstrVal);
  /* Both events run inside this call, so they are over when Navigate2 returns. A cancelled
     navigation returns S_OK as well. */
  FireNavigation(b, url->bstrVal);
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE WebGetDocument(IWebBrowser2* p, IDispatch** out) {
  FakeBrowser* b = BROWSER_OF(p, web);
  *out = b->document;
  /* The caller gets its own reference to release. Before the first completed navigation the answer
     is null with S_FALSE. */
  if (b->document) IDispatch_AddRef(b->document);
  Log("get_Document");
  return b->document ? S_OK : S_FALSE;
}

static HRESULT Create(IUnknown* outer, REFIID iid, void** out) {
  FakeBrowser* b;
  HRESULT hr;
  *out = NULL;
  if (outer) return CLASS_E_NOAGGREGATION;
  b = (FakeBrowser*)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof *b);
  b->web.lpVtbl = &g_webVtbl;
  b->ole.lpVtbl = &g_oleVtbl;
  b->inplace.lpVtbl = &g_inplaceVtbl;
  b->points.lpVtbl = &g_pointsVtbl;
  b->events.lpVtbl = &g_eventsVtbl;
  b->refs = 1;
  InterlockedIncrement(&g_live);
  g_current = b;
  Log("created");
  hr = BrowserQuery(b, iid, out);
  /* Gives up the reference held during creation. If the query succeeded the count goes from 2 to
     1, the caller's; if it failed it goes from 1 to 0, and the browser is freed and logs "Freed". */
  BrowserRelease(b);
  return hr;
}

/* --- the class factory -------------------------------------------------------------------- */

static HRESULT STDMETHODCALLTYPE FactoryQI(IClassFactory* p, REFIID iid, void** out) {
  /* The factory is a static object that is never freed, so no reference is counted, and
     FactoryAddRef and FactoryRelease return fixed numbers. */
  if (IsEqualIID(iid, &IID_IUnknown) || IsEqualIID(iid, &IID_IClassFactory)) {
    *out = p;
    return S_OK;
  }
  *out = NULL;
  return E_NOINTERFACE;
}
static ULONG STDMETHODCALLTYPE FactoryAddRef(IClassFactory* p) { (void)p; return 2; }
static ULONG STDMETHODCALLTYPE FactoryRelease(IClassFactory* p) { (void)p; return 1; }
static HRESULT STDMETHODCALLTYPE FactoryCreate(IClassFactory* p, IUnknown* outer, REFIID iid, void** out) {
  (void)p;
  return Create(outer, iid, out);
}
static HRESULT STDMETHODCALLTYPE FactoryLock(IClassFactory* p, BOOL lock) { (void)p, (void)lock; return S_OK; }
/* Filled by position, so the order must match IClassFactory: the three IUnknown methods, then
   CreateInstance and LockServer. */
static IClassFactoryVtbl g_factoryVtbl = {FactoryQI, FactoryAddRef, FactoryRelease, FactoryCreate, FactoryLock};
static IClassFactory g_factory = {&g_factoryVtbl};
static DWORD g_registration;

/* Fills the tables once per process, before any object can be created. In each, FillNotImpl comes
   first and the methods with behaviour then replace their slots. */
static void InitTables(void) {
  static int done;
  if (done) return;
  done = 1;
  FillNotImpl(&g_docDispVtbl, sizeof g_docDispVtbl);
  g_docDispVtbl.QueryInterface = DocDispQI;
  g_docDispVtbl.AddRef = DocDispAddRef;
  g_docDispVtbl.Release = DocDispRelease;
  FillNotImpl(&g_docCustomVtbl, sizeof g_docCustomVtbl);
  g_docCustomVtbl.QueryInterface = DocCustomQI;
  g_docCustomVtbl.AddRef = DocCustomAddRef;
  g_docCustomVtbl.Release = DocCustomRelease;
  g_docCustomVtbl.SetUIHandler = DocSetUIHandler;

  FillNotImpl(&g_webVtbl, sizeof g_webVtbl);
  g_webVtbl.QueryInterface = webQI;
  g_webVtbl.AddRef = webAddRef;
  g_webVtbl.Release = webRelease;
  g_webVtbl.Navigate2 = WebNavigate2;
  g_webVtbl.get_Document = WebGetDocument;
  FillNotImpl(&g_oleVtbl, sizeof g_oleVtbl);
  g_oleVtbl.QueryInterface = oleQI;
  g_oleVtbl.AddRef = oleAddRef;
  g_oleVtbl.Release = oleRelease;
  g_oleVtbl.SetClientSite = OleSetClientSite;
  g_oleVtbl.DoVerb = OleDoVerb;
  g_oleVtbl.Close = OleClose;
  FillNotImpl(&g_inplaceVtbl, sizeof g_inplaceVtbl);
  g_inplaceVtbl.QueryInterface = inplaceQI;
  g_inplaceVtbl.AddRef = inplaceAddRef;
  g_inplaceVtbl.Release = inplaceRelease;
  g_inplaceVtbl.SetObjectRects = InplaceSetObjectRects;
  FillNotImpl(&g_pointsVtbl, sizeof g_pointsVtbl);
  g_pointsVtbl.QueryInterface = pointsQI;
  g_pointsVtbl.AddRef = pointsAddRef;
  g_pointsVtbl.Release = pointsRelease;
  g_pointsVtbl.FindConnectionPoint = PointsFind;
  FillNotImpl(&g_eventsVtbl, sizeof g_eventsVtbl);
  g_eventsVtbl.QueryInterface = eventsQI;
  g_eventsVtbl.AddRef = eventsAddRef;
  g_eventsVtbl.Release = eventsRelease;
  g_eventsVtbl.Advise = EventsAdvise;
  g_eventsVtbl.Unadvise = EventsUnadvise;
}

/* Starts a test with an empty log, no handler and ICustomDoc on offer. The count of live objects
   is not reset, so anything an earlier test leaked still shows. COM must already be initialised on
   the calling thread. */
HRESULT FakeBrowserRegister(void) {
  InitTables();
  g_log[0] = 0;
  g_handler = NULL;
  g_customDoc = 1;
  /* REGCLS_MULTIPLEUSE lets one registration serve any number of browsers until it is revoked. */
  return CoRegisterClassObject(&CLSID_WebBrowser, (IUnknown*)&g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                               &g_registration);
}

/* Stops new browsers from being made here; those already alive keep working. */
void FakeBrowserRevoke(void) { CoRevokeClassObject(g_registration); }
/* This is the live buffer, not a copy: later calls add to the text and the next registration
   empties it. */
const char* FakeBrowserLog(void) { return g_log; }
IDocHostUIHandler* FakeBrowserHandler(void) { return g_handler; }
void FakeBrowserSetCustomDoc(int custom) { g_customDoc = custom; }
long FakeBrowserLiveObjects(void) { return g_live; }

/* Logged as "link" rather than "Navigate2", so a test can tell a click from a navigation the
   container asked for. It returns 1 whenever a browser exists, even if the sink cancels or none is
   connected. */
int FakeBrowserFollowLink(const wchar_t* url) {
  BSTR b;
  if (!g_current) return 0;
  b = SysAllocString(url);
  LogWide("link", url);
  FireNavigation(g_current, b);
  /* Freed only after both events, since FireNavigation lends this string to the sink. */
  SysFreeString(b);
  return 1;
}
