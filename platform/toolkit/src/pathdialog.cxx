#include <vcl/button.hxx>
#include <vcl/edit.hxx>
#include <vcl/fixed.hxx>
#include <vcl/pathdialog.hxx>
#include <vcl/virdev.hxx>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "windowimpl.hxx"

namespace fs = std::filesystem;

namespace {

constexpr long kMargin = 12, kGap = 6, kWidth = 360, kFieldHeight = 22, kListHeight = 180, kButtonWidth = 75, kButtonHeight = 24;

fs::path PathOf(const String& text) { return fs::path(text.str()); }
String TextOf(const fs::path& path) {
  const std::u16string text = path.u16string();
  return String(reinterpret_cast<const sal_Unicode*>(text.data()), StringLength(text.size()));
}

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

// Absolute, without "." and ".." steps and without a trailing separator (but the root's).
fs::path Normal(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) absolute = path;
  absolute = absolute.lexically_normal();
  if (!absolute.has_filename() && absolute != absolute.root_path()) absolute = absolute.parent_path();
  return absolute;
}

}  // namespace

// The list of folders: one line each, the chosen one highlighted.
class FolderList : public Control {
 public:
  explicit FolderList(PathDialog* dialog) : Control(dialog, WB_BORDER | WB_TABSTOP), dialog_(dialog) {}

  std::vector<String> entries;
  long selected = -1, top = 0;
  Link select, open;  // called with this list

  void Paint(const Rectangle&) override {
    const StyleSettings& style = GetSettings().GetStyleSettings();
    const Size size = GetOutputSizePixel();
    DrawField();
    const long line = LineHeight();
    SetClipRegion(Region(Rectangle(Point(1, 1), Size(size.Width() - 2, size.Height() - 2))));
    for (long i = top; i < long(entries.size()) && (i - top) * line < size.Height(); ++i) {
      const long y = 1 + (i - top) * line;
      if (i == selected) {
        SetLineColor();
        SetFillColor(style.GetHighlightColor());
        DrawRect(Rectangle(Point(1, y), Size(size.Width() - 2, line)));
      }
      SetTextColor(i == selected ? style.GetHighlightTextColor() : style.GetFieldTextColor());
      DrawText(Point(4, y + 1), entries[size_t(i)]);
    }
    SetClipRegion();
    if (HasFocus()) DrawFocus(Rectangle(Point(), size));
  }

  void MouseButtonDown(const MouseEvent& event) override {
    GrabFocus();
    const long i = top + (event.GetPosPixel().Y() - 1) / LineHeight();
    if (i < 0 || i >= long(entries.size())) return;
    if (i == selected) {
      open.Call(this);
    } else {
      Select(i);
    }
  }

  void KeyInput(const KeyEvent& event) override {
    const unsigned short code = event.GetKeyCode().GetCode();
    if (code == KEY_UP && selected > 0) return Select(selected - 1);
    if (code == KEY_DOWN && selected + 1 < long(entries.size())) return Select(selected + 1);
    if (code == KEY_UP || code == KEY_DOWN) return;
    if (code == KEY_SPACE && selected >= 0) {
      open.Call(this);
      return;
    }
    Control::KeyInput(event);
  }

  void Select(long i) {
    selected = i;
    const long visible = std::max(1L, (GetOutputSizePixel().Height() - 2) / LineHeight());
    if (selected < top) top = selected;
    if (selected >= top + visible) top = selected - visible + 1;
    Invalidate();
    select.Call(this);
  }

 private:
  long LineHeight() const {
    VirtualDevice measure(*this);
    measure.SetFont(vcl::detail::EffectiveFont(*this, GetSettings().GetStyleSettings().GetAppFont()));
    return measure.GetTextHeight() + 2;
  }
  PathDialog* dialog_;
};

struct PathDialog::Parts {
  explicit Parts(PathDialog* dialog)
      : owner(dialog), label(dialog), field(dialog), list(dialog), refused(dialog), ok(dialog), cancel(dialog) {}
  PathDialog* owner;
  FixedText label;
  Edit field;
  FolderList list;
  FixedText refused;
  OKButton ok;
  CancelButton cancel;
  fs::path listed;  // the folder the list shows

  DECL_LINK(Typed, Edit*);
  DECL_LINK(Selected, FolderList*);
  DECL_LINK(Opened, FolderList*);
  DECL_LINK(Pressed, Button*);
};

IMPL_LINK(PathDialog::Parts, Typed, Edit*, ) {
  refused.Hide();
  owner->Refresh();
  return 0;
}

IMPL_LINK(PathDialog::Parts, Selected, FolderList*, ) {
  const String& name = list.entries[size_t(list.selected)];
  field.SetText(TextOf(Normal(listed / PathOf(name))));
  refused.Hide();
  return 0;
}

IMPL_LINK(PathDialog::Parts, Opened, FolderList*, ) {
  owner->OpenEntry(list.entries[size_t(list.selected)]);
  return 0;
}

