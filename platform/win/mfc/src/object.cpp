/*
 * Provides run-time class information and the exception classes built on it. Each CRuntimeClass
 * points to its base, so a type test is a walk up that chain. The throw helpers allocate
 * exceptions with new and throw the pointer; whoever catches one must dispose of it, as
 * AfxReportException does through Delete.
 */
#include "mfc/object.h"

#include <cstring>

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  // Starts at the class itself, so a class counts as derived from itself. A null base matches
  // nothing.
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
    if (c == base) return true;
  }
  return false;
}

// The root of the chain: its null base pointer ends the walk in IsDerivedFrom.
const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFFu, nullptr, nullptr};
const CRuntimeClass* CObject::GetRuntimeClass() const { return &CObject::classCObject; }

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

BOOL CException::GetErrorMessage(char* buffer, UINT size) const {
  if (!buffer || size == 0) return FALSE;
  const CString text = GetMessage();
  std::strncpy(buffer, text, size - 1);
  // strncpy writes no terminator when the text fills the space. With a size of 5, "The disk is
  // full." becomes "The " and a zero.
  buffer[size - 1] = '\0';
  return TRUE;
}

CString CFileException::GetMessage() const {
  // Stands for causes that the switch does not name.
  const char* what = "A file error occurred";
  switch (m_cause) {
    case fileNotFound: what = "The file was not found"; break;
    case badPath: what = "The path is invalid"; break;
    case accessDenied: what = "Access to the file was denied"; break;
    case sharingViolation: what = "The file is in use"; break;
    case badSeek: what = "A position outside the file was sought"; break;
    case hardIO: what = "The file could not be read or written"; break;
    case diskFull: what = "The disk is full"; break;
    case endOfFile: what = "The end of the file was reached unexpectedly"; break;
    default: break;
  }
  CString text(what);
  // diskFull with the name "a.doc" reads "The disk is full: a.doc."; without a name the colon is
  // left out too.
  if (!m_strFileName.IsEmpty()) text += CString(": ") + m_strFileName;
  return text + ".";
}

CString CArchiveException::GetMessage() const {
  const char* what = "The file could not be read";
  switch (m_cause) {
    case endOfFile: what = "The file ended unexpectedly; it is damaged or incomplete"; break;
    case badIndex: what = "The file is damaged"; break;
    case badClass: what = "The file holds an unknown kind of object"; break;
    case badSchema: what = "The file is of an unsupported version"; break;
    case readOnly: what = "The file was opened for reading only"; break;
    case writeOnly: what = "The file was opened for writing only"; break;
    default: break;
  }
  CString text(what);
  if (!m_strFileName.IsEmpty()) text += CString(": ") + m_strFileName;
  return text + ".";
}

void AfxThrowFileException(int cause, long osError, const char* fileName) {
  throw new CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, const char* fileName) { throw new CArchiveException(cause, fileName); }

void AfxThrowMemoryException() { throw new CMemoryException; }
