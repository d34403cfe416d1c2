// The dictionary window in this process, under Wine: it runs its modal loop on a thread of its
// own while the test drives it with messages and keys, as a user would. The result view is a
// recording stand-in, so the pages the dialog asks for can be read back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dictionary_dlg.h"
#include "exports.h"
#include "fake_browser.h"
#include "fixtures.h"
#include "resource.h"
#include "screen.h"
#include "wintest.h"

namespace {

const wchar_t kCaption[] = L"英汉双向小辞典";

struct Record {
  std::mutex mutex;
  std::vector<std::string> pages;
  std::vector<std::string> boxes;
  bool failCreate = false;
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex);
    pages.clear();
    boxes.clear();
    failCreate = false;
  }
  std::vector<std::string> Pages() {
    std::lock_guard<std::mutex> lock(mutex);
    return pages;
  }
  std::vector<std::string> Boxes() {
    std::lock_guard<std::mutex> lock(mutex);
    return boxes;
  }
};
Record g_record;

// Shows nothing; keeps the addresses the dialog navigates to.
class RecordingView : public CTbHtmlCtrl {
 public:
  BOOL Create(const char*, DWORD style, const RECT& r, CWnd* parent, UINT id) override {
    if (g_record.failCreate) return FALSE;
    HWND hwnd = ::CreateWindowExW(0, L"STATIC", L"", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                  parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    return hwnd && SubclassWindow(hwnd);
  }
  void Navigate2(const char* url, DWORD, const char*, const char*, const void*, DWORD) override {
    std::lock_guard<std::mutex> lock(g_record.mutex);
    g_record.pages.push_back(url);
  }
};

using wintest::WaitFor;

std::string Text(HWND hwnd) {
  char buffer[1024] = {};
  ::GetWindowTextA(hwnd, buffer, sizeof buffer);
  return buffer;
}

std::string Gbk(const wchar_t* text) { return wintest::ToAnsi(text); }

// An installation folder: the generated dictionaries and start page, copied so a test may
// spoil them.
class Install {
 public:
  Install() {
    const std::string from = lexitest::Fixture("tree");
    CopyTree(std::wstring(from.begin(), from.end()), folder_.path());
  }
  std::string Base() const { return wintest::ToAnsi(folder_.path()); }
  std::wstring Path(const std::wstring& relative) const { return folder_.path() + L"\\" + relative; }

 private:
  static void CopyTree(const std::wstring& from, const std::wstring& to) {
    ::CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((from + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) CopyTree(from + L"\\" + name, to + L"\\" + name);
      else ::CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), FALSE);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
  }
  wintest::ScratchFolder folder_;
};

// The dialog on its own thread, as TbStartThesaurus runs it, with a recording view.
class Running {
 public:
  // `before` and `after` run on the dialog's thread around its life.
  Running(const std::string& base, const std::string& word, std::function<void()> before = {},
          std::function<void()> after = {}) {
    thread_ = std::thread([this, base, word, before, after] {
      if (before) before();
      {
        CDictionaryDlg dialog(base.c_str(), nullptr);
        dialog.SetWord(word.c_str());
        dialog_ = &dialog;
        result_ = static_cast<int>(dialog.DoModal());
        dialog_ = nullptr;
      }
      if (after) after();
      done_ = true;
    });
    WaitFor([this] { return (hwnd_ = ::FindWindowW(nullptr, kCaption)) != nullptr || done_; });
    // Answered only once the initialisation is over.
    if (hwnd_) ::SendMessageW(hwnd_, WM_NULL, 0, 0);
  }
  ~Running() {
    if (!done_ && hwnd_) ::PostMessageW(hwnd_, WM_COMMAND, IDCANCEL, 0);
    WaitFor([this] { return done_.load(); });
    if (thread_.joinable()) thread_.join();
  }
  HWND hwnd() const { return hwnd_; }
  HWND Item(int id) const { return ::GetDlgItem(hwnd_, id); }
  HWND Edit() const { return ::FindWindowExW(Item(IDC_WORD), nullptr, L"Edit", nullptr); }
  CDictionaryDlg* dialog() const { return dialog_; }
  bool Closed(DWORD ms = 30000) { return WaitFor([this] { return done_.load(); }, ms); }
  int result() const { return result_; }

