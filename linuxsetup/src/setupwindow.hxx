// The installer's main window and its three panes: the head strip across the top, the
// column on the left with the fixed picture (and the slide show), and the progress pane to
// its right with the bar, the animation and the labels that name the running phase.
//
// The agenda thread reaches the panes through the agenda callback, always under the solar
// mutex; the operations below that take it themselves say so.
#pragma once

#include "gifanimator.hxx"
#include "setupapp.hxx"

#include <setup/agenda.hxx>

#include <vcl/fixed.hxx>
#include <vcl/font.hxx>
#include <vcl/timer.hxx>
#include <vcl/virdev.hxx>
#include <vcl/window.hxx>

#include <climits>
#include <memory>
#include <vector>

class SiProgressBar;
struct SiSlide;
class VirtualDevice;
class ResMgr;

namespace setup {

// A picture file (BMP, XPM or GIF) whose magenta pixels, each channel within 5 of
// 0xFF00FF, are transparent; empty when the file is missing, unreadable or not a picture.
Image LoadMaskedImage(const std::string& path);

}  // namespace setup

// The head strip: the product's picture, or its name, on the common background.
class HeadWin : public Window {
 public:
  HeadWin(Window* parent, WinBits bits, ResMgr* resources);

  // The name shows from now on (at the next paint).
  void SetProductName(const String& name);
  // The script's pictures, named relative to the folder the program started from. The
  // product picture of a product whose name says "suite" is the "_cjk" variant of the named
  // file where there is one; without a readable picture the name shows.
  void SetProductBMP(const ByteString& name);
  // With the vendor picture also its high-contrast twin: the name's base with "_hc".
  void SetVendorBMP(const ByteString& name);
  void SetLogoBMP(const ByteString& name);
  void SetDark(bool dark) { dark_ = dark; }

  bool IsTextMode() const { return textMode_; }
  bool IsDark() const { return dark_; }
  const String& GetProductName() const { return productName_; }
  const Image& GetProductImage() const { return product_; }
  const Image& GetVendorImage() const { return vendor_; }
  const Image& GetVendorImageHC() const { return vendorHC_; }
  const Image& GetLogoImage() const { return logo_; }
  // The font the name is drawn with: the header font at the largest height the strip holds.
  Font GetNameFont() const;

  // Takes the solar mutex.
  void Paint(const Rectangle& rect) override;

 private:
  // A picture named beside the program, when the name is not empty and names a file
  // (`file` tells which).
  bool LoadPicture(const ByteString& name, Image& image, std::string* file);

  bool textMode_ = true;
  bool dark_ = false;
  Image vendor_, vendorHC_, product_, logo_;
  Font headerFont_;
  String productName_;
};

// A label of the progress pane. Its own-update flag is set while the pane applies its
// formatting; a style change of the desktop, which comes while the flag is clear, gives
// the label back the style it had, so it keeps the pane's font and colour.
class FixedTextDC : public FixedText {
 public:
  FixedTextDC(Window* parent, const ResourceId& id);
  sal_uInt16 GetResId() const { return id_; }
  void SetOwnUpdate(bool on) { ownUpdate_ = on; }
  bool IsOwnUpdate() const { return ownUpdate_; }
  void DataChanged(const DataChangedEvent& event) override;

 private:
  sal_uInt16 id_;
  bool ownUpdate_ = true;
};

// The progress pane.
class LeftWin : public Window {
 public:
  // The labels in the order they are built; 1032 names the current item, the others the
  // phases, and all phases share one place.
  static constexpr sal_uInt16 kLabelIds[] = {1032, 1001, 1002, 1003, 1004, 1013, 1005, 1007, 1008, 1009, 1010, 1011, 1012};
  static constexpr sal_uInt16 kItemLabel = 1032;
  static constexpr long kNoEstimate = LONG_MAX;

  LeftWin(Window* parent, WinBits bits, ResMgr* resources);
  ~LeftWin() override;

  // A run's progress: the bar (and the estimate's timer) from StartProgress to the first
  // action whose length nobody knows, then the animation, until StopProgress.
  void StartProgress();
  void StopProgress();
  // Nothing while there is no bar.
  void SetPercentage(unsigned short percent);
  void StartUnknownProgress();
  void StopUnknownProgress();
  // The sub-mode of the next run, which decides the labels it marks; hides every label.
  // Takes the solar mutex; the environment and the counters are not needed.
  void ShowInstInfo(bool show, SiInstallSubMode mode, SiEnvironment* env, sal_uInt16 index, sal_uInt16 count);
  // Marks the labels of the running action (a repeat, and a procedure call, only when
  // forced). Actions of types 4, 5 and 11 replace the bar by the animation for the rest of
  // the run. Takes the solar mutex.
  void SetActionType(SiActionType type, bool force);
  // Bold in the product's colour when marked, else normal in grey; grey always with `grey`.
  // A marked label is shown. Takes the solar mutex.
  void SetFTColor(FixedTextDC& label, bool marked, bool grey);
  // Draws again the band below the bar where a time would go; nothing without a bar. Takes
  // the solar mutex.
  void DrawTime();
  // The phase labels take their texts from the resources again.
  void LanguageChanged();
  // The item being worked on: the label shows the latest one a few times a second (from
  // the main loop), as a paint for each file of a run would slow the run down.
  void SetItemText(const String& text);
  void SetDark(bool dark) { dark_ = dark; }
  void SetDarkOrHighContrast(bool on) { darkOrHighContrast_ = on; }

