/*
 * Runs the dictionary window: takes a word from the input box, sends it through both dictionaries,
 * has the result page written and shows it in the embedded view. The found state, offset and
 * neighbours stay in the two CDictionary objects between messages, so a step or a word list starts
 * from where the last find or step ended. OnInitDialog places and subclasses the controls before
 * it uses them, and loads the indexes before the first look-up.
 */
#include "dictionary_dlg.h"

#include "resource.h"
#include "result_page.h"

namespace {
const char kLogo[] = "pic\\standardlibary.jpg";
// Has to name the same file that ResultPagePath builds, or the view would show something other
// than the page just written.
const char kWordPage[] = "TbThes\\Page\\word.htm";
const char kStartPage[] = "TbThes\\Page\\def.htm";
const int kHistorySize = 10;
}  // namespace

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

CDictionaryDlg::CDictionaryDlg(const CString& baseFolder, CWnd* parent)
    : CDialog(IDD_DICTIONARY, parent), m_strBase(baseFolder) {
  // Loaded without LR_SHARED, so the icon belongs to this object and the destructor destroys it.
  // The zero sizes with LR_DEFAULTSIZE give the system's icon size.
  m_hIcon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_DICTIONARY), IMAGE_ICON,
                                            0, 0, LR_DEFAULTSIZE));
}

CDictionaryDlg::~CDictionaryDlg() {
  delete m_pView;
  if (m_hIcon) ::DestroyIcon(m_hIcon);
}

// The leading :: picks the free function; without it the method would call itself.
CString CDictionaryDlg::NormalizePath(const CString& path) { return ::NormalizePath(path); }

void CDictionaryDlg::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_WORD, m_strWord); }

