// Finding the document's parts by name: text fields through the field map (keyed by the texts
// of their Content, PlaceHolder, Hint and Name), tables, graphic objects and form buttons.
#include "so_activex.h"

#include <cstdio>

using com::ComPtr;
using com::Variant;

const wchar_t kRegionStart[] = L"__@*Start@";
const wchar_t kRegionEnd[] = L"__@*End@";

namespace {

const wchar_t* const kKeyProperties[] = {L"Content", L"PlaceHolder", L"Hint", L"Name"};

}  // namespace

void SOActiveX::rebuildFieldMap() {
  fieldMap.clear();
  ComPtr<IDispatch> model, fields, enumeration;
  if (FAILED(fetchModel(model))) return;
  if (FAILED(callMethodForObject(model.get(), L"getTextFields", nullptr, 0, fields))) return;
  if (FAILED(callMethodForObject(fields.get(), L"createEnumeration", nullptr, 0, enumeration))) return;
  for (;;) {
    Variant more;
    if (FAILED(callMethodByName(enumeration.get(), L"hasMoreElements", nullptr, 0, &more)) || !IsTrue(more)) return;
    ComPtr<IDispatch> field, info;
    if (FAILED(callMethodForObject(enumeration.get(), L"nextElement", nullptr, 0, field))) return;
    callMethodForObject(field.get(), L"getPropertySetInfo", nullptr, 0, info);
    // Later keys replace earlier ones: the field met last holds a key.
    for (const wchar_t* property : kKeyProperties) {
      Variant name = Variant::string(property), has, value;
      if (FAILED(callMethodByName(info.get(), L"hasPropertybyName", &name, 1, &has)) || !IsTrue(has)) continue;
      if (FAILED(getPropertyValue(field.get(), property, value))) continue;
      // Only texts are names; a number or an object in one of these properties names nothing.
      if (value.vt != VT_BSTR || !value.bstrVal) continue;
      fieldMap[toAnsi(value.bstrVal)] = field;
    }
  }
}

HRESULT SOActiveX::findTextField(const wchar_t* name, ComPtr<IDispatch>& field) {
  field.reset();
  const std::string key = toAnsi(name);
  auto at = fieldMap.find(key);
  if (at == fieldMap.end()) {
    // Fields come and go without the map knowing: one walk over the document on a miss.
    rebuildFieldMap();
    at = fieldMap.find(key);
  }
  if (at != fieldMap.end()) {
    field = at->second;
    return S_OK;
  }
  if (FILE* trace = std::fopen("c:\\createInstance.txt", "ab")) {
    std::fputs("not Field is pisField", trace);
    std::fclose(trace);
  }
  return S_OK;
}

HRESULT SOActiveX::findNamed(IDispatch* model, const wchar_t* container, const wchar_t* name, ComPtr<IDispatch>& out) {
  ComPtr<IDispatch> named;
  HRESULT hr = callMethodForObject(model, container, nullptr, 0, named);
  if (FAILED(hr)) return hr;
  Variant arg = Variant::string(name);
  return callMethodForObject(named.get(), L"getByName", &arg, 1, out);
}

HRESULT SOActiveX::findTextTable(const wchar_t* name, ComPtr<IDispatch>& table) {
  ComPtr<IDispatch> model;
  HRESULT hr = fetchModel(model);
  if (FAILED(hr)) return hr;
  return findNamed(model.get(), L"getTextTables", name, table);
}

HRESULT SOActiveX::findGraphicObject(const wchar_t* name, ComPtr<IDispatch>& object) {
  ComPtr<IDispatch> model;
  HRESULT hr = fetchModel(model);
  if (FAILED(hr)) return hr;
  return findNamed(model.get(), L"getGraphicObjects", name, object);
}

HRESULT SOActiveX::findFormControl(const wchar_t* name, ComPtr<IDispatch>& control) {
  // Form controls live in the form "Standard" of the document's draw page.
  ComPtr<IDispatch> model, page, form;
  HRESULT hr = fetchModel(model);
  if (FAILED(hr)) return hr;
  hr = callMethodForObject(model.get(), L"getDrawPage", nullptr, 0, page);
  if (FAILED(hr)) return hr;
  hr = findNamed(page.get(), L"getForms", L"Standard", form);
  if (FAILED(hr)) return hr;
  Variant arg = Variant::string(name);
  return callMethodForObject(form.get(), L"getByName", &arg, 1, control);
}
