// The naming methods: the text of table cells, of single fields and of regions, and any
// property of a field, reached by naming addresses (naming_address.h); a paragraph break after
// a region; a region marked hidden or shown with a character property set over it.
#include <algorithm>

#include "naming_address.h"
#include "so_activex.h"

using com::Bstr;
using com::ComPtr;
using com::Variant;

namespace {

NamingAddress Read(BSTR address) { return ReadNamingAddress(address, SysStringLen(address)); }

// A call whose answer nobody reads, its arguments in the method's order.
HRESULT CallInOrder(SOActiveX& control, IDispatch* object, const wchar_t* name, std::vector<Variant> args = {}) {
  std::reverse(args.begin(), args.end());
  Variant ignored;
  return control.callMethodByName(object, name, args.data(), static_cast<unsigned>(args.size()), &ignored);
}

HRESULT CallForObject(SOActiveX& control, IDispatch* object, const wchar_t* name, ComPtr<IDispatch>& out) {
  return control.callMethodForObject(object, name, nullptr, 0, out);
}

// The cell `cell` of the table `table`: none (and no failure) when the table has no such cell.
HRESULT FindCell(SOActiveX& control, const std::wstring& table, const std::wstring& cell, ComPtr<IDispatch>& out) {
  ComPtr<IDispatch> found;
  HRESULT hr = control.findTextTable(table.c_str(), found);
  if (FAILED(hr)) return hr;
  Variant name = Variant::string(cell.c_str());
  return control.callMethodForObject(found.get(), L"getCellByName", &name, 1, out);
}

// The anchor of the field keyed `name`; a call on the missing field fails when there is none.
HRESULT FieldAnchor(SOActiveX& control, const std::wstring& name, ComPtr<IDispatch>& anchor) {
  ComPtr<IDispatch> field;
  control.findTextField(name.c_str(), field);
  return CallForObject(control, field.get(), L"getAnchor", anchor);
}

// A cursor over the text of region `name`: set at its start marker, stretched to its end marker.
HRESULT RegionCursor(SOActiveX& control, const std::wstring& name, ComPtr<IDispatch>& cursor) {
  ComPtr<IDispatch> model, text, start, end, startAnchor, endAnchor;
  HRESULT hr = control.fetchModel(model);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = CallForObject(control, model.get(), L"getText", text))) return hr;
  if (FAILED(hr = CallForObject(control, text.get(), L"createTextCursor", cursor))) return hr;
  control.findTextField((name + kRegionStart).c_str(), start);
  control.findTextField((name + kRegionEnd).c_str(), end);
  if (FAILED(hr = CallForObject(control, start.get(), L"getAnchor", startAnchor))) return hr;
  if (FAILED(hr = CallForObject(control, end.get(), L"getAnchor", endAnchor))) return hr;
  hr = CallInOrder(control, cursor.get(), L"gotoRange", {Variant::dispatch(startAnchor.get()), Variant::i4(0)});
  if (FAILED(hr)) return hr;
  return CallInOrder(control, cursor.get(), L"gotoRange", {Variant::dispatch(endAnchor.get()), Variant::i4(1)});
}

// getString on `object`, handed to the page as a new string (a null one for no text).
HRESULT ReadString(SOActiveX& control, IDispatch* object, BSTR* out) {
  Variant text;
  HRESULT hr = control.callMethodByName(object, L"getString", nullptr, 0, &text);
  if (FAILED(hr)) return hr;
  if (text.vt != VT_BSTR && text.vt != VT_EMPTY && text.vt != VT_NULL) VariantChangeType(&text, &text, 0, VT_BSTR);
  if (text.vt == VT_BSTR) {
    *out = text.bstrVal;
    text.vt = VT_EMPTY;  // the page's now
  }
  return S_OK;
}

}  // namespace