BOOL CDictionaryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CString about;
  about.LoadString(IDS_ABOUTBOX);
  if (!about.IsEmpty()) {
    if (HMENU menu = GetSystemMenu(FALSE)) {
      ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      ::AppendMenuA(menu, MF_STRING, IDM_ABOUTBOX, about);
    }
  }
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  // Fixed pixels, as the pictures and the page are laid out for them.
  MoveWindow(287, 199, 450, 371);
  ShowWindow(SW_SHOW);
  ::ShowWindow(GetDlgItemHwnd(IDC_ENTER), SW_HIDE);  // Enter still sends its command

  PlaceControl(IDC_INPUT_LABEL, 6, 12, 42, 18);
  PlaceControl(IDC_WORD, 48, 12, 245, 18);
  PlaceControl(IDC_TRANSLATE, 304, 12, 24, 17);
  PlaceControl(IDC_UP_BUTTON, 338, 12, 24, 17);
  PlaceControl(IDC_DOWN_BUTTON, 372, 12, 24, 17);
  PlaceControl(IDC_MENU_BUTTON, 406, 12, 24, 17);
  PlaceControl(IDC_WORD_LIST, 6, 47, 164, 282);
  PlaceControl(IDC_VIEW_PLACE, 173, 47, 271, 282);
  m_history.SubclassDlgItem(IDC_WORD, this);
  m_wordList.SubclassDlgItem(IDC_WORD_LIST, this);

  struct ButtonSetup {
    CImageButton* button;
    int id;
    UINT normal, pressed, hover;
  };
  const ButtonSetup setups[] = {
      {&m_btnTranslate, IDC_TRANSLATE, IDB_TRANSLATE_NORMAL, IDB_TRANSLATE_PRESSED, IDB_TRANSLATE_HOVER},
      {&m_btnUp, IDC_UP_BUTTON, IDB_UP_NORMAL, IDB_UP_PRESSED, IDB_UP_HOVER},
      {&m_btnDown, IDC_DOWN_BUTTON, IDB_DOWN_NORMAL, IDB_DOWN_PRESSED, IDB_DOWN_HOVER},
      {&m_btnMenu, IDC_MENU_BUTTON, IDB_MENU_NORMAL, IDB_MENU_PRESSED, IDB_MENU_HOVER},
  };
  for (const ButtonSetup& s : setups) {
    s.button->SubclassDlgItem(s.id, this);
    s.button->SetBitmaps(s.normal, s.pressed, s.hover);
    s.button->SetCursorId(IDC_HAND_CURSOR);
  }
  InitWordListColumn();

  m_pView = CreateResultView();
  const RECT empty{0, 0, 0, 0};
  // The view starts with an empty rectangle and is moved over its placeholder below. On failure
  // the pointer goes back to null, which ShowPage tests and the destructor can delete.
  if (!m_pView || !m_pView->Create("", WS_CHILD | WS_VISIBLE, empty, this, IDC_VIEW)) {
    delete m_pView;
    m_pView = nullptr;
    AfxMessageBox("page box create fialed", MB_OK);
    return TRUE;
  }
  RECT place;
  ::GetWindowRect(GetDlgItemHwnd(IDC_VIEW_PLACE), &place);
  // GetWindowRect answers in screen coordinates, while a child window is moved in its parent's
  // client coordinates.
  ScreenToClient(&place);
  m_pView->MoveWindow(place);
  ::ShowWindow(GetDlgItemHwnd(IDC_VIEW_PLACE), SW_HIDE);

  m_englishChinese.SetLogo(kLogo);
  m_chineseEnglish.SetLogo(kLogo);
  // The base folder is normalised here because LoadIndex opens the path as a plain file and cuts
  // it at the last backslash to find the folder of the data file.
  const CString lib = NormalizePath(m_strBase) + "\\" + "TbThes\\Lib";
  m_englishChinese.SetIndexPath(lib + "\\free.idx");
  m_chineseEnglish.SetIndexPath(lib + "\\freece.idx");
  // A result of 0 needs no handling: the key map is then empty, and FindWord finds nothing in it.
  m_englishChinese.LoadIndex();
  m_chineseEnglish.LoadIndex();

  if (!m_strWord.IsEmpty()) {
    ::SetDlgItemTextA(m_hWnd, IDC_WORD, m_strWord);
    // Lookup reads the word back from the input box, so the box has to be filled first. It does
    // not touch the word list, hence the separate call after it.
    Lookup();
    FillWordList();
  } else {
    ShowPage(kStartPage);
  }
  return TRUE;
}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDictionaryDlg, CDialog)
  ON_WM_SYSCOMMAND()
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_COMMAND(ID_MENU_ABOUT, OnAbout)
  ON_COMMAND(IDC_MENU_BUTTON, OnMenuButton)
  ON_COMMAND(ID_MENU_CLOSE, OnMenuClose)
  ON_COMMAND(IDC_UP_BUTTON, OnPrevious)
  ON_WM_CREATE()
  ON_COMMAND(IDC_DOWN_BUTTON, OnNext)
  ON_COMMAND(IDC_ENTER, OnEnterKey)
  ON_CBN_EDITCHANGE(IDC_WORD, OnEditChangeWord)
  ON_COMMAND(IDC_TRANSLATE, OnTranslate)
  ON_CBN_SELCHANGE(IDC_WORD, OnSelChangeWord)
  ON_NOTIFY(NM_CLICK, IDC_WORD_LIST, OnClickWordList)
  ON_NOTIFY(NM_DBLCLK, IDC_WORD_LIST, OnDblClkWordList)
  ON_NOTIFY(LVN_ITEMCHANGING, IDC_WORD_LIST, OnWordListItemChange)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_WORD_LIST, OnWordListItemChange)
END_MESSAGE_MAP()

void CDictionaryDlg::OnSysCommand(UINT id, LPARAM) {
  // Windows uses the low four bits of a system command itself, so they are masked off before
  // comparing. Other commands must reach Default, or moving and closing the window would stop
  // working.
  if ((id & 0xFFF0) != IDM_ABOUTBOX) {
    Default();
    return;
  }
  CAboutDlg about;
  about.DoModal();
}

