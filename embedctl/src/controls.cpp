// Seals placed on the document's pictures, marker fields and form buttons removed, the page
// count, and colours packed for the hand-drawn marks.
#include "so_activex.h"

using com::ComPtr;
using com::Variant;

namespace {

// A position or size as the office reports it, in all its 32 bits.
HRESULT Number(const VARIANT& value, LONG& out) {
  Variant n;
  HRESULT hr = VariantChangeType(&n, const_cast<VARIANT*>(&value), 0, VT_I4);
  if (FAILED(hr)) return hr;
  out = n.lVal;
  return S_OK;
}

}  // namespace

STDMETHODIMP SOActiveX::insertCachet(BSTR sUrl, BSTR sCachetAnchor, VARIANT_BOOL bPrint, int, int) {
  if (!sCachetAnchor || !*sCachetAnchor) return Script()->insertImage(sUrl);
  // The seal goes onto the named picture: centred across it, its lower edge on the picture's.
  ComPtr<IDispatch> model, anchor, range, text;
  HRESULT hr = fetchModel(model);
  if (FAILED(hr)) return hr;
  hr = findNamed(model.get(), L"getGraphicObjects", sCachetAnchor, anchor);
  if (FAILED(hr)) return hr;
  hr = callMethodForObject(anchor.get(), L"getAnchor", nullptr, 0, range);
  if (FAILED(hr)) return hr;
  hr = callMethodForObject(range.get(), L"getText", nullptr, 0, text);
  if (FAILED(hr)) return hr;
  hr = setPropertyValue(anchor.get(), L"AnchorType", Variant::i4(2));
  if (FAILED(hr)) return hr;
  LONG left = 0, top = 0;
  Variant value;
  hr = getPropertyValue(anchor.get(), L"HoriOrientPosition", value);
  if (SUCCEEDED(hr)) hr = Number(value, left);
  if (SUCCEEDED(hr)) hr = getPropertyValue(anchor.get(), L"VertOrientPosition", value);
  if (SUCCEEDED(hr)) hr = Number(value, top);
  if (FAILED(hr)) return hr;

  ComPtr<IDispatch> seal;
  hr = createInstanceOf(model.get(), L"dez.ada.vivu.text.GraphicObject", seal);
  if (FAILED(hr)) return hr;
  const struct {
    const wchar_t* name;
    Variant value;
  } settings[] = {{L"GraphicURL", Variant::string(sUrl)}, {L"TextWrap", Variant::i4(1)},
                  {L"AnchorType", Variant::i4(2)},        {L"HoriOrient", Variant::i4(0)},
                  {L"VertOrient", Variant::i4(0)},        {L"Print", Variant::boolean(bPrint != 0)}};
  for (const auto& s : settings) {
    hr = setPropertyValue(seal.get(), s.name, s.value);
    if (FAILED(hr)) return hr;
  }
  {
    Variant args[3] = {Variant::i4(0), Variant::dispatch(seal.get()), Variant::dispatch(range.get())};
    Variant ignored;
    hr = callMethodByName(text.get(), L"insertTextContent", args, 3, &ignored);
    if (FAILED(hr)) return hr;
  }

  const wchar_t* extent[] = {L"Width", L"Height"};
  Variant sealSize[2], anchorSize[2];
  ComPtr<IDispatch> size;
  hr = callMethodForObject(seal.get(), L"getSize", nullptr, 0, size);
  if (SUCCEEDED(hr)) hr = getProperties(size.get(), extent, sealSize, 2);
  if (FAILED(hr)) return hr;
  size.reset();
  hr = callMethodForObject(anchor.get(), L"getSize", nullptr, 0, size);
  if (SUCCEEDED(hr)) hr = getProperties(size.get(), extent, anchorSize, 2);
  if (FAILED(hr)) return hr;
  LONG sealWidth = 0, sealHeight = 0, anchorWidth = 0, anchorHeight = 0;
  if (FAILED(hr = Number(sealSize[0], sealWidth)) || FAILED(hr = Number(sealSize[1], sealHeight)) ||
      FAILED(hr = Number(anchorSize[0], anchorWidth)) || FAILED(hr = Number(anchorSize[1], anchorHeight)))
    return hr;

  hr = setPropertyValue(seal.get(), L"HoriOrientPosition", Variant::i4(left + anchorWidth / 2 - sealWidth / 2));
  if (FAILED(hr)) return hr;
  return setPropertyValue(seal.get(), L"VertOrientPosition", Variant::i4(top + anchorHeight - sealHeight));
}