STDMETHODIMP SOActiveX::setNamingValue(BSTR sUrl, BSTR sValue) {
  const NamingAddress address = Read(sUrl);
  const Variant value = Variant::string(sValue);
  ComPtr<IDispatch> target;
  if (address.kind == NamingAddress::Kind::kTables) {
    HRESULT hr = FindCell(*this, address.name, address.member, target);
    if (FAILED(hr)) return hr;
    return CallInOrder(*this, target.get(), L"setString", {value});
  }
  if (address.kind != NamingAddress::Kind::kFields) return S_OK;
  if (address.member == L"PlaceHolder") {
    HRESULT hr = FieldAnchor(*this, address.name, target);
    if (FAILED(hr)) return hr;
    return CallInOrder(*this, target.get(), L"setString", {value});
  }
  if (address.member == L"Hint") {
    // The field's own text: its Content.
    findTextField(address.name.c_str(), target);
    HRESULT hr = setPropertyValue(target.get(), L"Content", value);
    if (FAILED(hr)) return hr;
    return refreshView();
  }
  if (address.member == L"Content") {
    HRESULT hr = RegionCursor(*this, address.name, target);
    if (FAILED(hr)) return hr;
    return CallInOrder(*this, target.get(), L"setString", {value});
  }
  return S_OK;  // no member the control knows
}

STDMETHODIMP SOActiveX::getNamingValue(BSTR sUrl, BSTR* sValue) {
  if (!sValue) return E_POINTER;
  *sValue = nullptr;
  const NamingAddress address = Read(sUrl);
  ComPtr<IDispatch> source;
  HRESULT hr = S_OK;
  if (address.kind == NamingAddress::Kind::kTables) {
    hr = FindCell(*this, address.name, address.member, source);
  } else if (address.kind != NamingAddress::Kind::kFields) {
    return S_OK;
  } else if (address.member == L"PlaceHolder" || address.member == L"Hint") {
    hr = FieldAnchor(*this, address.name, source);
  } else if (address.member == L"Content") {
    hr = RegionCursor(*this, address.name, source);
  } else {
    return S_OK;
  }
  if (FAILED(hr)) return hr;
  return ReadString(*this, source.get(), sValue);
}

STDMETHODIMP SOActiveX::setNamingProperty(BSTR sUrl, VARIANT aVariant) {
  const NamingAddress address = Read(sUrl);
  if (address.kind != NamingAddress::Kind::kFields) return S_OK;
  ComPtr<IDispatch> field;
  findTextField(address.name.c_str(), field);
  HRESULT hr = setPropertyValue(field.get(), address.member.c_str(), aVariant);
  if (FAILED(hr)) return hr;
  return refreshView();
}

STDMETHODIMP SOActiveX::getNamingProperty(BSTR sUrl, VARIANT* pRetVariant) {
  if (!pRetVariant) return E_POINTER;
  VariantClear(pRetVariant);
  const NamingAddress address = Read(sUrl);
  if (address.kind != NamingAddress::Kind::kFields) return S_OK;
  ComPtr<IDispatch> field;
  findTextField(address.name.c_str(), field);
  Variant value;
  HRESULT hr = getPropertyValue(field.get(), address.member.c_str(), value);
  if (FAILED(hr)) return hr;
  return VariantCopy(pRetVariant, &value);
}

// ---- regions and single fields by their names

STDMETHODIMP SOActiveX::setNoteFieldContent(BSTR sFieldUrl, BSTR sString) {
  Bstr address(L"FIELDS[" + BstrText(sFieldUrl) + L"].Content");
  HRESULT hr = Script()->setNamingValue(address.get(), sString);
  return FAILED(hr) ? hr : S_OK;
}

STDMETHODIMP SOActiveX::getNoteFieldContent(BSTR sFieldUrl, BSTR* sString) {
  Bstr address(L"FIELDS[" + BstrText(sFieldUrl) + L"].Content");
  HRESULT hr = Script()->getNamingValue(address.get(), sString);
  return FAILED(hr) ? hr : S_OK;
}

