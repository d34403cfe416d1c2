/*
 * Registers the control and a fake office on the machine and lets tests look into that office. A
 * global environment starts OLE, runs regsvr32 on the control's DLL and registers the office
 * in-process before the first test. The query functions all go through Call, which fetches the
 * office's manager anew and calls it by name, so they work alike whether the office is a DLL or a
 * separate server. UseOffice switches between the two.
 */
#include "fixture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "comhost.h"
#include "com/module.h"
#include "docembed.h"
#include "wintest.h"

namespace fixture {
namespace {

const wchar_t kOfficeKey[] = L"CLSID\\{82154420-0FBF-11D4-8313-005004526AB4}";
// The same class id as in kOfficeKey, in binary form; the two must be changed together.
const CLSID kOfficeClsid = {0x82154420, 0x0FBF, 0x11D4, {0x83, 0x13, 0x00, 0x50, 0x04, 0x52, 0x6A, 0xB4}};

// A null name sets the key's default value. A failed assertion leaves only this function, so the
// caller carries on.
void SetString(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
  HKEY key = nullptr;
  // The machine's classes, which COM reads; a key made through HKEY_CLASSES_ROOT may land
  // under the user's classes instead.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (L"Software\\Classes\\" + path).c_str(), 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The size is in bytes and includes the closing null: "Apartment" takes (9 + 1) * 2 = 20.
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

// Without an office the test fails here but goes on with an empty result, which is why the callers
// check the type before using the value.
com::Variant Call(const wchar_t* name, const std::vector<com::Variant>& args = {}) {
  com::Variant result;
  auto office = OfficeManager();
  EXPECT_TRUE(office) << "no fake office registered";
  if (office) EXPECT_EQ(comhost::CallByName(office.get(), name, args, &result), S_OK) << name;
  return result;
}

std::vector<std::wstring> Split(const std::wstring& text) {
  std::vector<std::wstring> lines;
  std::wistringstream in(text);
  // A closing newline adds no empty line: "a\nb\n" gives two entries, and an empty text gives
  // none.
  for (std::wstring line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// COM for the whole run, and the control's registration done once up front.
class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    // Tests that build the control into themselves find its type library in this program.
    static const com::ObjectMapEntry none[] = {{nullptr, nullptr, nullptr, nullptr}};
    com::CurrentModule().Init(none, GetModuleHandleW(nullptr), &LIBID_DOCEMBEDLib);
    ASSERT_EQ(Regsvr32(), 0u);
    UseOffice(Office::kInProcess);
  }
  void TearDown() override {
    // Takes away the fake office's entries only; the control stays registered.
    UseOffice(Office::kNone);
    OleUninitialize();
  }
};

// GoogleTest takes ownership of the object, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

std::wstring ControlDll() { return wintest::BuiltProgram(L"docembed.dll"); }

DWORD Regsvr32(bool unregister) {
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  // /s keeps regsvr32 from showing a message box that would wait for a user.
  std::wstring args = std::wstring(unregister ? L"/s /u " : L"/s ") + L"\"" + ControlDll() + L"\"";
  auto run = wintest::Run(std::wstring(system) + L"\\regsvr32.exe", args, 60000);
  EXPECT_TRUE(run.finished);
  return run.exitCode;
}

void UseOffice(Office kind) {
  // Both places are cleared first, because entries of the user's classes win over the machine's,
  // and an old InprocServer32 would otherwise remain beside a new LocalServer32. For kNone this is
  // all that happens.
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
    RegDeleteTreeW(root, (std::wstring(L"Software\\Classes\\") + kOfficeKey).c_str());
  const std::wstring key = kOfficeKey;
  if (kind == Office::kInProcess) {
    SetString(key + L"\\InprocServer32", nullptr, wintest::BuiltProgram(L"fakeoffice.dll"));
    SetString(key + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
  } else if (kind == Office::kLocalServer) {
    // This value is a command line, so the path is quoted in case it contains blanks; the DLL
    // above is a plain path.
    SetString(key + L"\\LocalServer32", nullptr, L"\"" + wintest::BuiltProgram(L"fakeoffice_server.exe") + L"\"");
  }
}

com::ComPtr<IDispatch> OfficeManager() {
  com::ComPtr<IDispatch> office;
  // The result code is not looked at: on failure the pointer stays empty, and Call reports that.
  CoCreateInstance(kOfficeClsid, nullptr, CLSCTX_ALL, IID_IDispatch, office.putVoid());
  return office;
}

void ResetOffice() { Call(L"fakeReset"); }

std::wstring OfficeLog() {
  com::Variant log = Call(L"fakeLog");
  return log.vt == VT_BSTR && log.bstrVal ? std::wstring(log.bstrVal) : std::wstring();
}

std::vector<std::wstring> OfficeLogLines() { return Split(OfficeLog()); }

std::vector<std::wstring> Dispatches() {
  com::Variant d = Call(L"fakeDispatches");
  return Split(d.vt == VT_BSTR && d.bstrVal ? std::wstring(d.bstrVal) : std::wstring());
}

long LiveObjects() {
  com::Variant n = Call(L"fakeLiveObjects");
  // An answer of the wrong type gives -1, so a test that expects 0 objects cannot pass by mistake.
  return n.vt == VT_I4 ? n.lVal : -1;
}

void FailOnCall(const std::wstring& key, int nth) {
  Call(L"fakeFail", {com::Variant::string(key.c_str()), com::Variant::i4(nth)});
}

void Configure(const std::wstring& name, const std::wstring& value) {
  Call(L"fakeConfig", {com::Variant::string(name.c_str()), com::Variant::string(value.c_str())});
}

HWND OfficeWindow() {
  com::Variant h = Call(L"fakeOfficeWindow");
  // The handle travels as a 32-bit integer and is sign-extended to pointer size, which is how
  // Windows widens window handles.
  return h.vt == VT_I4 ? reinterpret_cast<HWND>(static_cast<LONG_PTR>(h.lVal)) : nullptr;
}

std::wstring OfficeDocument() {
  com::Variant d = Call(L"fakeDocument");
  return d.vt == VT_BSTR && d.bstrVal ? std::wstring(d.bstrVal) : std::wstring();
}

long DesktopFrames() {
  com::Variant n = Call(L"fakeDesktopFrames");
  return n.vt == VT_I4 ? n.lVal : -1;
}

std::vector<std::wstring> CharacterProperties() {
  com::Variant p = Call(L"fakeCharacterProperties");
  return Split(p.vt == VT_BSTR && p.bstrVal ? std::wstring(p.bstrVal) : std::wstring());
}

std::wstring FileUrl(const std::wstring& path) {
  std::wstring url = L"file:///" + path;
  for (auto& c : url)
    if (c == L'\\') c = L'/';
  return url;
}

std::vector<std::wstring> TransferFolders() {
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  std::vector<std::wstring> found;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((std::wstring(temp) + L"docembed-*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return found;
  // The first match already came with FindFirstFileW, so it is stored before the next one is asked
  // for.
  do found.push_back(std::wstring(temp) + entry.cFileName);
  while (FindNextFileW(search, &entry));
  FindClose(search);
  return found;
}

bool KeyExists(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

std::wstring KeyValue(const std::wstring& path, const std::wstring& name) {
  wchar_t data[1024];
  DWORD size = sizeof data;
  // An empty name reads the default value. A value that is missing, not a string or too long for
  // the buffer gives "<missing>".
  if (RegGetValueW(HKEY_CLASSES_ROOT, path.c_str(), name.empty() ? nullptr : name.c_str(), RRF_RT_REG_SZ, nullptr,
                   data, &size) != ERROR_SUCCESS)
    return L"<missing>";
  return data;
}

// Each entry gets its own newline, so an empty list gives an empty text while a list with one
// empty entry does not.
std::wstring Lines(const std::vector<std::wstring>& lines) {
  std::wstring out;
  for (auto& l : lines) out += l + L"\n";
  return out;
}

}  // namespace fixture
