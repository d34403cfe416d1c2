// SOActiveX, the ActiveX control that shows an office text document inside a web page or any
// other ActiveX container. The office is reached only through automation objects behind
// IDispatch, by name.
#pragma once

#include <windows.h>
#include <exdisp.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "com/connection.h"
#include "com/control.h"
#include "com/dispatch.h"
#include "com/holders.h"
#include "docembed.h"
#include "document_address.h"
#include "upload_request.h"

// The named arguments queued for the next dispatch to the office frame. The names and string
// values are borrowed: they must outlive the dispatch (they are normally the BSTR arguments
// of the scripting method that queues them).
struct PendingArguments {
  std::vector<const wchar_t*> intNames;
  std::vector<const wchar_t*> boolNames;
  std::vector<const wchar_t*> stringNames;
  std::vector<std::int32_t> intValues;
  std::vector<std::uint8_t> boolValues;
  std::vector<const wchar_t*> stringValues;

  void queueInt(const wchar_t* name, std::int32_t value) {
    intNames.push_back(name);
    intValues.push_back(value);
  }
  void queueBool(const wchar_t* name, bool value) {
    boolNames.push_back(name);
    boolValues.push_back(value ? 1 : 0);
  }
  void queueString(const wchar_t* name, const wchar_t* value) {
    stringNames.push_back(name);
    stringValues.push_back(value);
  }
  bool empty() const { return intNames.empty() && boolNames.empty() && stringNames.empty(); }
  void clear() {
    intNames.clear();
    boolNames.clear();
    stringNames.clear();
    intValues.clear();
    boolValues.clear();
    stringValues.clear();
  }
};

// The office's automation service manager.
extern const CLSID CLSID_OfficeServiceManager;

// The address loaded when the page gives none.
extern const wchar_t kNewTextDocument[];

// The office's filter for its own text documents.
extern const wchar_t kNativeFilter[];

// The keys of a region's two marker fields: the region's name and these.
extern const wchar_t kRegionStart[];
extern const wchar_t kRegionEnd[];

// A file on its way to or from a server: where it lies on this machine, and the name the
// server is told, which is the same for every user so that no user name leaves the machine.
struct TransferFile {
  std::wstring path;
  const char* shownName;
};

// An office answer taken as a flag: true when it converts to a true VT_BOOL.
bool IsTrue(const VARIANT& v);

// A page's text whole, NULs inside it included; empty for a null one.
std::wstring BstrText(BSTR text);

// The time limits of the control's own transfers, in milliseconds.
struct TransferLimits {
  DWORD connectMs = 10000;   // until a server accepts the connection
  DWORD writableMs = 5000;   // until a new connection takes the request
  DWORD idleMs = 30000;      // without a byte going out or coming in
};

// How an address is fetched or sent by the control itself: the scheme, in small letters, at
// its very start.
enum class Transport { kOffice, kHttp, kFtp };
Transport TransportOf(const wchar_t* address);

// A control of the document as a page names it: kind "." name, such as "BUTTON.Submit". The
// name is all that follows the first "."; a text without one is both kind and name.
struct ControlAddress {
  std::wstring kind, name;
  explicit ControlAddress(const wchar_t* address);
};


class SOActiveX : public com::ControlBase, public com::DualDispatch<ISOActiveX>, public IConnectionPointContainer {
 public:
  SOActiveX();
  ~SOActiveX() override;

  static const com::InterfaceEntry* interfaces();
  static HRESULT UpdateRegistry(bool doRegister);
  static const GUID* const* GetCategoryMap();

