#include "transfer_folder.h"

#include <objbase.h>

#include <cwchar>

TransferFolder::~TransferFolder() {
  if (path_.empty()) return;
  // Only files are put here (the document or the page pictures), and only files are removed.
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((path_ + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      std::wstring name = file(found.cFileName);
      SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(name.c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(path_.c_str());
}

HRESULT TransferFolder::create() {
  wchar_t temp[MAX_PATH + 1];
  DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  if (length == 0 || length > MAX_PATH) return HRESULT_FROM_WIN32(length ? ERROR_BUFFER_OVERFLOW : GetLastError());
  // A new name every time; a folder that exists already is never taken over.
  for (int attempt = 0; attempt < 16; ++attempt) {
    GUID id;
    HRESULT hr = CoCreateGuid(&id);
    if (FAILED(hr)) return hr;
    wchar_t name[40];
    swprintf(name, 40, L"docembed-%08lx%04x%04x", static_cast<unsigned long>(id.Data1), id.Data2, id.Data3);
    std::wstring candidate = std::wstring(temp) + name;
    if (CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return S_OK;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) return HRESULT_FROM_WIN32(GetLastError());
  }
  return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
}

std::wstring TransferFolder::file(const wchar_t* name) const { return path_ + L"\\" + name; }

std::wstring TransferFolder::ForwardSlashes(std::wstring path) {
  for (auto& c : path)
    if (c == L'\\') c = L'/';
  return path;
}

std::wstring TransferFolder::FileAddress(const std::wstring& path) { return L"file:///" + ForwardSlashes(path); }
