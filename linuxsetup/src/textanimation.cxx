#include "textanimation.hxx"

#include <osl/thread.h>
#include <vcl/metafile.hxx>
#include <vcl/svapp.hxx>
#include <vcl/virdev.hxx>
#include <vcl/window.hxx>
#include <vos/mutex.hxx>

#include <algorithm>

ImpTextAInfo::ImpTextAInfo() = default;
ImpTextAInfo::~ImpTextAInfo() = default;

TextAnimation::TextAnimation() {
  font_.SetTransparent(true);
  timer_.SetTimeout(kTickMs);
  timer_.SetTimeoutHdl(LINK(this, TextAnimation, ImpStepHdl));
}

TextAnimation::~TextAnimation() { timer_.Stop(); }

void TextAnimation::Start(OutputDevice* device, const Point& pos, const Size& size, long id) {
  if (!device) return;
  vos::LockGuard guard(Application::GetSolarMutex());
  if (!dynamic_cast<Window*>(device)) {
    // A printer or a recording: one drawing, where the text starts, inside the area.
    ImpTextAInfo item;
    item.pos = pos, item.size = size, item.device = device;
    const Font previous = device->GetFont();
    Font font = font_;
    if (font.GetHeight() == 0) font.SetHeight(ImpCalcFontHeight(*device, size));
    device->SetFont(font);
    item.extent = Extent(*device);
    const bool clipped = device->IsClipRegion();
    const Region clip = device->GetClipRegion();
    device->SetClipRegion(Region(Rectangle(pos, size)));
    const Point at = ImpCalcPoint(item, 0);
    DrawContent(*device, Point(pos.X() + at.X(), pos.Y() + at.Y()));
    if (clipped)
      device->SetClipRegion(clip);
    else
      device->SetClipRegion();
    device->SetFont(previous);
    return;
  }
  ImpTextAInfo* found = nullptr;
  for (auto& item : items_)
    if (item->device == device && (id == 0 || item->id == id)) found = item.get();
  if (found) {
    if (found->size != size) found->needsLayout = found->needsBackground = true;
    found->pos = pos, found->size = size;
    found->needsDrawing = true;
  } else {
    auto item = std::make_unique<ImpTextAInfo>();
    item->pos = pos, item->size = size, item->id = id, item->device = device;
    items_.push_back(std::move(item));
  }
  ImpStart();
}

void TextAnimation::Stop(OutputDevice* device, long id) {
  vos::LockGuard guard(Application::GetSolarMutex());
  items_.erase(std::remove_if(items_.begin(), items_.end(),
                              [&](const std::unique_ptr<ImpTextAInfo>& item) {
                                return (!device || item->device == device) && (id == 0 || item->id == id);
                              }),
               items_.end());
  if (items_.empty()) {
    timer_.Stop();
    running_ = false;
  }
}

void TextAnimation::SetMode(TextAnimationMode mode) { mode_ = mode, ImpNew(), ImpStart(); }
void TextAnimation::SetStartPos(bool inside) { startInside_ = inside, ImpNew(), ImpStart(); }
void TextAnimation::SetDirection(bool reverse) { reverse_ = reverse, ImpNew(), ImpStart(); }
void TextAnimation::SetVAlign(TextAnimationVAlign align) { valign_ = align, ImpNew(), ImpStart(); }
void TextAnimation::SetText(const ByteString& text) { text_ = text, ImpNew(), ImpStart(); }

void TextAnimation::SetFont(const Font& font) {
  font_ = font;
  font_.SetTransparent(true);
  ImpNew();
  ImpStart();
}

void TextAnimation::SetMetaFile(GDIMetaFile* picture, short orientation) {
  metaFile_ = picture;
  SetOrientation(orientation);
}

void TextAnimation::SetOrientation(short orientation) {
  // To the nearest quarter turn.
  int tenths = ((orientation % 3600) + 3600) % 3600;
  orientation_ = short((tenths + 450) / 900 % 4 * 900);
  ImpNew();
  ImpStart();
}

VirtualDevice* TextAnimation::GetFirstBackground() const { return items_.empty() ? nullptr : items_.front()->background.get(); }

long TextAnimation::ImpCalcFontHeight(OutputDevice& device, const Size& area) const {
  const long room = (Vertical() ? area.Width() : area.Height()) - 2;
  const Font previous = device.GetFont();
  Font font = font_;
  long height = room;
  while (height > 4) {
    font.SetHeight(height);
    device.SetFont(font);
    if (device.GetTextHeight() < room) break;
    height -= 2;
  }
  device.SetFont(previous);
  return std::max(height, 1L);
}

Size TextAnimation::Extent(OutputDevice& device) const {
  if (metaFile_) return metaFile_->GetPrefSize();
  const String text(text_, osl_getThreadTextEncoding());
  return Size(device.GetTextWidth(text), device.GetTextHeight());
}