STDMETHODIMP SOActiveX::removeControl(BSTR sUrl) {
  const ControlAddress control(sUrl);
  Variant ignored;
  if (control.kind == L"NOTEFIELD" && control.name == L"*") {
    // Every field that has a text of its own; the map learns of it at its next rebuild.
    ComPtr<IDispatch> model, fields, enumeration;
    fetchModel(model);
    HRESULT hr = callMethodForObject(model.get(), L"getTextFields", nullptr, 0, fields);
    if (FAILED(hr)) return hr;
    hr = callMethodForObject(fields.get(), L"createEnumeration", nullptr, 0, enumeration);
    if (FAILED(hr)) return hr;
    for (;;) {
      Variant more;
      hr = callMethodByName(enumeration.get(), L"hasMoreElements", nullptr, 0, &more);
      if (FAILED(hr)) return hr;
      if (!IsTrue(more)) return S_OK;
      ComPtr<IDispatch> field, info;
      hr = callMethodForObject(enumeration.get(), L"nextElement", nullptr, 0, field);
      if (FAILED(hr)) return hr;
      // A field whose properties cannot be asked about is kept.
      Variant content = Variant::string(L"Content"), has;
      if (FAILED(callMethodForObject(field.get(), L"getPropertySetInfo", nullptr, 0, info)) ||
          FAILED(callMethodByName(info.get(), L"hasPropertybyName", &content, 1, &has)) || !IsTrue(has))
        continue;
      hr = callMethodByName(field.get(), L"dispose", nullptr, 0, ignored.put());
      if (FAILED(hr)) return hr;
    }
  }
  if (control.kind == L"NOTEFIELD") {
    // The region's two markers go; the text between them stays.
    for (const wchar_t* marker : {kRegionStart, kRegionEnd}) {
      ComPtr<IDispatch> field;
      findTextField((control.name + marker).c_str(), field);
      HRESULT hr = callMethodByName(field.get(), L"dispose", nullptr, 0, ignored.put());
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  }
  if (control.kind == L"BUTTON") {
    ComPtr<IDispatch> button;
    HRESULT hr = findFormControl(control.name.c_str(), button);
    if (FAILED(hr)) return hr;
    return callMethodByName(button.get(), L"dispose", nullptr, 0, ignored.put());
  }
  return S_OK;  // a kind the control does not know: nothing to do
}

STDMETHODIMP SOActiveX::getPage(int* iPage) {
  if (!iPage) return E_POINTER;
  ComPtr<IDispatch> model;
  HRESULT hr = fetchModel(model);
  if (FAILED(hr)) return hr;
  Variant args[2] = {makeSequence({}), Variant::dispatch(model.get())};  // last argument first
  Variant pages;
  hr = callMethodByName(model.get(), L"getRendererCount", args, 2, &pages);
  if (FAILED(hr)) return hr;
  LONG count = 0;
  hr = Number(pages, count);
  if (FAILED(hr)) return hr;
  *iPage = count;
  return S_OK;
}

STDMETHODIMP SOActiveX::RGBColor(int rColor, int gColor, int bColor, int* rgb) {
  if (!rgb) return E_POINTER;
  *rgb = (bColor & 0xFF) * 65536 + (gColor & 0xFF) * 256 + (rColor & 0xFF);
  return S_OK;
}
