#include "com/object.h"

namespace com {

HRESULT QueryFromTable(void* self, const InterfaceEntry* table, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!table || !table->iid) return E_NOINTERFACE;
  const InterfaceEntry* hit = IsEqualIID(iid, IID_IUnknown) ? table : nullptr;
  for (const InterfaceEntry* e = table; !hit && e->iid; ++e) {
    if (IsEqualIID(*e->iid, iid)) hit = e;
  }
  if (!hit) return E_NOINTERFACE;
  auto* unknown = reinterpret_cast<IUnknown*>(static_cast<char*>(self) + hit->offset);
  unknown->AddRef();
  *out = unknown;
  return S_OK;
}

}  // namespace com
