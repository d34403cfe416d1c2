// SOComWindowPeer: what the control hands the office as the parent of the office window.
// Through it the office's automation bridge learns which native window to live in.
#pragma once

#include <windows.h>

#include "com/dispatch.h"
#include "com/holders.h"
#include "com/object.h"
#include "docembed.h"

class SOComWindowPeer : public com::DualDispatch<ISOComWindowPeer>, public ISupportErrorInfo, public com::ObjectRoot {
 public:
  static const com::InterfaceEntry* interfaces();
  // The only way a peer comes to be: the control makes one for its container window.
  static HRESULT Create(HWND window, com::ComPtr<IDispatch>& out);

  void setWindowHandle(HWND window);

  STDMETHODIMP getWindowHandle(SAFEARRAY* procId, short s, LONG* ret) override;
  STDMETHODIMP getToolkit(IDispatch** retVal) override;
  STDMETHODIMP setPointer(IDispatch* xPointer) override;
  STDMETHODIMP setBackground(int nColor) override;
  STDMETHODIMP invalidate(short flags) override;
  STDMETHODIMP invalidateRect(IDispatch* aRect, short nFlags) override;
  STDMETHODIMP dispose() override;
  STDMETHODIMP addEventListener(IDispatch* xListener) override;
  STDMETHODIMP removeEventListener(IDispatch* xListener) override;
  STDMETHODIMP get_Bridge_implementedInterfaces(SAFEARRAY** pVal) override;

  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override;

 private:
  // Window handles fit in 32 bits, also on 64-bit Windows; the bridge passes them as such.
  LONG windowHandle_ = 0;
};
