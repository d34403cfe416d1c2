// The control built into the test program and shown in the test container with a document of
// the fake office, its network transfers recorded instead of made.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comhost.h"
#include "fixture.h"
#include "so_activex.h"
#include "wintest.h"

// Records each transfer it is asked for and answers with `result`; a download that succeeds
// writes `downloaded` into the file. With `real` set it makes the transfer instead.
class RecordingControl : public SOActiveX {
 public:
  struct Transfer {
    std::wstring what;  // "http download", "ftp upload" ...
    std::wstring address;
    std::wstring path;
    std::string shownName;
    bool fileThere;     // the file existed when the transfer started
    std::string bytes;  // what it held then
  };
  std::vector<Transfer> transfers;
  HRESULT result = E_NOTIMPL;
  std::string downloaded;
  bool real = false;

  HRESULT httpDownload(const std::wstring& address, const TransferFile& file) override;
  HRESULT httpUpload(const std::wstring& address, const TransferFile& file) override;
  HRESULT ftpDownload(const std::wstring& address, const TransferFile& file) override;
  HRESULT ftpUpload(const std::wstring& address, const TransferFile& file) override;

 private:
  void record(const wchar_t* what, const std::wstring& address, const TransferFile& file);
  HRESULT answer(const TransferFile& file, bool download);
};

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the control with a document file holding `text` (or a new document), activated in
  // the container; the office's log starts empty afterwards.
  void Open(const std::string& text);
  void OpenNew();
  // Loads another document into the running control with loadEx; the log starts empty again.
  void Load(const std::string& text);
  // A file in the scratch folder holding `text`, and its address.
  std::wstring Fixture(const std::wstring& name, const std::string& text);
  // The events fired since the last call.
  std::vector<DISPID> NewEvents();
  // A late-bound call, as a page's script makes it.
  HRESULT Script(const wchar_t* name, const std::vector<com::Variant>& args = {}, VARIANT* result = nullptr);
  static std::wstring Log() { return fixture::OfficeLog(); }
  static bool LogHas(const std::wstring& text) { return Log().find(text) != std::wstring::npos; }
  static std::wstring Document() { return fixture::OfficeDocument(); }

  wintest::ScratchFolder scratch;
  com::ComObject<RecordingControl>* control = nullptr;
  std::unique_ptr<comhost::Container> host;

 private:
  size_t eventsSeen_ = 0;
};

// The trace file of field look-ups that find nothing.
extern const wchar_t kFieldTrace[];
