/*
 * Shows how far a run has got: phase labels that lie over each other, the item in work, and a bar
 * that gives way to an animation when a step has no known length. ShowInstInfo picks the sub-mode
 * and hides the labels, StartProgress makes the bar, then SetActionType, SetPercentage and
 * SetItemText feed the pane until StopProgress clears it. The sub-mode, the last action type, the
 * running flag and the bar pointer are shared by these methods, and a missing bar is a normal
 * state they check for. Two timers work beside them, one for the time estimate and one that thins
 * out item texts.
 */
#include "setupwindow.hxx"

#include <setup/progressbar.hxx>

#include <vos/mutex.hxx>

namespace {

// Used for the marked phase in normal display only; with dark or high contrast display SetFTColor
// takes the toolkit's label colour instead.
constexpr Color kMarkedColour(0x594FBF);
constexpr Color kGreyColour(0x666666);

// Where the labels and the bar go, in pane coordinates.
constexpr Point kPhasePos(12, 145);
constexpr Point kItemPos(62, 165);
constexpr long kItemWidth = 300, kLeftMargin = 12;
constexpr Point kBarPos(12, 100);
constexpr Size kBarSize(300, 19);
// Resize derives the bar's top from this: 145 - 19 - 26 = 100, the same height as kBarPos, so the
// bar does not jump on the first resize.
constexpr long kBarToPhase = 26;
constexpr long kBandGap = 10, kBandHeight = 30;
constexpr unsigned long kEstimateMs = 500;
constexpr unsigned long kItemMs = 50;
// So large that the first real estimate gives a ratio near 0 in TimeoutHdl and is not yet taken as
// steady.
constexpr long kStartEstimate = 9999999;

// The action types as bits of a set; types outside 1 to 30 count as "other" (bit 0).
constexpr std::uint32_t Bit(int type) { return type >= 1 && type <= 30 ? 1u << type : 1u; }
constexpr std::uint32_t kEveryType = ~0u;
// The types that have a label of their own in PANE_INSTALL; label 1001 takes the rest, "other"
// included.
constexpr std::uint32_t kNamedInstallSteps = Bit(1) | Bit(2) | Bit(3) | Bit(4) | Bit(11) | Bit(12);

// Which label of a sub-mode's group is marked for which action types; the other labels of
// the group are unmarked, and those of other groups are left as they are.
struct Marking {
  SiInstallSubMode mode;
  sal_uInt16 label;
  std::uint32_t types;
};
// Row order counts within a sub-mode, because each marked label is raised to the top. In
// PANE_WORKSTATION 1001 is marked for every type, but for type 1 the later row 1002 ends up above
// it.
constexpr Marking kMarkings[] = {
    {PANE_INSTALL, 1001, kEveryType & ~kNamedInstallSteps},
    {PANE_INSTALL, 1002, Bit(1)},
    {PANE_INSTALL, 1003, Bit(2) | Bit(3)},
    {PANE_INSTALL, 1004, Bit(4) | Bit(12)},
    {PANE_INSTALL, 1013, Bit(11)},
    {PANE_WORKSTATION, 1001, kEveryType},
    {PANE_WORKSTATION, 1002, Bit(1)},
    {PANE_WORKSTATION, 1003, Bit(2) | Bit(3)},
    {PANE_WORKSTATION, 1004, Bit(4) | Bit(12)},
    {PANE_WORKSTATION, 1013, Bit(11)},
    {SUBMODE_UNINSTALL, 1007, Bit(6)},
    {SUBMODE_UNINSTALL, 1008, Bit(7)},
    {SUBMODE_UNINSTALL, 1009, Bit(8)},
    {SUBMODE_CHANGE, 1005, Bit(2) | Bit(3) | Bit(6)},
    {SUBMODE_CHANGE, 1013, Bit(11)},
    {SUBMODE_CHANGE, 1004, Bit(1)},
    {SUBMODE_RECOVER, 1010, Bit(1) | Bit(2) | Bit(3)},
    {SUBMODE_RECOVER, 1011, Bit(4) | Bit(12)},
    {SUBMODE_RECOVER, 1013, Bit(11)},
};

// For these types SetActionType swaps the bar for the animation.
bool UnknownLength(SiActionType type) { return type == ACT_WRITECONFIG || type == ACT_BUILDHELP || type == ACT_REGISTERUNO; }

}  // namespace

FixedTextDC::FixedTextDC(Window* parent, const ResourceId& id) : FixedText(parent, id), id_(id.GetId()) {}

// Keeps the label's own font and colours when the style settings change from outside, by putting
// the old style back. ownUpdate_ stops the SetSettings call made here from being handled as
// another outside change.
void FixedTextDC::DataChanged(const DataChangedEvent& event) {
  if (event.GetType() == CHANGED_SETTINGS && (event.GetFlags() & SETTINGS_STYLE) && !ownUpdate_ && event.GetOldSettings()) {
    ToolkitSettings settings = GetSettings();
    settings.SetStyleSettings(event.GetOldSettings()->GetStyleSettings());
    ownUpdate_ = true;
    SetSettings(settings, false);
    ownUpdate_ = false;
  }
  FixedText::DataChanged(event);
}