HCURSOR CDictionaryDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

int CDictionaryDlg::OnCreate(LPCREATESTRUCT create) { return CDialog::OnCreate(create); }

// For LVN_ITEMCHANGING a result of 0 lets the change go ahead; a nonzero one would forbid it.
void CDictionaryDlg::OnWordListItemChange(NMHDR*, LRESULT* result) { *result = 0; }

void CDictionaryDlg::OnPaint() {
  if (!IsIconic()) {
    Default();
    return;
  }
  PaintIconic(m_hIcon);
}

void CDictionaryDlg::OnAbout() {
  CAboutDlg about;
  about.DoModal();
}

void CDictionaryDlg::OnMenuButton() { ShowPopupMenu(IDR_POPUP_MENU); }

void CDictionaryDlg::OnMenuClose() { OnOK(); }

void CDictionaryDlg::OnPrevious() {
  StepBack();
  AfterStep();
}

void CDictionaryDlg::OnNext() {
  StepForward();
  AfterStep();
}

// A step, a look-up and typing are each one operation on a dictionary's data file, which its
// calls share; the two dictionaries take turns, so neither holds its file while the other reads.
void CDictionaryDlg::StepBack() {
  for (CDictionary* d : {&m_englishChinese, &m_chineseEnglish}) {
    CDictionary::Operation step(*d, CDictionary::Operation::kStep);
    d->MoveBy(1, FALSE);
    // Mode 0, because the entry stepped to begins with a different word from the current one. If
    // MoveBy found no marker, m_bFound is clear and this returns at once.
    d->ReadEntry(0);
  }
}

void CDictionaryDlg::StepForward() {
  for (CDictionary* d : {&m_englishChinese, &m_chineseEnglish}) {
    CDictionary::Operation step(*d, CDictionary::Operation::kStep);
    d->MoveBy(1, TRUE);
    d->ReadEntry(0);
  }
}

void CDictionaryDlg::AfterStep() {
  FillWordList();
  if (RenderResultPage()) {
    ShowPage(kWordPage);
    AddToHistory();
  } else {
    ShowPage(kStartPage);
  }
}

void CDictionaryDlg::OnEnterKey() {
  m_strWord = InputText();
  Lookup();
}

void CDictionaryDlg::OnTranslate() {
  m_strWord = InputText();
  Lookup();
}

void CDictionaryDlg::OnEditChangeWord() {
  m_strWord = InputText();
  // The list comes from English-Chinese when it lists, else from Chinese-English.
  const CStringArray* words = nullptr;
  for (CDictionary* d : {&m_englishChinese, &m_chineseEnglish}) {
    CDictionary::Operation typing(*d, CDictionary::Operation::kTyping);
    d->FindWord(m_strWord);
    // FindWord runs for both dictionaries so that each follows the typing, but the second lists
    // only when the first did not. The pointer refers to the dictionary's own array, which its
    // next listing refills.
    if (!words && d->ListNeighbours(-1) == 1) words = &d->GetNeighbours();
  }
  ShowWordList(words);
}

void CDictionaryDlg::OnSelChangeWord() {
  const int selected = m_history.GetCurSel();
  if (selected < 0) return;
  // The edit part of a combo box does not yet hold the new choice when this notification arrives,
  // so the text is put there for Lookup to read.
  m_strWord = m_history.GetLBText(selected);
  ::SetDlgItemTextA(m_hWnd, IDC_WORD, m_strWord);
  Lookup();
}

CString CDictionaryDlg::SelectedListWord() const { return m_wordList.GetItemText(m_wordList.GetSelectionMark(), 0); }

void CDictionaryDlg::OnClickWordList(NMHDR*, LRESULT* result) {
  ::SetDlgItemTextA(m_hWnd, IDC_WORD, SelectedListWord());
  *result = 0;
}

void CDictionaryDlg::OnDblClkWordList(NMHDR*, LRESULT* result) {
  ::SetDlgItemTextA(m_hWnd, IDC_WORD, SelectedListWord());
  Lookup();
  *result = 0;
}

