// A progress bar: a sunken field that fills from the left in the highlight colour.
#pragma once

#include <vcl/ctrl.hxx>

class ProgressBar : public Control {
 public:
  explicit ProgressBar(Window* parent, WinBits style = WB_BORDER) : Control(parent, style) {}
  ProgressBar(Window* parent, const ResourceId& id) : Control(parent, id, "progressbar") {}
  // 0 to 100; larger values show a full bar.
  void SetValue(unsigned short percent);
  unsigned short GetValue() const { return percent_; }
  void Paint(const Rectangle& rect) override;

 private:
  unsigned short percent_ = 0;
};
