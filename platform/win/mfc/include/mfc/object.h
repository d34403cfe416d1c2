// CObject with run-time class information, and the exceptions of the class library. As in
// the family this stands in for, exceptions are thrown as pointers to heap objects and the
// catcher calls Delete().
#pragma once

#include "mfc/cstring.h"

// Gives classes a run-time identity: a static record per class, linked to its base's record, that
// a virtual call fetches from an object. The DECLARE macros go in the class body and the matching
// IMPLEMENT macro in one source file, where it defines the record and, for creatable classes, a
// factory. The exception classes build on this, so a catcher holding a base pointer can test the
// kind with IsKindOf before it frees the object.
class CArchive;
class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  // Null for a class set up with IMPLEMENT_DYNAMIC, which stores no factory; otherwise a new heap
  // object that the caller owns.
  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
 public:
  // A class without a DECLARE macro reports its nearest base that has one: a CButton answers with
  // CWnd's record.
  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;
  virtual void Serialize(CArchive&) {}
  bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
  static const CRuntimeClass classCObject;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

// Pastes the name into the member's name, so it takes a plain class name, without a namespace or
// outer class.
#define RUNTIME_CLASS(name) (&name::class##name)

// Leaves the access at public, so members that follow need their own label to be private.
#define DECLARE_DYNAMIC(name)                          \
 public:                                               \
  static const CRuntimeClass class##name;              \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(name) \
  DECLARE_DYNAMIC(name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(name) DECLARE_DYNCREATE(name)

// The base must have a record of its own, since its address is taken here.
#define MFC_IMPLEMENT_CLASS(name, base, schema, create)                                         \
  const CRuntimeClass name::class##name = {#name, static_cast<int>(sizeof(name)), schema, create, \
                                           RUNTIME_CLASS(base)};                                 \
  const CRuntimeClass* name::GetRuntimeClass() const { return RUNTIME_CLASS(name); }

#define IMPLEMENT_DYNAMIC(name, base) MFC_IMPLEMENT_CLASS(name, base, 0xFFFFu, nullptr)
// The factory needs a default constructor and a class that is not abstract.
#define IMPLEMENT_DYNCREATE(name, base)                 \
  CObject* name::CreateObject() { return new name; }    \
  MFC_IMPLEMENT_CLASS(name, base, 0xFFFFu, name::CreateObject)
#define IMPLEMENT_SERIAL(name, base, schema)            \
  CObject* name::CreateObject() { return new name; }    \
  MFC_IMPLEMENT_CLASS(name, base, schema, name::CreateObject)

class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  // Frees an exception caught by pointer.
  void Delete() { delete this; }
  // A text for the user; false when the exception has none.
  virtual BOOL GetErrorMessage(char* buffer, UINT size) const;
  virtual CString GetMessage() const { return "An unexpected error occurred."; }
};

class CMemoryException : public CException {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  CString GetMessage() const override { return "Out of memory."; }
};

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  // The values follow the order and differ between the exception classes: endOfFile is 14 here but
  // 3 in CArchiveException.
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };
  explicit CFileException(int cause = none, long osError = -1, const char* fileName = nullptr)
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}
  CString GetMessage() const override;
  int m_cause;
  long m_lOsError;
  CString m_strFileName;
};

class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
  explicit CArchiveException(int cause = none, const char* fileName = nullptr)
      : m_cause(cause), m_strFileName(fileName) {}
  CString GetMessage() const override;
  int m_cause;
  CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, long osError = -1, const char* fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, const char* fileName = nullptr);
[[noreturn]] void AfxThrowMemoryException();