LeftWin::LeftWin(Window* parent, WinBits bits, ResMgr* resources)
    : Window(parent, bits | WB_CLIPCHILDREN), resources_(resources), animator_(this, resources) {
  for (sal_uInt16 id : kLabelIds) labels_.push_back(std::make_unique<FixedTextDC>(this, ResourceId(id, resources)));
  // The timers are only prepared here: StartProgress starts the first, SetItemText the second.
  estimateTimer_.SetTimeout(kEstimateMs);
  estimateTimer_.SetTimeoutHdl(LINK(this, LeftWin, TimeoutHdl));
  itemTimer_.SetTimeout(kItemMs);
  itemTimer_.SetTimeoutHdl(LINK(this, LeftWin, ItemHdl));
  estimate_ = kStartEstimate;
  ShowInstInfo(false, SUBMODE_NONE, nullptr, 0, 0);
}

// Timers and animation stop before the members go, so no handler runs on a pane that is half gone.
LeftWin::~LeftWin() {
  estimateTimer_.Stop();
  itemTimer_.Stop();
  animator_.StopAnim();
  bar_.reset();
}

// An unknown id yields the first label instead of failing, so kLabelIds must not be empty.
FixedTextDC& LeftWin::GetLabel(sal_uInt16 id) const {
  for (const auto& label : labels_)
    if (label->GetResId() == id) return *label;
  return *labels_.front();
}

// The strip below the bar over the pane's full width: with the bar at 100 and 19 high it starts at
// 100 + 19 + 10 = 129.
Rectangle LeftWin::TimeBand() const {
  const long top = bar_ ? bar_->GetPosPixel().Y() + bar_->GetSizePixel().Height() + kBandGap : 0;
  return Rectangle(Point(0, top), Size(GetOutputSizePixel().Width(), kBandHeight));
}

// Does nothing without a bar, which is why callers that drop the bar call this first.
void LeftWin::DrawTime() {
  vos::LockGuard guard(Application::GetSolarMutex());
  if (bar_) Invalidate(TimeBand());
}

void LeftWin::StartProgress() {
  bar_.reset();
  bar_ = std::make_unique<SiProgressBar>(this, 0);
  bar_->SetDarkDisplay(dark_);
  bar_->SetPosSizePixel(kBarPos, kBarSize);
  DrawTime();
  bar_->Show();
  // The zero percentage also keeps TimeoutHdl from dividing until the first real value arrives.
  estimate_ = kStartEstimate;
  remaining_ = kNoEstimate;
  percentage_ = 0;
  startMs_ = Timer::Now();
  estimateTimer_.Start();
  running_ = true;
}

// Also ends a run whose bar SetActionType has already replaced: the animation is stopped either
// way, and resetting an empty bar_ does no harm.
void LeftWin::StopProgress() {
  running_ = false;
  estimateTimer_.Stop();
  ShowInstInfo(true, subMode_, nullptr, 0, 0);
  DrawTime();
  StopUnknownProgress();
  bar_.reset();
}

void LeftWin::SetPercentage(unsigned short percent) {
  if (!bar_) return;
  percentage_ = percent;
  bar_->SetPercent(percent);
}

void LeftWin::StartUnknownProgress() {
  animator_.SetPos(kBarPos);
  animator_.StartAnim(dark_);
}

void LeftWin::StopUnknownProgress() { animator_.StopAnim(); }

// Only the mode has an effect. The labels stay hidden until SetActionType marks one of them.
void LeftWin::ShowInstInfo(bool, SiInstallSubMode mode, SiEnvironment*, sal_uInt16, sal_uInt16) {
  vos::LockGuard guard(Application::GetSolarMutex());
  subMode_ = mode;
  for (const auto& label : labels_) label->Hide();
}

// A repeated type changes nothing, and ACT_CALLPROCEDURE leaves the marks of the step before it.
// `force` passes both tests, so that DataChanged can apply the current marks again.
void LeftWin::SetActionType(SiActionType type, bool force) {
  if (!force && (type == action_ || type == ACT_CALLPROCEDURE)) return;
  vos::LockGuard guard(Application::GetSolarMutex());
  // One way, for the rest of the run: later percentages find no bar.
  if (UnknownLength(type) && running_) {
    running_ = false;
    DrawTime();
    estimateTimer_.Stop();
    bar_.reset();
    StartUnknownProgress();
  }
  for (const Marking& marking : kMarkings) {
    if (marking.mode != subMode_) continue;
    FixedTextDC& label = GetLabel(marking.label);
    const bool marked = (marking.types & Bit(type)) != 0;
    SetFTColor(label, marked, false);
    // The phases share one place: the marked one lies over the others.
    if (marked) label.ToTop();
  }
  // The item label belongs to no phase: it is shown with every type, bold but grey.
  SetFTColor(GetLabel(kItemLabel), true, true);
  Update();
  action_ = type;
}

