// The table from help ids to pages of the compiled help, read from the help folder's map file
// "tbHelpId.map": one string-to-string map in the class library's archive form, keyed by the
// id in decimal. The file is read anew for every request; nothing is kept between requests.
#pragma once

#include "mfc/core.h"

class CHelpIdTable {
 public:
  CHelpIdTable() = default;
  CHelpIdTable(const CHelpIdTable&) = delete;
  CHelpIdTable& operator=(const CHelpIdTable&) = delete;

  // Remembers `path`. A missing map file is created empty and the user is told so; that, like
  // any other reason the file is not there, returns false. An existing file returns true.
  bool CheckMapFile(const char* path);
  // Reads the remembered file. False when there is none, it cannot be opened or it is not a
  // whole map (empty, cut short, or with counts and lengths its size cannot hold); the table
  // then keeps what it had.
  bool LoadMap();

  bool Lookup(const char* key, CString& value) const { return m_map.Lookup(key, value) != 0; }
  void SetAt(const char* key, const char* value) { m_map.SetAt(key, value); }
  int GetCount() const { return m_map.GetCount(); }
  const CString& GetPath() const { return m_path; }

 private:
  CMapStringToString m_map;
  CString m_path;
};
