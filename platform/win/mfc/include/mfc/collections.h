// The collections of the class library that the suite uses: CStringArray, CObArray, CMap and
// CMapStringToString. Serialize() stores a count and the elements; loading reads into a
// fresh collection and takes it over only when the whole of it was read, so a damaged file
// leaves the old contents as they were.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mfc/archive.h"

template <>
struct std::hash<CString> {
  size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};

class CStringArray : public CObject {
  DECLARE_DYNAMIC(CStringArray)
 public:
  int GetSize() const { return static_cast<int>(m_items.size()); }
  int GetCount() const { return GetSize(); }
  bool IsEmpty() const { return m_items.empty(); }
  int GetUpperBound() const { return GetSize() - 1; }
  const CString& GetAt(int i) const { return m_items.at(static_cast<size_t>(i)); }
  void SetAt(int i, const CString& s) { m_items.at(static_cast<size_t>(i)) = s; }
  const CString& operator[](int i) const { return GetAt(i); }
  CString& operator[](int i) { return m_items.at(static_cast<size_t>(i)); }
  int Add(const CString& s) { m_items.push_back(s); return GetSize() - 1; }
  void InsertAt(int i, const CString& s) { m_items.insert(m_items.begin() + i, s); }
  void RemoveAt(int i) { m_items.erase(m_items.begin() + i); }
  void RemoveAll() { m_items.clear(); }
  void Serialize(CArchive& ar) override;

 private:
  std::vector<CString> m_items;
};

// Holds pointers; as in the family, deleting the objects is the owner's job.
class CObArray : public CObject {
  DECLARE_DYNAMIC(CObArray)
 public:
  int GetSize() const { return static_cast<int>(m_items.size()); }
  int GetCount() const { return GetSize(); }
  CObject* GetAt(int i) const { return m_items.at(static_cast<size_t>(i)); }
  CObject* operator[](int i) const { return GetAt(i); }
  int Add(CObject* p) { m_items.push_back(p); return GetSize() - 1; }
  void RemoveAt(int i) { m_items.erase(m_items.begin() + i); }
  void RemoveAll() { m_items.clear(); }

 private:
  std::vector<CObject*> m_items;
};

// Element (de)serialisation for the map's keys and values: strings as archive strings,
// 32-bit values as four raw bytes.
inline void SerializeElement(CArchive& ar, CString& v) {
  if (ar.IsStoring()) ar << v;
  else ar >> v;
}
inline void SerializeElement(CArchive& ar, DWORD& v) {
  if (ar.IsStoring()) ar << v;
  else ar >> v;
}
// The fewest bytes an element takes in an archive, so that a count can be checked against
// the rest of the file before anything is read for it.
inline ULONGLONG MinElementBytes(const CString*) { return 1; }
inline ULONGLONG MinElementBytes(const DWORD*) { return 4; }

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 public:
  bool Lookup(ARG_KEY key, VALUE& value) const {
    auto it = m_map.find(KEY(key));
    if (it == m_map.end()) return false;
    value = it->second;
    return true;
  }
  void SetAt(ARG_KEY key, ARG_VALUE value) { m_map[KEY(key)] = value; }
  VALUE& operator[](ARG_KEY key) { return m_map[KEY(key)]; }
  bool RemoveKey(ARG_KEY key) { return m_map.erase(KEY(key)) != 0; }
  void RemoveAll() { m_map.clear(); }
  int GetCount() const { return static_cast<int>(m_map.size()); }
  int GetSize() const { return GetCount(); }
  bool IsEmpty() const { return m_map.empty(); }
  // Every pair, in no particular order.
  void ForEach(const std::function<void(const KEY&, const VALUE&)>& f) const {
    for (const auto& [k, v] : m_map) f(k, v);
  }
  void Swap(CMap& other) { m_map.swap(other.m_map); }

  // Pairs in archive order; a key that comes twice keeps its last value.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar.WriteCount(static_cast<DWORD>(m_map.size()));
      for (auto& [k, v] : m_map) {
        KEY key = k;
        SerializeElement(ar, key);
        SerializeElement(ar, v);
      }
      return;
    }
    const DWORD n = ar.ReadCount();
    ar.RequireBytes(static_cast<ULONGLONG>(n) * (MinElementBytes(static_cast<KEY*>(nullptr)) +
                                                 MinElementBytes(static_cast<VALUE*>(nullptr))));
    std::unordered_map<KEY, VALUE> loaded;
    for (DWORD i = 0; i < n; ++i) {
      KEY key;
      VALUE value;
      SerializeElement(ar, key);
      SerializeElement(ar, value);
      loaded[key] = value;
    }
    m_map.swap(loaded);
  }

 private:
  std::unordered_map<KEY, VALUE> m_map;
};

class CMapStringToString : public CMap<CString, const char*, CString, const char*> {};
