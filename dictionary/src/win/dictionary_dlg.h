// The English-Chinese / Chinese-English dictionary window.
#pragma once

#include "dictionary.h"
#include "html_ctrl.h"
#include "image_button.h"
#include "mfc/wnd.h"

class CDictApp : public CWinApp {
 public:
  BOOL InitInstance() override { return CWinApp::InitInstance(); }
};

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();
  DECLARE_MESSAGE_MAP()
};

class CDictionaryDlg : public CDialog {
 public:
  // Neither loads nor shows anything by contract of the caller below: TbStartThesaurus passes a
  // folder with its slashes already turned to backslashes and no parent.
  CDictionaryDlg(const CString& baseFolder, CWnd* parent);
  ~CDictionaryDlg() override;

  // Stores the word without looking it up; TbStartThesaurus calls this between construction and
  // DoModal, so the word is in place before the window starts.
  void SetWord(const char* word) { m_strWord = word; }
  // Looks the input field's text up in both directions and shows the result.
  void Lookup();
  int RenderResultPage();
  static CString NormalizePath(const CString& path);

  // For tests.
  CDictionary& EnglishChinese() { return m_englishChinese; }
  CDictionary& ChineseEnglish() { return m_chineseEnglish; }
  CTbHtmlCtrl* GetView() const { return m_pView; }
  // The index is not checked: 0 is translate, 1 up, 2 down and 3 menu, and anything else reads
  // past the array.
  CImageButton& Button(int index) { return *m_buttons[index]; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Must stay virtual: the derived dialog in exports.cpp overrides it to release the window lock
  // before this longer start-up runs.
  BOOL OnInitDialog() override;
  DECLARE_MESSAGE_MAP()

 private:
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  int OnCreate(LPCREATESTRUCT create);
  void OnAbout();
  void OnMenuButton();
  void OnMenuClose();
  void OnPrevious();
  void OnNext();
  void OnEnterKey();
  void OnEditChangeWord();
  void OnTranslate();
  void OnSelChangeWord();
  void OnClickWordList(NMHDR* header, LRESULT* result);
  void OnDblClkWordList(NMHDR* header, LRESULT* result);
  void OnWordListItemChange(NMHDR* header, LRESULT* result);

  void StepBack();
  void StepForward();
  void AfterStep();
  void FillWordList();
  void ShowWordList(const CStringArray* words);  // null leaves the list as it is
  void AddToHistory();
  void ShowPopupMenu(UINT id);
  void PlaceControl(int id, int x, int y, int width, int height);
  void InitWordListColumn();
  void ShowPage(const char* name);
  CString InputText() const;
  CString SelectedListWord() const;

  // Null until a view is made. The dialog owns the object: the view's PostNcDestroy is empty, so
  // destroying its window does not free it.
  CTbHtmlCtrl* m_pView = nullptr;
  CString m_strBase;
  CDictionary m_englishChinese;
  CDictionary m_chineseEnglish;
  CString m_strWord;
  HICON m_hIcon;
  CImageButton m_btnTranslate, m_btnUp, m_btnDown, m_btnMenu;
  // Points at this object's own members; the order here is what gives Button() its indexes.
  CImageButton* m_buttons[4] = {&m_btnTranslate, &m_btnUp, &m_btnDown, &m_btnMenu};
  CComboBox m_history;
  CListCtrl m_wordList;
};