  void Command(int id, int code = BN_CLICKED) {
    ::SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Item(id)));
  }
  void SetInput(const std::string& text) { ::SetWindowTextA(Item(IDC_WORD), text.c_str()); }
  void Translate(const std::string& word) {
    SetInput(word);
    Command(IDC_TRANSLATE);
  }
  std::vector<std::string> History() const {
    std::vector<std::string> items;
    HWND combo = Item(IDC_WORD);
    const int n = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char buffer[512] = {};
      ::SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buffer));
      items.push_back(buffer);
    }
    return items;
  }
  std::vector<std::string> Words() const {
    std::vector<std::string> items;
    HWND list = Item(IDC_WORD_LIST);
    const int n = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char buffer[512] = {};
      LVITEMA item{};
      item.pszText = buffer;
      item.cchTextMax = sizeof buffer;
      ::SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
      items.push_back(buffer);
    }
    return items;
  }
  void Notify(UINT code) {
    NMHDR header{Item(IDC_WORD_LIST), IDC_WORD_LIST, code};
    ::SendMessageW(hwnd_, WM_NOTIFY, IDC_WORD_LIST, reinterpret_cast<LPARAM>(&header));
  }

 private:
  std::thread thread_;
  std::atomic<bool> done_{false};
  HWND hwnd_ = nullptr;
  CDictionaryDlg* dialog_ = nullptr;
  int result_ = -2;
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_record.Clear();
    previousFactory_ = SetResultViewFactory([] { return new RecordingView; });
    previousHook_ = AfxSetMessageBoxHook([](const CString& text, UINT) {
      std::lock_guard<std::mutex> lock(g_record.mutex);
      g_record.boxes.push_back(text.str());
      return IDOK;
    });
  }
  void TearDown() override {
    SetResultViewFactory(previousFactory_);
    AfxSetMessageBoxHook(previousHook_);
  }
  Install install_;

 private:
  ResultViewFactory previousFactory_;
  AfxMessageBoxHook previousHook_;
};

std::string ReadFile(const std::wstring& path) {
  std::string bytes;
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return bytes;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got) bytes.append(buffer, got);
  ::CloseHandle(h);
  return bytes;
}

TEST_F(DialogTest, AWordAtStartIsLookedUpListedAndRemembered) {
  Running run(install_.Base(), "bravik");
  ASSERT_TRUE(run.hwnd());
  EXPECT_EQ(Text(run.hwnd()), Gbk(kCaption)) << "caption";
  const auto pages = g_record.Pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], install_.Base() + "\\TbThes\\Page\\word.htm");
  EXPECT_EQ(run.History(), std::vector<std::string>{"bravik"});
  const auto words = run.Words();
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words[0], "bravik");
  EXPECT_EQ(words[1], "brolle");
  const std::string page = ReadFile(install_.Path(L"TbThes\\Page\\word.htm"));
  EXPECT_NE(page.find("<b>bravik</b>"), std::string::npos);
  EXPECT_TRUE(g_record.Boxes().empty());
}

TEST_F(DialogTest, NoWordShowsTheStartPageWithTheBaseAsGiven) {
  Running run(install_.Base(), "");
  ASSERT_TRUE(run.hwnd());
  EXPECT_EQ(g_record.Pages(), std::vector<std::string>{install_.Base() + "\\TbThes\\Page\\def.htm"});
  EXPECT_TRUE(run.History().empty());
  EXPECT_TRUE(run.Words().empty());
}