CString CDictionaryDlg::InputText() const {
  // Longer input is cut to 1023 bytes and the closing zero.
  char buffer[1024] = {};
  ::GetDlgItemTextA(m_hWnd, IDC_WORD, buffer, sizeof buffer);
  return CString(buffer);
}

void CDictionaryDlg::Lookup() {
  m_strWord = InputText();
  for (CDictionary* d : {&m_englishChinese, &m_chineseEnglish}) {
    CDictionary::Operation lookup(*d, CDictionary::Operation::kLookup);
    d->FindWord(m_strWord);
    // A nonzero mode rejects an entry that does not begin with the word. FindWord alone is looser:
    // when only the prefix has a key, it stays found at the start of that block.
    d->ReadEntry(-1);
  }
  // This asks whether the file was written, not whether a word was found: a miss still writes a
  // page, without tables.
  if (RenderResultPage()) {
    ShowPage(kWordPage);
    AddToHistory();
  } else {
    ShowPage(kStartPage);
  }
}

int CDictionaryDlg::RenderResultPage() { return WriteResultPage(m_strBase, m_englishChinese, m_chineseEnglish); }

void CDictionaryDlg::ShowPage(const char* name) {
  if (m_pView) m_pView->ShowPage(m_strBase + "\\" + name);
}

void CDictionaryDlg::FillWordList() {
  const CStringArray* words = nullptr;
  if (m_englishChinese.ListNeighbours(-1) == 1) words = &m_englishChinese.GetNeighbours();
  else if (m_chineseEnglish.ListNeighbours(-1) == 1) words = &m_chineseEnglish.GetNeighbours();
  ShowWordList(words);
}

void CDictionaryDlg::ShowWordList(const CStringArray* words) {
  // Null means that neither dictionary listed, and the old list stays. An empty array is
  // different: it clears the list.
  if (!words) return;
  m_wordList.DeleteAllItems();
  for (int i = 0; i < words->GetSize(); ++i) m_wordList.InsertItem(i, words->GetAt(i));
  ::RedrawWindow(m_wordList.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CDictionaryDlg::AddToHistory() {
  if (m_strWord.IsEmpty()) return;
  for (int i = 0; i < m_history.GetCount(); ++i) {
    if (m_history.GetLBText(i) == m_strWord) {
      // The older copy goes first, so a repeated word moves to the top instead of appearing twice.
      m_history.DeleteString(i);
      break;
    }
  }
  m_history.InsertString(0, m_strWord);
  // Each call adds at most one item, so one deletion is enough: an eleventh item has index 10,
  // which is kHistorySize.
  if (m_history.GetCount() > kHistorySize) m_history.DeleteString(kHistorySize);
}

void CDictionaryDlg::ShowPopupMenu(UINT id) {
  CMenu menu;
  if (!menu.LoadMenu(id)) return;
  // The popup belongs to menu and is destroyed with it, so menu has to live until TrackPopupMenu
  // returns.
  HMENU popup = menu.GetSubMenu(0);
  if (!popup) return;
  RECT r;
  GetWindowRect(&r);
  ::TrackPopupMenu(popup, TPM_LEFTBUTTON, r.right - 30, r.top + 44, 0, m_hWnd, nullptr);
}

void CDictionaryDlg::PlaceControl(int id, int x, int y, int width, int height) {
  HWND control = GetDlgItemHwnd(id);
  if (!control) return;
  ::MoveWindow(control, x, y, width, height, TRUE);
  ::ShowWindow(control, SW_SHOW);
}

void CDictionaryDlg::InitWordListColumn() {
  RECT r;
  m_wordList.GetWindowRect(&r);
  // The column takes the list's full window width, 164 pixels as placed in OnInitDialog, so this
  // has to run after the list is placed and subclassed.
  m_wordList.InsertColumn(0, "", LVCFMT_LEFT, r.right - r.left);
}
