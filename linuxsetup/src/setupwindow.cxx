/*
 * Lays out the installer's main window as a head strip above two panes and keeps their colours in
 * step with the display. The panes exist only from InitChildren on, so layout and colouring skip
 * null ones. A click on the close box is passed to the application object.
 */
#include "setupwindow.hxx"

#include <vos/mutex.hxx>

namespace {

// An application window that moves and has a close box, but no sizing border.
constexpr WinBits kWindowBits = WB_APP | WB_CLOSEABLE | WB_MOVEABLE | WB_CLIPCHILDREN;

}  // namespace

SetupWindow::SetupWindow() : WorkWindow(nullptr, kWindowBits) { SetOutputSizePixel(kClientSize); }

SetupWindow::~SetupWindow() {
  head_.reset();
  left_.reset();
  cont_.reset();
}

void SetupWindow::InitChildren(ResMgr* resources) {
  head_ = std::make_unique<HeadWin>(this, 0, resources);
  left_ = std::make_unique<LeftWin>(this, 0, resources);
  cont_ = std::make_unique<ContWin>(this, 0, resources);
  // Colours and positions come before Show, so that no pane appears unplaced.
  SetBackColor();
  Resize();
  head_->Show();
  left_->Show();
  cont_->Show();
}

void SetupWindow::SetBackColor() {
  const bool dark = GetDisplayBackground().IsDark();
  const bool highContrast = GetSettings().GetStyleSettings().GetHighContrastMode();
  if (head_) head_->SetDark(dark);
  if (left_) left_->SetDark(dark);
  if (cont_) cont_->SetDark(dark);
  for (Window* pane : {static_cast<Window*>(head_.get()), static_cast<Window*>(left_.get()), static_cast<Window*>(cont_.get())})
    if (pane) setup::UseCommonBackground(*pane);
  // High contrast counts here even on a light background.
  if (left_) left_->SetDarkOrHighContrast(dark || highContrast);
}

// cont_ takes the fixed-width column at the left edge, left_ the rest to its right. Sizes stop at
// 0: a window lower than kHeadHeight gives both height 0.
void SetupWindow::Resize() {
  vos::LockGuard guard(Application::GetSolarMutex());
  const Size size = GetOutputSizePixel();
  const long below = std::max(size.Height() - kHeadHeight, 0L);
  if (head_) head_->SetPosSizePixel(Point(0, 0), Size(size.Width(), kHeadHeight));
  if (cont_) cont_->SetPosSizePixel(Point(0, kHeadHeight), Size(kColumnWidth, below));
  if (left_) left_->SetPosSizePixel(Point(kColumnWidth, kHeadHeight), Size(std::max(size.Width() - kColumnWidth, 0L), below));
  if (pSetupApp) pSetupApp->MainWindowResize();
}

void SetupWindow::DataChanged(const DataChangedEvent& event) {
  WorkWindow::DataChanged(event);
  if (event.GetType() == CHANGED_SETTINGS && (event.GetFlags() & SETTINGS_STYLE)) SetBackColor();
}

// False on every path: the window stays open and ExitHdl handles the request, except in response
// mode or while the agenda is closing.
bool SetupWindow::Close() {
  SetupApp* app = pSetupApp;
  if (!app || app->IsResponseMode()) return false;
  if (app->pAgenda && app->pAgenda->GetState() == SiAgenda::STATE_CLOSING) return false;
  app->ExitHdl(nullptr);
  return false;
}