  // IDispatch: scripts always get S_OK back; the browser's quit event arrives here too.
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argError) override;

  // IOleObject, persistence and window hooks
  STDMETHODIMP SetClientSite(IOleClientSite* site) override;
  STDMETHODIMP InitNew() override;
  STDMETHODIMP Load(LPSTREAM stream) override;
  STDMETHODIMP Load(IPropertyBag* bag, IErrorLog* log) override;
  HWND CreateControlWindow(HWND parent, const RECT& position) override;
  HRESULT OnDrawAdvanced(com::DrawInfo& info) override;

  // IConnectionPointContainer
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** out) override;
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** out) override;

  // ISOActiveX
  STDMETHODIMP put_modified(VARIANT_BOOL bModified) override;
  STDMETHODIMP get_modified(VARIANT_BOOL* pbModified) override;
  STDMETHODIMP put_recordChange(VARIANT_BOOL bRecordChange) override;
  STDMETHODIMP put_showChange(VARIANT_BOOL bShowChange) override;
  STDMETHODIMP loadEx(BSTR sLoadUrl, BSTR sFilterName) override;
  STDMETHODIMP load(BSTR sLoadUrl) override;
  STDMETHODIMP saveEx(BSTR sSaveUrl, BSTR sFilterName) override;
  STDMETHODIMP save(BSTR sSaveUrl) override;
  STDMETHODIMP appendFormData(BSTR sName, BSTR sValue, BSTR sType) override;
  STDMETHODIMP clearFormData() override;
  STDMETHODIMP setNamingValue(BSTR sUrl, BSTR sValue) override;
  STDMETHODIMP getNamingValue(BSTR sUrl, BSTR* sValue) override;
  STDMETHODIMP setNamingProperty(BSTR sUrl, VARIANT aVariant) override;
  STDMETHODIMP getNamingProperty(BSTR sUrl, VARIANT* pRetVariant) override;
  STDMETHODIMP setAuthor(BSTR sAuthor) override;
  STDMETHODIMP setRunFlag(int iFlag) override;
  STDMETHODIMP setReadOnly(VARIANT_BOOL bReadOnly) override;
  STDMETHODIMP menuContol(VARIANT_BOOL bFlag) override;
  STDMETHODIMP getDoc(VARIANT* iDispatch) override;
  STDMETHODIMP getView(VARIANT* iDispatch) override;
  STDMETHODIMP createUnoService(BSTR sServiceName, VARIANT_BOOL bFlag, VARIANT* iDispatch) override;
  STDMETHODIMP splitTableCell(BSTR sTableName, BSTR sCellName, int iCount, VARIANT_BOOL bFlag) override;
  STDMETHODIMP insertPlugin(BSTR sUrl) override;
  STDMETHODIMP insertDoc(BSTR sDocUrl) override;
  STDMETHODIMP insertImage(BSTR sImageUrl) override;
  STDMETHODIMP setNoteFieldContent(BSTR sFieldUrl, BSTR sString) override;
  STDMETHODIMP getNoteFieldContent(BSTR sFieldUrl, BSTR* sString) override;
  STDMETHODIMP closeDoc() override;
  STDMETHODIMP insertStringInField(BSTR sFieldUrl, BSTR sString) override;
  STDMETHODIMP printSwDoc() override;
  STDMETHODIMP hideAllMenu() override;
  STDMETHODIMP showAllMenu() override;
  STDMETHODIMP setOAMenu(int intMenu) override;
  STDMETHODIMP PostSave(BSTR sHost, int aPort, BSTR sUrl, BSTR sName, VARIANT_BOOL bOn) override;
  STDMETHODIMP outImage(int nType, int nPageStt, int nPageEnd, int nScale, BSTR sPath) override;
  STDMETHODIMP insertBreak(BSTR sFieldUrl) override;
  STDMETHODIMP setFieldProp(BSTR sFieldName, BSTR sPropName, int sValue) override;
  STDMETHODIMP insertCachet(BSTR sUrl, BSTR sCachetAnchor, VARIANT_BOOL bPrint, int xPoint, int yPoint) override;
  STDMETHODIMP disableMenu() override;
  STDMETHODIMP enableMenu() override;
  STDMETHODIMP handMark(VARIANT_BOOL bHandMark, int iLineWidth, int iLineColor) override;
  STDMETHODIMP setSecurityLevel(int intLevel) override;
  STDMETHODIMP setSecurityFilter(BSTR sUrl, BSTR sFilter) override;
  STDMETHODIMP RGBColor(int rColor, int gColor, int bColor, int* rgb) override;
  STDMETHODIMP printControl(BSTR sUrl, VARIANT_BOOL bFlag) override;
  STDMETHODIMP removeControl(BSTR sUrl) override;
  STDMETHODIMP getPage(int* iPage) override;

  // Automation layer: office calls by name.
  HRESULT callMethodByName(IDispatch* object, const wchar_t* name, VARIANT* args, unsigned argCount,
                           VARIANT* result);
  HRESULT callMethodForObject(IDispatch* object, const wchar_t* name, VARIANT* args, unsigned argCount,
                              com::ComPtr<IDispatch>& out);
  HRESULT makeBridgeStruct(const wchar_t* typeName, com::ComPtr<IDispatch>& out);
  HRESULT makeUrlStruct(const wchar_t* text, com::ComPtr<IDispatch>& out);
  HRESULT putProperties(IDispatch* object, const wchar_t* const* names, VARIANT* values, unsigned count);
  HRESULT getProperties(IDispatch* object, const wchar_t* const* names, VARIANT* results, unsigned count);
  com::ComPtr<IDispatch> makeStringProperty(const wchar_t* name, const wchar_t* text);
  com::ComPtr<IDispatch> makeShortProperty(const wchar_t* name, std::int32_t value);
  com::ComPtr<IDispatch> makeBoolProperty(const wchar_t* name, bool flag);
  // A sequence of structs for the office: VT_ARRAY | VT_DISPATCH, lower bound 0.
  static com::Variant makeSequence(const std::vector<com::ComPtr<IDispatch>>& items);
  HRESULT dispatchUrl(const wchar_t* url);
  HRESULT fetchFrame(com::ComPtr<IDispatch>& out);
  HRESULT fetchController(com::ComPtr<IDispatch>& out);
  HRESULT fetchModel(com::ComPtr<IDispatch>& out);
  HRESULT fetchText(com::ComPtr<IDispatch>& out);
  HRESULT fetchTextCursor(com::ComPtr<IDispatch>& out);
  HRESULT fetchViewCursor(com::ComPtr<IDispatch>& out);
  // What the parameterless `method` of the object `fetchOwner` gives returns.
  using Fetch = HRESULT (SOActiveX::*)(com::ComPtr<IDispatch>&);
  HRESULT fetchFrom(Fetch fetchOwner, const wchar_t* method, com::ComPtr<IDispatch>& out);
  HRESULT refreshView();
  HRESULT sendOaFlag(std::int32_t value);
  // createInstance(service) on an office factory.
  HRESULT createInstanceOf(IDispatch* factory, const wchar_t* service, com::ComPtr<IDispatch>& out);
  // setPropertyValue(name, value) and getPropertyValue(name) on an office object.
  HRESULT setPropertyValue(IDispatch* object, const wchar_t* name, const VARIANT& value);
  HRESULT getPropertyValue(IDispatch* object, const wchar_t* name, com::Variant& out);
  // The whole text in the system's ANSI code page; empty for a null or empty text.
  static std::string toAnsi(const wchar_t* text);
  static std::string toAnsi(const std::wstring& text);

  // Life cycle.
  void firePostInitialize();
  void firePostSave();
  void firePostLoad();
  HRESULT loadUrlToFrame();
  HRESULT createFrame(HWND window, int width, int height);
  HRESULT cleanup();

  // Storing the document; PostSave follows a store that went well.
  HRESULT storeDocumentTo(const wchar_t* url, const wchar_t* filter);
  HRESULT storeDocumentAs(const wchar_t* url);
  // The value of "MacroExecutionMode" for the documents loadEx opens: the office's own macro
  // settings decide, unless this machine's settings of the control say otherwise.
  static std::int16_t macroExecutionMode();

  // Named fields, tables and graphic objects of the document.
  void rebuildFieldMap();
  HRESULT findTextField(const wchar_t* name, com::ComPtr<IDispatch>& field);
  HRESULT findTextTable(const wchar_t* name, com::ComPtr<IDispatch>& table);
  HRESULT findGraphicObject(const wchar_t* name, com::ComPtr<IDispatch>& object);
  // The control model of the form button `name`.
  HRESULT findFormControl(const wchar_t* name, com::ComPtr<IDispatch>& control);
  // Writes "@*Hide@" (flag 1), "@*Show@" (0) or nothing (VT_EMPTY, any other flag) into the
  // Author of both markers of region `name`.
  HRESULT setRegionVisibility(const wchar_t* name, std::int32_t flag);

  // The control's own transfers to and from servers, each reporting its outcome; an address
  // that must not reach a server (CR, LF or NUL in it, no port) fails with E_INVALIDARG
  // before anything is sent. A download that fails leaves no file.
  virtual HRESULT httpDownload(const std::wstring& address, const TransferFile& file);
  virtual HRESULT httpUpload(const std::wstring& address, const TransferFile& file);
  virtual HRESULT ftpDownload(const std::wstring& address, const TransferFile& file);
  virtual HRESULT ftpUpload(const std::wstring& address, const TransferFile& file);
  HRESULT download(Transport transport, BSTR address, const TransferFile& file);
  HRESULT upload(Transport transport, BSTR address, const TransferFile& file);

  // Members, in the order the rest of the control relies on.
  com::ComPtr<IUnknown> webBrowser;
  DWORD browserCookie = 0;
  com::ComPtr<IDispatch> serviceManager;
  com::ComPtr<IDispatch> officeFrame;
  com::ComPtr<IDispatch> officeWindow;
  com::ComPtr<IDispatch> desktop;
  com::ComPtr<IDispatch> typeDetection;
  com::ComPtr<IDispatch> frameLoaderFactory;
  BSTR documentUrl = nullptr;
  std::int32_t drawWidth = 0;
  std::int32_t drawHeight = 0;
  bool loadPending = false;
  bool readOnly = false;
  WNDCLASSA containerClass = {};
  HWND parentWindow = nullptr;
  HWND containerWindow = nullptr;
  bool loadFrame = true;
  PendingArguments pendingArguments;
  std::vector<FormField> formData;  // sent with every upload until clearFormData
  TransferLimits transferLimits;
  std::map<std::string, com::ComPtr<IDispatch>> fieldMap;

 private:
  IUnknown* Self() { return static_cast<IOleObject*>(this); }
  // The control's own scripting interface: methods that call others call them through it, as a
  // page's script would.
  ISOActiveX* Script() { return this; }
  void fire(DISPID id) { events_.Fire(id); }
  // The browser's events, for advising or cancelling the advise.
  void browserEvents(com::ComPtr<IConnectionPoint>& point);
  // storeToURL or storeAsURL with the filter; PostSave when it went well.
  HRESULT storeDocument(const wchar_t* method, const wchar_t* url, const wchar_t* filter);
  // getByName(name) on one of the model's containers (getGraphicObjects ...).
  HRESULT findNamed(IDispatch* model, const wchar_t* container, const wchar_t* name, com::ComPtr<IDispatch>& out);

  com::ConnectionPoint<16> events_{this, DIID__ISOActiveXEvents};
};
