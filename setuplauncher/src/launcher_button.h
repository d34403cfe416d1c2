// CLauncherButton: an owner-drawn push button drawn flat: no bevel while the pointer is away,
// a thin raised frame while it is over the button, a sunken one while it is pressed. Its face is
// a solid colour per state or, made transparent, a copy of the parent's background under it, so
// a dialog picture shows through; the caption is centred over it.
//
// It also carries hooks that the launcher leaves unset: icons or bitmaps beside the caption, a
// check-box mode, a pop-up menu, a web address opened on click, a cursor of its own and a
// tooltip (created inactive, with no tip).
#pragma once

#include "mfc/bcmenu.h"
#include "mfc/wnd.h"

class CLauncherButton : public CButton {
 public:
  // Colour indices: face and text with the pointer in, with the pointer out, and when focused.
  enum { kFaceIn = 0, kTextIn = 1, kFaceOut = 2, kTextOut = 3, kFaceFocus = 4, kTextFocus = 5 };
  // Where the image goes.
  enum { kImageLeft = 0, kImageAbove = 1, kImageRight = 2 };

  CLauncherButton();
  ~CLauncherButton() override;

  // 3 for an index above 5 (nothing changes), else 0.
  int SetStateColor(BYTE index, COLORREF colour, BOOL repaint = FALSE);
  COLORREF GetStateColor(BYTE index) const { return index < 6 ? m_colors[index] : CLR_INVALID; }
  // Faces to the system's button face, texts to its button text.
  void SetDefaultColors(BOOL repaint = TRUE);
  // The face shows the parent's background, copied anew at the next draw.
  void EnableTransparency(BOOL repaint = TRUE);
  void SetFlat(BOOL flat, BOOL repaint = TRUE);
  // Flat mode draws the hover and press frames.
  void SetBorder(BOOL border, BOOL repaint = TRUE);
  // Flat mode draws the focus rectangle too.
  void SetFlatFocus(BOOL flatFocus, BOOL repaint = TRUE);
  // Hover needs no active window (the default).
  void SetAlwaysTrack(BOOL always) { m_bAlwaysTrack = always; }
  // Check-box mode only: any non-zero state checks.
  void SetCheck(int state, BOOL repaint = TRUE);
  int GetCheck() const { return m_nCheck; }
  // At most 259 bytes of `url` (none clears it); a click then opens it through the shell.
  void SetUrl(const char* url);
  const char* GetUrl() const { return m_szUrl; }
  // The images shown with the pointer in and out (out may be none); the button owns them.
  void SetIcons(HICON in, HICON out);
  // Bitmaps whose `transparent` colour lets the face show; the button owns them.
  void SetBitmaps(HBITMAP in, COLORREF transparentIn, HBITMAP out = nullptr, COLORREF transparentOut = 0);
  void SetAlignment(BYTE alignment, BOOL repaint = TRUE);
  // Destroys the icons, bitmaps and masks when asked, and empties the image slots.
  void FreeImages(BOOL destroy = TRUE);
  // A pop-up menu (its first sub-menu) shown below the button on click; the chosen command is
  // posted to `target`.
  BOOL SetMenu(UINT menuId, HWND target);
  // A cursor resource of the program shown over the button; FALSE when it has none of that id.
  BOOL SetButtonCursor(UINT cursorId);

  BOOL IsHovering() const { return m_bHover; }
  BOOL IsDefault() const { return m_bDefault; }
  BOOL IsCheckBox() const { return m_bCheckBox; }

  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  virtual void FillFace(HDC dc, const RECT& r);
  virtual void FrameFace(HDC dc, const RECT& r);

  BOOL OnSetCursor(HWND wnd, UINT hitTest, UINT message);
  void OnKillFocus(HWND next);
  void OnMouseMove(UINT flags, POINT point);
  void OnSysColorChange();
  BOOL OnClicked();
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnEnable(BOOL enable);
  void OnCancelMode();
  UINT OnGetDlgCode();
  HBRUSH CtlColor(CDC* dc, UINT type);
  LRESULT OnMenuChar(UINT ch, UINT flags, CMenu* menu);
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
  LRESULT OnSetStyle(WPARAM style, LPARAM redraw);
  LRESULT OnMouseLeave(WPARAM, LPARAM);
  LRESULT OnSetCheck(WPARAM state, LPARAM);
  LRESULT OnGetCheck(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  struct IconSlot {
    HICON icon = nullptr;
    int width = 0, height = 0;
  };
  struct BitmapSlot {
    HBITMAP bitmap = nullptr;
    HBITMAP mask = nullptr;
    int width = 0, height = 0;
  };
  void FreeIcons(BOOL destroy);
  void FreeBitmaps(BOOL destroy);
  void CancelHover();
  void PaintBackground(HDC dc);
  void ReleaseBackground();
  void DrawImage(HDC dc, const RECT& item);
  RECT PrepareImageRect(const RECT& item, int width, int height) const;
  void DrawCaption(HDC dc, const RECT& item, const CString& caption);
  void Repaint(BOOL repaint) {
    if (repaint && m_hWnd) Invalidate(TRUE);
  }

  BOOL m_bFlat = TRUE;
  BOOL m_bHover = FALSE;
  BOOL m_bTransparent = FALSE;
  BOOL m_bPressed = FALSE;
  BOOL m_bFocused = FALSE;
  BOOL m_bDisabled = FALSE;
  BOOL m_bDefault = FALSE;
  BOOL m_bCheckBox = FALSE;
  BYTE m_nAlign = kImageLeft;
  BOOL m_bBorder = TRUE;
  BOOL m_bFlatFocus = FALSE;
  COLORREF m_colors[6];
  HWND m_hMenuTarget = nullptr;
  BOOL m_bMenuOpen = FALSE;
  BCMenu m_menu;
  CToolTipCtrl m_tip;
  CDC m_background;
  CBitmap m_backgroundBitmap;
  HGDIOBJ m_hOldBackground = nullptr;
  HCURSOR m_hCursor = nullptr;
  BOOL m_bAlwaysTrack = TRUE;
  int m_nCheck = 0;
  IconSlot m_icons[2];      // pointer in, pointer out
  BitmapSlot m_bitmaps[2];  // pointer in, pointer out
  char m_szUrl[260] = {};
  BOOL m_bEmboss = TRUE;
};
