#include "help_id_table.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

// Whether anything (a file, or a folder of that name) is at `path`. Only "nothing there" may
// lead to creating the file: a map that merely cannot be opened must not be replaced.
bool SomethingAt(const char* path) {
#ifdef _WIN32
  if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return true;
  const DWORD error = GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
#else
  struct stat st;
  return stat(CFile::SystemPath(path), &st) == 0;
#endif
}

}  // namespace

bool CHelpIdTable::CheckMapFile(const char* path) {
  m_path = path;
  if (SomethingAt(m_path)) return true;

  // Open-or-create, never truncate: a map written by someone else in the meantime survives.
  CFile file;
  if (file.Open(m_path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::typeBinary)) {
    file.Abort();
  }
  CString message;
  message.Format("No such file [%s]!\n System will create it!", m_path.GetString());
  AfxMessageBox(message, MB_OK);
  return false;
}

bool CHelpIdTable::LoadMap() {
  if (m_path.IsEmpty()) return false;
  CFile file;
  if (!file.Open(m_path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return false;
  try {
    CArchive archive(&file, CArchive::load, 4096);
    m_map.Serialize(archive);
    archive.Close();
    file.Close();
  } catch (CException* e) {
    e->Delete();
    file.Abort();
    return false;
  }
  return true;
}
