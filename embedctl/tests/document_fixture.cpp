/*
 * Replaces the control's four network transfers with recorded ones and drives the control through
 * a container. Each transfer is recorded first, with the bytes its file held at that moment, and
 * then answered from `result` or passed on to the base class. Open, OpenNew and Load each assert
 * the one event they expect, which also moves the NewEvents position past it, and then empty the
 * office's log, so a test sees just what its own calls cause.
 */
#include "document_fixture.h"

const wchar_t kFieldTrace[] = L"C:\\createInstance.txt";

void RecordingControl::record(const wchar_t* what, const std::wstring& address, const TransferFile& file) {
  Transfer t{what, address, file.path, file.shownName, false, {}};
  // A file that cannot be opened still gives an entry, with fileThere false and no bytes, so a
  // missing file and an empty one stay apart.
  HANDLE h = CreateFileW(file.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    t.fileThere = true;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(h, chunk, sizeof chunk, &got, nullptr) && got) t.bytes.append(chunk, got);
    CloseHandle(h);
  }
  transfers.push_back(t);
}

HRESULT RecordingControl::answer(const TransferFile& file, bool download) {
  // Until a test sets `result`, its E_NOTIMPL makes this answer a failure and leaves the file
  // alone.
  if (download && SUCCEEDED(result)) wintest::WriteFile(file.path, downloaded);
  return result;
}

HRESULT RecordingControl::httpDownload(const std::wstring& address, const TransferFile& file) {
  record(L"http download", address, file);
  return real ? SOActiveX::httpDownload(address, file) : answer(file, true);
}
HRESULT RecordingControl::httpUpload(const std::wstring& address, const TransferFile& file) {
  record(L"http upload", address, file);
  return real ? SOActiveX::httpUpload(address, file) : answer(file, false);
}
HRESULT RecordingControl::ftpDownload(const std::wstring& address, const TransferFile& file) {
  record(L"ftp download", address, file);
  return real ? SOActiveX::ftpDownload(address, file) : answer(file, true);
}
HRESULT RecordingControl::ftpUpload(const std::wstring& address, const TransferFile& file) {
  record(L"ftp upload", address, file);
  return real ? SOActiveX::ftpUpload(address, file) : answer(file, false);
}

void DocumentTest::SetUp() {
  fixture::ResetOffice();
  DeleteFileW(kFieldTrace);
  control = new com::ComObject<RecordingControl>();
  // The fixture's own reference keeps `control` valid after the container has gone; TearDown gives
  // it back.
  control->AddRef();
  host = std::make_unique<comhost::Container>();
  ASSERT_EQ(host->Create(static_cast<ISOActiveX*>(control)), S_OK);
}

void DocumentTest::TearDown() {
  // Container first, then the fixture's reference: the live-object count below expects zero, so
  // both must be gone by then.
  host.reset();
  control->Release();
  control = nullptr;
  DeleteFileW(kFieldTrace);
  EXPECT_EQ(fixture::LiveObjects(), 0) << fixture::OfficeLog();
  EXPECT_EQ(fixture::Lines(fixture::TransferFolders()), L"") << "transfer folders are removed on every path";
}

std::wstring DocumentTest::Fixture(const std::wstring& name, const std::string& text) {
  const std::wstring path = scratch.Make(name);
  wintest::WriteFile(path, text);
  return fixture::FileUrl(path);
}

void DocumentTest::Open(const std::string& text) {
  ASSERT_EQ(host->Load({{L"DocUrl", Fixture(L"start.fakedoc", text)}}), S_OK);
  ASSERT_EQ(host->Activate(), S_OK);
  ASSERT_EQ(NewEvents(), std::vector<DISPID>{1});
  fixture::ResetOffice();
}

void DocumentTest::OpenNew() {
  ASSERT_EQ(host->InitNew(), S_OK);
  ASSERT_EQ(host->Activate(), S_OK);
  ASSERT_EQ(NewEvents(), std::vector<DISPID>{1});
  fixture::ResetOffice();
}

void DocumentTest::Load(const std::string& text) {
  // Counts over the whole run, giving loaded1, loaded2 and so on, so a second load in a test does
  // not overwrite the first one's file.
  static int loads = 0;
  const std::wstring url = Fixture(L"loaded" + std::to_wstring(++loads) + L".fakedoc", text);
  ASSERT_EQ(control->loadEx(com::Bstr(url).get(), nullptr), S_OK);
  ASSERT_EQ(NewEvents(), std::vector<DISPID>{3});
  fixture::ResetOffice();
}

std::vector<DISPID> DocumentTest::NewEvents() {
  const auto& all = host->events();
  // With 3 events seen and 5 in the list, this copies the last two. The min keeps the start inside
  // a list shorter than the count.
  std::vector<DISPID> fresh(all.begin() + static_cast<long>(std::min(eventsSeen_, all.size())), all.end());
  eventsSeen_ = all.size();
  return fresh;
}

HRESULT DocumentTest::Script(const wchar_t* name, const std::vector<com::Variant>& args, VARIANT* result) {
  return comhost::CallByName(host->control(), name, args, result);
}