Point TextAnimation::ImpCalcPoint(const ImpTextAInfo& item, long along) const {
  const long room = Vertical() ? item.size.Width() : item.size.Height();
  const long thick = Vertical() ? item.extent.Width() : item.extent.Height();
  long across = 0;
  if (valign_ == TEXTANIM_CENTER) across = (room - thick) / 2;
  if (valign_ == TEXTANIM_BOTTOM) across = room - thick;
  return Vertical() ? Point(across, along) : Point(along, across);
}

void TextAnimation::ImpNew() {
  for (auto& item : items_) item->needsLayout = item->needsDrawing = true;
}

void TextAnimation::ImpStart() {
  if (items_.empty()) return;
  vos::LockGuard guard(Application::GetSolarMutex());
  for (auto& itemPtr : items_) {
    ImpTextAInfo& item = *itemPtr;
    if (!item.needsLayout) continue;
    OutputDevice& device = *item.device;
    if (!item.compose) item.compose = std::make_unique<VirtualDevice>(device);
    item.compose->SetOutputSizePixel(item.size);
    Font font = font_;
    if (font.GetHeight() == 0) font.SetHeight(ImpCalcFontHeight(device, item.size));
    item.compose->SetFont(font);
    item.extent = Extent(*item.compose);
    const long length = Vertical() ? item.size.Height() : item.size.Width();
    const long content = Vertical() ? item.extent.Height() : item.extent.Width();
    // Forward is right to left (bottom to top): text enters where a reader's eye waits.
    switch (mode_) {
      case TEXTANIM_SCROLL:
        item.start = startInside_ ? 0 : length, item.end = -content;
        break;
      case TEXTANIM_SLIDE:
        item.start = length, item.end = 0;
        break;
      case TEXTANIM_ALTERNATE:
        item.start = std::max(length - content, 0L), item.end = std::min(length - content, 0L);
        break;
    }
    if (reverse_) {
      if (mode_ == TEXTANIM_SCROLL)
        item.start = startInside_ ? length - content : -content, item.end = length;
      else if (mode_ == TEXTANIM_SLIDE)
        item.start = -content, item.end = length - content;
      else
        std::swap(item.start, item.end);
    }
    item.current = item.start;
    item.runs = 0;
    item.backwards = item.end < item.start;
    if (item.needsBackground) {
      item.background = std::make_unique<VirtualDevice>(device);
      item.background->SetOutputSizePixel(item.size);
      if (fillBackground_) {
        item.background->SetLineColor();
        item.background->SetFillColor(fill_);
        item.background->DrawRect(Rectangle(Point(), item.size));
      } else {
        item.background->DrawOutDev(Point(), item.size, item.pos, item.size, device);
      }
      item.needsBackground = false;
    }
    item.needsLayout = false;
    item.needsDrawing = true;
  }
  ImpDraw();
  lastStep_ = Timer::Now();
  running_ = true;
  timer_.Start();
}

void TextAnimation::ImpStep() {
  const std::uint64_t now = Timer::Now();
  const long delays = long((now - lastStep_) / std::uint64_t(delay_));
  if (delays <= 0) return;
  lastStep_ += std::uint64_t(delays) * std::uint64_t(delay_);
  for (auto& itemPtr : items_) {
    ImpTextAInfo& item = *itemPtr;
    if (repeat_ >= 0 && item.runs >= repeat_) continue;
    // A slid-in text rests where it arrived.
    if (mode_ == TEXTANIM_SLIDE && item.runs > 0) continue;
    const long move = delays * step_;
    item.current += item.backwards ? -move : move;
    item.needsDrawing = true;
    const bool arrived = item.backwards ? item.current <= item.end : item.current >= item.end;
    if (!arrived) continue;
    item.current = item.end;
    ++item.runs;
    if ((repeat_ >= 0 && item.runs >= repeat_) || mode_ == TEXTANIM_SLIDE) {
      endHdl_.Call(this);
      continue;
    }
    if (mode_ == TEXTANIM_ALTERNATE) {
      std::swap(item.start, item.end);
      item.backwards = !item.backwards;
    } else {
      item.current = item.start;
    }
  }
}

void TextAnimation::DrawContent(OutputDevice& device, const Point& at) const {
  if (metaFile_) {
    metaFile_->Play(device, at);
    return;
  }
  device.SetTextColor(font_.GetColor());
  device.DrawText(at, String(text_, osl_getThreadTextEncoding()));
}

void TextAnimation::ImpDraw() {
  vos::LockGuard guard(Application::GetSolarMutex());
  for (auto& itemPtr : items_) {
    ImpTextAInfo& item = *itemPtr;
    if (!item.needsDrawing || !item.compose || !item.background) continue;
    VirtualDevice& compose = *item.compose;
    compose.DrawOutDev(Point(), item.size, Point(), item.size, *item.background);
    DrawContent(compose, ImpCalcPoint(item, item.current));
    item.device->DrawOutDev(item.pos, item.size, Point(), item.size, compose);
    item.needsDrawing = item.firstDrawing = false;
  }
}

IMPL_LINK(TextAnimation, ImpStepHdl, Timer*, ) {
  stepHdl_.Call(this);
  ImpStep();
  ImpDraw();
  if (!items_.empty()) timer_.Start();
  return 0;
}