STDMETHODIMP SOActiveX::insertStringInField(BSTR sFieldUrl, BSTR sString) {
  Bstr address(L"FIELDS[" + BstrText(sFieldUrl) + L"].PlaceHolder");
  HRESULT hr = Script()->setNamingValue(address.get(), sString);
  return FAILED(hr) ? hr : S_OK;
}

STDMETHODIMP SOActiveX::insertBreak(BSTR sFieldUrl) {
  ComPtr<IDispatch> text, cursor;
  fetchText(text);
  HRESULT hr = CallForObject(*this, text.get(), L"createTextCursor", cursor);
  if (FAILED(hr)) return hr;
  if (!sFieldUrl) return S_OK;
  ComPtr<IDispatch> end, anchor;
  findTextField((BstrText(sFieldUrl) + kRegionEnd).c_str(), end);
  if (!end) return S_OK;  // no such region: nothing to break
  if (FAILED(hr = CallForObject(*this, end.get(), L"getAnchor", anchor))) return hr;
  hr = CallInOrder(*this, cursor.get(), L"gotoRange", {Variant::dispatch(anchor.get()), Variant::i4(0)});
  if (FAILED(hr)) return hr;
  // Control character 0, the paragraph break, without absorbing the range.
  return CallInOrder(*this, text.get(), L"insertControlCharacter",
                     {Variant::dispatch(cursor.get()), Variant::i4(0), Variant::i4(0)});
}

HRESULT SOActiveX::setRegionVisibility(const wchar_t* name, std::int32_t flag) {
  const std::wstring region = name ? name : L"";
  ComPtr<IDispatch> start, end;
  findTextField((region + kRegionStart).c_str(), start);
  findTextField((region + kRegionEnd).c_str(), end);
  const Variant mark = flag == 1 ? Variant::string(L"@*Hide@") : flag == 0 ? Variant::string(L"@*Show@") : Variant();
  HRESULT hr = setPropertyValue(start.get(), L"Author", mark);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = setPropertyValue(end.get(), L"Author", mark))) return hr;
  return refreshView();
}

STDMETHODIMP SOActiveX::setFieldProp(BSTR sFieldName, BSTR sPropName, int sValue) {
  const std::wstring region = BstrText(sFieldName);
  // Whether the marks could be written changes nothing below.
  setRegionVisibility(region.c_str(), sValue);
  ComPtr<IDispatch> start, end;
  findTextField((region + kRegionStart).c_str(), start);
  findTextField((region + kRegionEnd).c_str(), end);
  if (!start || !end) return S_OK;  // no such region: nothing to set

  ComPtr<IDispatch> startAnchor, endAnchor, text, cursor;
  HRESULT hr = CallForObject(*this, start.get(), L"getAnchor", startAnchor);
  if (SUCCEEDED(hr)) hr = CallForObject(*this, end.get(), L"getAnchor", endAnchor);
  if (SUCCEEDED(hr)) hr = CallForObject(*this, startAnchor.get(), L"getText", text);
  if (SUCCEEDED(hr)) hr = CallForObject(*this, text.get(), L"createTextCursor", cursor);
  if (FAILED(hr)) return hr;
  // From just past the end marker back over the start marker: the region with both markers.
  const struct {
    const wchar_t* method;
    std::vector<Variant> args;
  } walk[] = {
      {L"gotoRange", {Variant::dispatch(endAnchor.get()), Variant::i4(0)}},
      {L"goRight", {Variant::i4(1), Variant::i4(0)}},
      {L"gotoRange", {Variant::dispatch(startAnchor.get()), Variant::i4(1)}},
      {L"goLeft", {Variant::i4(1), Variant::i4(1)}},
  };
  for (const auto& step : walk)
    if (FAILED(hr = CallInOrder(*this, cursor.get(), step.method, step.args))) return hr;
  return setPropertyValue(cursor.get(), sPropName, Variant::i4(sValue));
}