TEST_F(DialogTest, ControlsSitAtTheirPixelRectangles) {
  Running run(install_.Base(), "");
  ASSERT_TRUE(run.hwnd());
  RECT window;
  ::GetWindowRect(run.hwnd(), &window);
  EXPECT_EQ(window.left, 287);
  EXPECT_EQ(window.top, 199);
  EXPECT_EQ(window.right - window.left, 450);
  EXPECT_EQ(window.bottom - window.top, 371);
  struct Row {
    int id, x, y, w, h;
  };
  for (const Row& row : {Row{IDC_INPUT_LABEL, 6, 12, 42, 18}, Row{IDC_TRANSLATE, 304, 12, 24, 17},
                         Row{IDC_UP_BUTTON, 338, 12, 24, 17}, Row{IDC_DOWN_BUTTON, 372, 12, 24, 17},
                         Row{IDC_MENU_BUTTON, 406, 12, 24, 17}, Row{IDC_WORD_LIST, 6, 47, 164, 282},
                         Row{IDC_VIEW, 173, 47, 271, 282}}) {
    RECT r;
    ::GetWindowRect(run.Item(row.id), &r);
    ::MapWindowPoints(nullptr, run.hwnd(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, row.x) << row.id;
    EXPECT_EQ(r.top, row.y) << row.id;
    EXPECT_EQ(r.right - r.left, row.w) << row.id;
    EXPECT_EQ(r.bottom - r.top, row.h) << row.id;
  }
  EXPECT_FALSE(::IsWindowVisible(run.Item(IDC_VIEW_PLACE)));
  EXPECT_FALSE(::IsWindowVisible(run.Item(IDC_ENTER)));
  EXPECT_TRUE(::IsWindowVisible(run.Item(IDC_VIEW)));
}

TEST_F(DialogTest, FileAddressBaseReadsPlainPathsAndShowsTheAddress) {
  // The installation under a name with a space, handed over as file:///Z:/.../x%20y with the
  // slashes already turned round, as the export does: the dictionaries and the page are found
  // at the plain path, while the view is given the address as it came.
  std::wstring plain = install_.Path(L"");
  plain.pop_back();
  const std::wstring spaced = plain + L" y";
  ASSERT_TRUE(::MoveFileW(plain.c_str(), spaced.c_str()));
  std::string base = "file:\\\\\\" + wintest::ToAnsi(spaced);
  std::string encoded;
  for (char c : base) encoded += c == ' ' ? std::string("%20") : std::string(1, c);
  {
    Running run(encoded, "bravik");
    ASSERT_TRUE(run.hwnd());
    ASSERT_EQ(g_record.Pages().size(), 1u);
    EXPECT_EQ(g_record.Pages()[0], encoded + "\\TbThes\\Page\\word.htm");
    EXPECT_EQ(run.History(), std::vector<std::string>{"bravik"});
    EXPECT_NE(ReadFile(spaced + L"\\TbThes\\Page\\word.htm").find("<b>bravik</b>"), std::string::npos);
  }
  ASSERT_TRUE(::MoveFileW(spaced.c_str(), plain.c_str()));
}

TEST_F(DialogTest, HistoryKeepsOneOfEachAndTheTenNewest) {
  Running run(install_.Base(), "");
  ASSERT_TRUE(run.hwnd());
  run.Translate("bravik");
  run.Translate("bravik");
  EXPECT_EQ(run.History(), std::vector<std::string>{"bravik"});
  const char* words[] = {"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10"};
  for (const char* w : words) run.Translate(w);
  const auto history = run.History();
  ASSERT_EQ(history.size(), 10u);
  EXPECT_EQ(history.front(), "w10");
  EXPECT_EQ(history.back(), "w1") << "the eleventh word pushes the oldest out";
  // A repeat moves to the top.
  run.Translate("w5");
  EXPECT_EQ(run.History().front(), "w5");
  EXPECT_EQ(run.History().size(), 10u);
}

TEST_F(DialogTest, TypingListsEnglishElseChineseElseKeepsTheList) {
  Running run(install_.Base(), "");
  ASSERT_TRUE(run.hwnd());
  HWND edit = run.Edit();
  ASSERT_TRUE(edit);
  for (char c : std::string("mirr")) ::PostMessageW(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
  ASSERT_TRUE(WaitFor([&] { return !run.Words().empty() && run.Words()[0] == "mirrow"; })) << run.Words().size();
  EXPECT_TRUE(g_record.Pages().size() == 1) << "typing renders nothing";
  // A Chinese word that only the other direction knows.
  run.SetInput(Gbk(L"灯笼"));
  run.Command(IDC_WORD, CBN_EDITCHANGE);
  ASSERT_FALSE(run.Words().empty());
  EXPECT_EQ(run.Words()[0], Gbk(L"灯笼"));
  const auto before = run.Words();
  run.SetInput("qqqq");
  run.Command(IDC_WORD, CBN_EDITCHANGE);
  EXPECT_EQ(run.Words(), before) << "an unknown key keeps the list";
}

TEST_F(DialogTest, UpAndDownStepBothDictionaries) {
  Running run(install_.Base(), "brolle");
  ASSERT_TRUE(run.hwnd());
  run.Command(IDC_DOWN_BUTTON);
  EXPECT_EQ(run.dialog()->EnglishChinese().GetEntry()->GetHeadword(), "brolley");
  EXPECT_EQ(run.Words()[0], "brolley");
  run.Command(IDC_UP_BUTTON);
  run.Command(IDC_UP_BUTTON);
  EXPECT_EQ(run.dialog()->EnglishChinese().GetEntry()->GetHeadword(), "bravik");
  EXPECT_EQ(run.History().front(), "brolle") << "a step keeps the input text and moves it to the top";
  // Back from the first entry: no error, nothing found any more.
  run.Command(IDC_UP_BUTTON);
  run.Command(IDC_UP_BUTTON);
  EXPECT_TRUE(g_record.Boxes().empty());
}

TEST_F(DialogTest, EnterLooksUpAndStaysEscapeCloses) {
  Running run(install_.Base(), "");
  ASSERT_TRUE(run.hwnd());
  run.SetInput("estle");
  ::SetForegroundWindow(run.hwnd());
  ::PostMessageW(run.Edit(), WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(WaitFor([&] { return run.History() == std::vector<std::string>{"estle"}; }));
  EXPECT_FALSE(run.Closed(200));
  ::PostMessageW(run.Edit(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(run.Closed());
  EXPECT_EQ(run.result(), IDCANCEL);
}

TEST_F(DialogTest, MenuCloseByKeysEndsAsWithOk) {
  Running run(install_.Base(), "");
  ASSERT_TRUE(run.hwnd());
  ::SetForegroundWindow(run.hwnd());
  ::PostMessageW(run.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_MENU_BUTTON, BN_CLICKED), 0);
  // The pop-up menu runs its own loop; its accelerator key picks "close". Keys sent before
  // that loop runs would reach the dialog instead, so wait for the menu's window.
  ASSERT_TRUE(WaitFor([] {
    HWND menu = ::FindWindowW(L"#32768", nullptr);
    return menu && ::IsWindowVisible(menu);
  }));
  ::PostMessageW(run.hwnd(), WM_KEYDOWN, 'C', 0);
  ::PostMessageW(run.hwnd(), WM_CHAR, 'c', 0);
  EXPECT_TRUE(run.Closed());
  EXPECT_EQ(run.result(), IDOK);
}

TEST_F(DialogTest, AboutBoxFromTheSystemMenuAndTheMenuCommand) {
  Running run(install_.Base(), "");
  ASSERT_TRUE(run.hwnd());
  for (WPARAM how : {0, 1}) {
    if (how == 0) ::PostMessageW(run.hwnd(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    else ::PostMessageW(run.hwnd(), WM_COMMAND, MAKEWPARAM(ID_MENU_ABOUT, 0), 0);
    HWND about = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (about = ::FindWindowW(nullptr, L"关于")) != nullptr; })) << how;
    EXPECT_EQ(::GetWindow(about, GW_OWNER), run.hwnd()) << "modal to the dictionary window";
    EXPECT_FALSE(::IsWindowEnabled(run.hwnd()));
    ::PostMessageW(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(WaitFor([&] { return ::FindWindowW(nullptr, L"关于") == nullptr; }));
    EXPECT_TRUE(::IsWindowEnabled(run.hwnd()));
  }
  // The system menu carries the about item.
  HMENU menu = ::GetSystemMenu(run.hwnd(), FALSE);
  char text[128] = {};
  ::GetMenuStringA(menu, IDM_ABOUTBOX, text, sizeof text, MF_BYCOMMAND);
  EXPECT_EQ(std::string(text), Gbk(L"关于 Quillet(&A)..."));
  EXPECT_FALSE(run.Closed(100));
}

TEST_F(DialogTest, ListClicksTakeTheWordUnderTheSelectionMark) {
  Running run(install_.Base(), "bravik");
  ASSERT_TRUE(run.hwnd());
  HWND list = run.Item(IDC_WORD_LIST);
  ::SendMessageW(list, LVM_SETSELECTIONMARK, 0, 2);
  run.Notify(NM_CLICK);
  EXPECT_EQ(Text(run.Item(IDC_WORD)), run.Words()[2]);
  EXPECT_EQ(g_record.Pages().size(), 1u) << "a click does not look up";
  ::SendMessageW(list, LVM_SETSELECTIONMARK, 0, 3);
  run.Notify(NM_DBLCLK);
  EXPECT_EQ(g_record.Pages().size(), 2u);
  EXPECT_EQ(run.History().front(), run.Words()[3]);
  ::SendMessageW(list, LVM_SETSELECTIONMARK, 0, -1);
  run.Notify(NM_CLICK);
  EXPECT_EQ(Text(run.Item(IDC_WORD)), "");
}

TEST_F(DialogTest, MissingAndMalformedIndexesAndAFailedView) {
  {
    ::DeleteFileW(install_.Path(L"TbThes\\Lib\\free.idx").c_str());
    Running run(install_.Base(), Gbk(L"灯笼"));
    ASSERT_TRUE(run.hwnd());
    EXPECT_TRUE(g_record.Boxes().empty());
    EXPECT_NE(ReadFile(install_.Path(L"TbThes\\Page\\word.htm")).find(Gbk(L"<b>灯笼</b>")), std::string::npos);
  }
  g_record.Clear();
  {
    wintest::WriteFile(install_.Path(L"TbThes\\Lib\\free.idx"), std::string("\x05" "fr", 3));
    Running run(install_.Base(), "bravik");
    ASSERT_TRUE(run.hwnd()) << "the dialog stays open";
    ASSERT_EQ(g_record.Boxes().size(), 1u);
    EXPECT_FALSE(run.Closed(100));
    EXPECT_TRUE(g_record.Pages().empty()) << "the initialisation ended at the damaged index";
  }
  g_record.Clear();
  {
    g_record.failCreate = true;
    Running run(install_.Base(), "bravik");
    ASSERT_TRUE(run.hwnd());
    EXPECT_EQ(g_record.Boxes(), std::vector<std::string>{"page box create fialed"});
    run.Translate("bravik");  // no view: nothing to show, no crash
    EXPECT_TRUE(g_record.Pages().empty());
  }
}

TEST_F(DialogTest, AnUnwritablePageFolderShowsTheStartPage) {
  wintest::RemoveTree(install_.Path(L"TbThes\\Page"));
  Running run(install_.Base(), "bravik");
  ASSERT_TRUE(run.hwnd());
  EXPECT_EQ(g_record.Pages(), std::vector<std::string>{install_.Base() + "\\TbThes\\Page\\def.htm"});
  EXPECT_TRUE(run.History().empty());
}

// The product's own view over the browser stand-in: real COM, the real site and event sink.
class BrowserDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_record.Clear();
    previousFactory_ = SetResultViewFactory(nullptr);
    previousHook_ = AfxSetMessageBoxHook([](const CString& text, UINT) {
      std::lock_guard<std::mutex> lock(g_record.mutex);
      g_record.boxes.push_back(text.str());
      return IDOK;
    });
  }
  void TearDown() override {
    SetResultViewFactory(previousFactory_);
    AfxSetMessageBoxHook(previousHook_);
    CDialog::SetModalLoopHook(nullptr);
  }
  static void WithBrowser() {
    OleInitialize(nullptr);
    FakeBrowserRegister();
  }
  static void WithoutBrowser() {
    FakeBrowserRevoke();
    OleUninitialize();
  }
  int Count(const std::string& line) const {
    const std::string log = "\n" + std::string(FakeBrowserLog());
    int n = 0;
    for (size_t at = log.find("\n" + line + "\n"); at != std::string::npos; at = log.find("\n" + line + "\n", at + 1)) ++n;
    return n;
  }
  bool Logged(const std::string& line) const {
    return ("\n" + std::string(FakeBrowserLog())).find("\n" + line + "\n") != std::string::npos;
  }
  Install install_;

 private:
  ResultViewFactory previousFactory_;
  AfxMessageBoxHook previousHook_;
};

// A link click must reach the browser on the dialog's own thread: the loop hook does it.
const UINT kFollowLink = WM_APP + 17;
std::wstring g_link;
void FollowLinkHook(CDialog*, const MSG& msg) {
  if (msg.message == kFollowLink) FakeBrowserFollowLink(g_link.c_str());
}

TEST_F(BrowserDialogTest, TheViewHostsTheBrowserAndAnswersItsEvents) {
  CDialog::SetModalLoopHook(&FollowLinkHook);
  {
    Running run(install_.Base(), "bravik", &WithBrowser, &WithoutBrowser);
    ASSERT_TRUE(run.hwnd());
    EXPECT_TRUE(g_record.Boxes().empty());
    for (const char* line : {"SetClientSite", "DoVerb in-place", "ambient user mode", "Advise",
                             "SetObjectRects 271x282", "get_Document", "SetUIHandler"}) {
      EXPECT_TRUE(Logged(line)) << line << "\n" << FakeBrowserLog();
    }
    EXPECT_TRUE(Logged("Navigate2 " + install_.Base() + "\\TbThes\\Page\\word.htm")) << FakeBrowserLog();
    IDocHostUIHandler* handler = FakeBrowserHandler();
    ASSERT_TRUE(handler);
    POINT p{3, 3};
    EXPECT_EQ(handler->ShowContextMenu(0, &p, nullptr, nullptr), S_OK) << "no context menu";

    // A word link, in either case, looks up the input field's text and goes on to its own
    // address. Its lookup navigates to the new result page first, and each of the pages
    // brings a document of its own that gets the handler.
    struct Link {
      const wchar_t* url;
      const char* logged;
      const char* input;
    };
    for (const Link& link : {Link{L"?TBWORD'zz'", "link ?TBWORD'zz'", "estle"},
                             Link{L"?tbword'zz'", "link ?tbword'zz'", "brolle"}}) {
      const int handlersBefore = Count("SetUIHandler");
      run.SetInput(link.input);
      g_link = link.url;
      ::PostMessageW(run.hwnd(), kFollowLink, 0, 0);
      ASSERT_TRUE(WaitFor([&] { return !run.History().empty() && run.History().front() == link.input; })) << link.logged;
      ASSERT_TRUE(WaitFor([&] { return Count("SetUIHandler") == handlersBefore + 2; })) << FakeBrowserLog();
      EXPECT_TRUE(Logged(link.logged));
      EXPECT_NE(ReadFile(install_.Path(L"TbThes\\Page\\word.htm")).find(std::string("<b>") + link.input + "</b>"),
                std::string::npos);
    }
    EXPECT_FALSE(Logged("cancelled"));
    EXPECT_EQ(Count("SetUIHandler"), Count("get_Document")) << "every completed page was handed the handler";
  }
  // The dialog let go of everything: the sink, the site, the browser and its documents.
  EXPECT_TRUE(Logged("Unadvise"));
  EXPECT_TRUE(Logged("Close"));
  EXPECT_TRUE(Logged("Freed"));
  EXPECT_EQ(FakeBrowserLiveObjects(), 0);
}

TEST_F(BrowserDialogTest, APageThatIsNoHtmlDocumentGetsNoHandler) {
  Running run(install_.Base(), "bravik", [] {
    WithBrowser();
    FakeBrowserSetCustomDoc(0);
  }, &WithoutBrowser);
  ASSERT_TRUE(run.hwnd());
  EXPECT_TRUE(Logged("get_Document"));
  EXPECT_FALSE(Logged("SetUIHandler"));
}

TEST_F(BrowserDialogTest, ACallerInTheMultithreadedApartmentGetsTheViewBoxAndKeepsItsApartment) {
  std::atomic<int> result{-1};
  std::atomic<HRESULT> after{E_FAIL};
  std::thread caller([&] {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    result = TbStartThesaurus(install_.Base().c_str(), "bravik");
    // Still initialised, as the caller left it: a second initialisation only counts up.
    after = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CoUninitialize();
    CoUninitialize();
  });
  HWND hwnd = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (hwnd = ::FindWindowW(nullptr, kCaption)) != nullptr; }));
  ASSERT_TRUE(WaitFor([&] { return !g_record.Boxes().empty(); }));
  EXPECT_EQ(g_record.Boxes(), std::vector<std::string>{"page box create fialed"});
  ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
  caller.join();
  EXPECT_EQ(result.load(), 1);
  EXPECT_EQ(after.load(), S_FALSE);
}

}  // namespace