IMPL_LINK(PathDialog::Parts, Pressed, Button*, ) {
  if (owner->Accept()) owner->EndDialog(RET_OK);
  return 0;
}

PathDialog::PathDialog(Window* parent, WinBits style, bool existingOnly)
    : ModalDialog(parent, style | WB_MOVEABLE | WB_CLOSEABLE), parts_(std::make_unique<Parts>(this)), existingOnly_(existingOnly) {
  if (!(style & WB_DIALOGLOOK)) SetBackground(GetSettings().GetStyleSettings().GetFieldColor());
  SetText(String::CreateFromAscii("Choose a Folder"));
  Parts& p = *parts_;
  long y = kMargin;
  p.label.SetText(String::CreateFromAscii("Folder:"));
  p.label.SetPosSizePixel(Point(kMargin, y), Size(kWidth - 2 * kMargin, 16));
  y += 16 + 2;
  p.field.SetPosSizePixel(Point(kMargin, y), Size(kWidth - 2 * kMargin, kFieldHeight));
  y += kFieldHeight + kGap;
  p.list.SetPosSizePixel(Point(kMargin, y), Size(kWidth - 2 * kMargin, kListHeight));
  y += kListHeight + kGap;
  p.refused.SetText(String::CreateFromAscii("This folder does not exist."));
  p.refused.SetPosSizePixel(Point(kMargin, y), Size(kWidth - 2 * kMargin, 16));
  y += 16 + kGap;
  p.ok.SetText(String::CreateFromAscii("OK"));
  p.ok.SetPosSizePixel(Point(kWidth - kMargin - 2 * kButtonWidth - kGap, y), Size(kButtonWidth, kButtonHeight));
  p.cancel.SetText(String::CreateFromAscii("Cancel"));
  p.cancel.SetPosSizePixel(Point(kWidth - kMargin - kButtonWidth, y), Size(kButtonWidth, kButtonHeight));
  SetOutputSizePixel(Size(kWidth, y + kButtonHeight + kMargin));
  p.field.SetModifyHdl(LINK(&p, Parts, Typed));
  p.list.select = LINK(&p, Parts, Selected);
  p.list.open = LINK(&p, Parts, Opened);
  p.ok.SetClickHdl(LINK(&p, Parts, Pressed));
  for (Window* w : {static_cast<Window*>(&p.label), static_cast<Window*>(&p.field), static_cast<Window*>(&p.list),
                    static_cast<Window*>(&p.ok), static_cast<Window*>(&p.cancel)}) {
    w->Show();
  }
  p.ok.SetStyle(p.ok.GetStyle() | WB_TABSTOP);
  p.cancel.SetStyle(p.cancel.GetStyle() | WB_TABSTOP);
}

PathDialog::~PathDialog() = default;

void PathDialog::SetPath(const String& path) {
  path_ = path;
  parts_->field.SetText(path);
  parts_->refused.Hide();
  Refresh();
}

std::vector<String> PathDialog::GetEntries() const { return parts_->list.entries; }

void PathDialog::Refresh() {
  Parts& p = *parts_;
  const fs::path folder = Normal(PathOf(p.field.GetText()));
  if (!IsFolder(folder) && !p.list.entries.empty() && folder.parent_path() == p.listed) return;  // typing a new name
  p.list.entries.clear();
  p.list.selected = -1;
  p.list.top = 0;
  p.listed = folder;
  if (IsFolder(folder)) {
    std::vector<String> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end; !error && it != end;
         it.increment(error)) {
      std::error_code kind;
      const String name = TextOf(it->path().filename());
      if (it->is_directory(kind) && name.Len() && name.GetChar(0) != '.') names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const String& a, const String& b) { return a.str() < b.str(); });
    if (folder != folder.root_path()) p.list.entries.push_back(String::CreateFromAscii(".."));
    p.list.entries.insert(p.list.entries.end(), names.begin(), names.end());
  }
  p.list.Invalidate();
}

void PathDialog::OpenEntry(const String& name) {
  Parts& p = *parts_;
  p.field.SetText(TextOf(Normal(p.listed / PathOf(name))));
  p.refused.Hide();
  Refresh();
}

bool PathDialog::Accept() {
  Parts& p = *parts_;
  if (p.field.GetText().IsEmpty()) return false;
  const fs::path chosen = Normal(PathOf(p.field.GetText()));
  if (existingOnly_ && !IsFolder(chosen)) {
    p.refused.Show();
    return false;
  }
  path_ = TextOf(chosen);
  return true;
}

short PathDialog::Execute() {
  // Without a path to start from, the chooser starts in the current folder.
  std::error_code error;
  const fs::path here = fs::current_path(error);
  parts_->field.SetText(path_.IsEmpty() && !error ? TextOf(here) : path_);
  parts_->refused.Hide();
  Refresh();
  parts_->field.GrabFocus();
  return ModalDialog::Execute();
}
