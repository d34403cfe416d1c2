// CBackdropDialog: a dialog whose background is a BMP picture instead of the system's dialog
// colour. Its buttons and static texts let the picture show through them, and the picture's
// palette is kept realised on displays of 256 colours.
#pragma once

#include "dib.h"
#include "mfc/wnd.h"

class CBackdropDialog : public CDialog {
 public:
  // How the picture covers the client area.
  enum Mode { kTile = 0, kStretch = 1, kCentre = 2 };

  CBackdropDialog(UINT templateId, CWnd* parent);
  ~CBackdropDialog() override = default;

  // Sets the mode and loads the picture; a picture that does not load leaves the dialog
  // without one (a plain dialog). The next erase uses both.
  void SetBackground(const CString& path, int mode);
  const CDib& GetPicture() const { return m_picture; }

 protected:
  void DoDataExchange(CDataExchange*) override {}
  BOOL OnEraseBkgnd(CDC* dc);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
  BOOL OnQueryNewPalette();
  void OnPaletteChanged(CWnd* changer);
  DECLARE_MESSAGE_MAP()

 private:
  void Init();
  CDib m_picture;
  int m_nMode = kTile;
  CBrush m_brush;  // the system's hollow brush
};