  FixedTextDC& GetLabel(sal_uInt16 id) const;
  SiProgressBar* GetProgressBar() const { return bar_.get(); }
  GifAnimator& GetAnimator() { return animator_; }
  SiInstallSubMode GetSubMode() const { return subMode_; }
  SiActionType GetActionType() const { return action_; }
  bool IsProgressRunning() const { return running_; }
  bool IsDark() const { return dark_; }
  unsigned short GetPercentage() const { return percentage_; }
  // The estimate of a run's whole length and of the time it still needs, in seconds, as
  // the timer has them; kNoEstimate before there is one. Neither is shown.
  long GetEstimate() const { return estimate_; }
  long GetRemainingSeconds() const { return remaining_; }

  // Each takes the solar mutex.
  void Paint(const Rectangle& rect) override;
  void Resize() override;
  void DataChanged(const DataChangedEvent& event) override;

  DECL_LINK(TimeoutHdl, Timer*);
  DECL_LINK(ItemHdl, Timer*);

 private:
  Rectangle TimeBand() const;

  ResMgr* resources_;
  std::vector<std::unique_ptr<FixedTextDC>> labels_;  // in kLabelIds order
  SiInstallSubMode subMode_ = SUBMODE_NONE;
  std::unique_ptr<SiProgressBar> bar_;
  bool running_ = false, darkOrHighContrast_ = false, dark_ = false;
  unsigned short percentage_ = 0;
  std::uint64_t startMs_ = 0;
  long remaining_ = kNoEstimate;
  AutoTimer estimateTimer_;
  long estimate_ = kNoEstimate;
  SiActionType action_ = ACT_NONE;
  String pendingItem_;
  Timer itemTimer_;
  GifAnimator animator_;
};

// The fade effect a slide names: the 42 names of the presentation effects ("FadeEffect_"
// and the member, in any case), each its number; anything else 0, no effect.
long _StrAsFadeType(const ByteString& name);
// "SLOW" 0, "FAST" 2, anything else 1, in any case.
long _StrAsFadeSpeed(const ByteString& name);

// The column: the fixed picture of the resources at (25, 7) over the slide show of a new
// installation. Each slide is its bitmap centred in the column with its text over it,
// composed once into a picture that later paints copy; a slide that names a fade comes in
// with it.
class ContWin : public Window {
 public:
  ContWin(Window* parent, WinBits bits, ResMgr* resources);
  ~ContWin() override;

  // Shows `slide` (its variant for the user-interface language, where it has one), with
  // its fade. Takes the solar mutex.
  void AnimSlide(const SiSlide* slide);
  // The column shows only its background; the fixed picture comes back with the next paint.
  void Reset();
  // Composes the picture when there is none (and fades it in when a fade is pending),
  // else copies it to the column. Takes the solar mutex.
  void ReDrawVDev();
  // Each takes the solar mutex.
  void DrawSlideBitmap(OutputDevice* device);
  // Pass 0 places the text's origin; pass 1 draws the title and the lines.
  void DrawSlideText(OutputDevice* device, unsigned char pass);

  void SetDark(bool dark) { dark_ = dark; }
  bool IsDark() const { return dark_; }
  const Image& GetFixedImage() const { return fixedImage_; }
  const SiSlide* GetCurrentSlide() const { return slide_; }
  const Image& GetSlideImage() const { return slideImage_; }
  const VirtualDevice* GetPicture() const { return picture_.get(); }
  bool IsFadePending() const { return fadePending_; }
  long GetFadeEffect() const { return fadeEffect_; }
  long GetFadeSpeed() const { return fadeSpeed_; }
  const Point& GetTextOrigin() const { return textOrigin_; }

  // Each takes the solar mutex.
  void Paint(const Rectangle& rect) override;
  void Resize() override;
  void DataChanged(const DataChangedEvent& event) override;

 private:
  Point BitmapOrigin() const;

  std::unique_ptr<VirtualDevice> picture_;
  const SiSlide* slide_ = nullptr;
  Image fixedImage_;
  Point textOrigin_;
  Image slideImage_;
  bool fadePending_ = false;
  bool dark_ = false;
  long fadeEffect_ = 0;
  long fadeSpeed_ = 1;
};

// The installer's only top-level window while it runs with a user interface: a fixed-size
// application window of 567 x 347 pixels. Closing it asks the application (its exit
// handler) rather than closing it.
class SetupWindow : public WorkWindow {
 public:
  static constexpr Size kClientSize{567, 347};
  static constexpr long kHeadHeight = 22, kColumnWidth = 180;

  SetupWindow();
  ~SetupWindow() override;

  // Makes the panes (with the resources of "set") and shows them.
  void InitChildren(ResMgr* resources);
  // Every pane takes the common background; the panes learn whether it is dark.
  void SetBackColor();

  HeadWin* GetHeadWin() const { return head_.get(); }
  LeftWin* GetLeftWin() const { return left_.get(); }
  ContWin* GetContWin() const { return cont_.get(); }

  // Takes the solar mutex.
  void Resize() override;
  void DataChanged(const DataChangedEvent& event) override;
  // Passes the request to the application's exit handler, except in a run from a response
  // file and while an agenda closes; the window stays either way.
  bool Close() override;

 private:
  std::unique_ptr<HeadWin> head_;
  std::unique_ptr<LeftWin> left_;
  std::unique_ptr<ContWin> cont_;
};