// Marking shows the label and makes it bold; unmarking changes weight and colour but does not hide
// it. In dark or high contrast display both states share one colour, so the enabled state tells
// them apart as well.
void LeftWin::SetFTColor(FixedTextDC& label, bool marked, bool grey) {
  vos::LockGuard guard(Application::GetSolarMutex());
  if (marked) label.Show();
  Color colour = marked && !grey ? kMarkedColour : kGreyColour;
  ToolkitSettings settings = label.GetSettings();
  StyleSettings style = settings.GetStyleSettings();
  if (darkOrHighContrast_) {
    colour = Application::GetSettings().GetStyleSettings().GetLabelTextColor();
    label.Enable(marked);
  } else {
    label.Enable(true);
  }
  Font font = style.GetLabelFont();
  font.SetWeight(marked ? WEIGHT_BOLD : WEIGHT_NORMAL);
  style.SetLabelFont(font);
  style.SetLabelTextColor(colour);
  settings.SetStyleSettings(style);
  if (!label.IsControlBackground() || label.GetControlBackground() != setup::CommonBackground())
    label.SetControlBackground(setup::CommonBackground());
  // Without this bracket the label's DataChanged would take the new style for an outside change
  // and put the old one back.
  label.SetOwnUpdate(true);
  label.SetSettings(settings, false);
  label.Update();
  label.Flush();
  label.SetOwnUpdate(false);
  if (marked) {
    Window* app = Application::GetAppWindow();
    if (app && app->IsVisible()) label.GrabFocus();
  }
}

void LeftWin::LanguageChanged() {
  if (!resources_) return;
  for (const auto& label : labels_) {
    // The item label holds text from the run, not from the resources, so a new language leaves it
    // alone.
    if (label->GetResId() == kItemLabel) continue;
    if (auto control = resources_->GetControl(label->GetResId(), ByteString("fixedtext"))) label->SetText(control->text);
  }
}

// Only stores the text; ItemHdl shows whatever was stored last when the timer fires. Of several
// names within 50 ms just the final one is drawn.
void LeftWin::SetItemText(const String& text) {
  vos::LockGuard guard(Application::GetSolarMutex());
  pendingItem_ = text;
  if (!itemTimer_.IsActive()) itemTimer_.Start();
}

IMPL_LINK(LeftWin, ItemHdl, Timer*, ) {
  FixedTextDC& item = GetLabel(kItemLabel);
  if (item.GetText() != pendingItem_) item.SetText(pendingItem_);
  return 0;
}

// Projects the total time from the share done: 50 s at 25 percent gives 200 s, so 150 s remain.
// With a previous estimate of 210 the ratio is 0.95, inside the accepted range, and 150 is kept if
// it is below the last value. The remaining time therefore only falls during a run.
IMPL_LINK(LeftWin, TimeoutHdl, Timer*, ) {
  if (percentage_ == 0) return 0;
  const long elapsed = long((Timer::Now() - startMs_) / 1000);
  const long estimate = elapsed * 100 / percentage_;
  // An estimate made within the first second is 0 and must not become the divisor.
  if (estimate_ > 0) {
    const double ratio = double(estimate) / double(estimate_);
    const long remaining = estimate - elapsed;
    if (ratio > 0.9 && ratio < 1.0 && remaining >= 1 && remaining < remaining_) remaining_ = remaining;
  }
  estimate_ = estimate;
  return 0;
}

void LeftWin::Paint(const Rectangle&) {
  vos::LockGuard guard(Application::GetSolarMutex());
  if (IsMinimized()) return;
  animator_.Paint();
}

void LeftWin::Resize() {
  vos::LockGuard guard(Application::GetSolarMutex());
  const long width = GetOutputSizePixel().Width();
  for (const auto& label : labels_) {
    const long height = label->GetSizePixel().Height();
    if (label->GetResId() == kItemLabel)
      label->SetPosSizePixel(kItemPos, Size(kItemWidth, height));
    else
      label->SetPosSizePixel(kPhasePos, Size(std::max(width - kLeftMargin, 0L), height));
  }
  // Once the animation has taken over there is no bar to place.
  if (running_ && bar_) {
    const long height = bar_->GetSizePixel().Height();
    bar_->SetPosSizePixel(Point(kBarPos.X(), kPhasePos.Y() - height - kBarToPhase), Size(kBarSize.Width(), height));
  }
}

void LeftWin::DataChanged(const DataChangedEvent& event) {
  Window::DataChanged(event);
  if (event.GetType() != CHANGED_SETTINGS) return;
  if (event.GetFlags() & SETTINGS_UILANGUAGE) LanguageChanged();
  // The marks of a run take the new style; an idle pane marks nothing.
  if ((event.GetFlags() & SETTINGS_STYLE) && (running_ || animator_.IsRunning())) SetActionType(action_, true);
}
