#include "dialogs.hxx"

#include "setupapp.hxx"

#include <osl/thread.h>
#include <tools/direntry.hxx>
#include <vcl/multilineedit.hxx>
#include <vcl/pathdialog.hxx>
#include <vcl/settings.hxx>
#include <vcl/svapp.hxx>

#include <cstdio>

namespace {

enum : sal_uInt16 {
  DLG_INSERTDISK = 2014,
  DLG_PLEASEWAIT = 2053,
  DLG_EXECERROR = 2062,
  DLG_OVERWRITE = 2070,
  DLG_PASSWORD = 2071,
  DLG_USAGE = 2498,
  STR_SETUP = 2000,
};

ResMgr* SetResources() { return pSetupApp ? pSetupApp->pResMgr : ResMgr::GetDefault(); }

ResourceId Res(sal_uInt16 id) { return ResourceId(id, SetResources()); }

String Ascii(const char* text) { return String::CreateFromAscii(text); }

// The label's font in bold from now on, whatever the desktop's style.
void MakeBold(FixedText& label, const Font& font) {
  ToolkitSettings settings = label.GetSettings();
  StyleSettings style = settings.GetStyleSettings();
  Font bold = font;
  bold.SetWeight(WEIGHT_BOLD);
  style.SetLabelFont(bold);
  settings.SetStyleSettings(style);
  label.SetSettings(settings, false);
}

void Replace(String& text, const char* placeholder, const String& value) { text.SearchAndReplace(Ascii(placeholder), value); }

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

}  // namespace

namespace setup {

String DateTimeText(const Date& date, const Time& time, LanguageType language) {
  char text[96];
  if (language == LANGUAGE_CHINESE_SIMPLIFIED) {
    // Year, month and day with their characters, in UTF-8 here.
    std::snprintf(text, sizeof text, "%u\xE5\xB9\xB4%u\xE6\x9C\x88%u\xE6\x97\xA5", unsigned(date.GetYear()),
                  unsigned(date.GetMonth()), unsigned(date.GetDay()));
  } else {
    unsigned month = date.GetMonth();
    std::snprintf(text, sizeof text, "%s %u, %u", month >= 1 && month <= 12 ? kMonths[month - 1] : "?",
                  unsigned(date.GetDay()), unsigned(date.GetYear()));
  }
  String out(ByteString(text), RTL_TEXTENCODING_UTF8);
  std::snprintf(text, sizeof text, "; %02u:%02u:%02u", unsigned(time.GetHour()), unsigned(time.GetMin()), unsigned(time.GetSec()));
  out += Ascii(text);
  return out;
}

void SizeText(sal_uInt64 size, const String& kilobytes, const String& bytes, String& number, String& unit) {
  const bool large = size > 2048;
  number = Ascii(std::to_string(large ? size / 1024 : size).c_str());
  unit = large ? kilobytes : bytes;
}

}  // namespace setup

// The insert-disk dialog.

SetupInsertDiskDialog::SetupInsertDiskDialog(Window* parent, const Point&, const ByteString& product, const ByteString& label,
                                             const ByteString& path)
    : ModalDialog(parent, Res(DLG_INSERTDISK)),
      picture_(this, Res(1)),
      pathField_(this, Res(108)),
      folderButton_(this, Res(1)),
      ok_(this, Res(1)),
      cancel_(this, Res(2)),
      ignore_(this, Res(2)),
      errorText_(this, Res(1)),
      text2_(this, Res(2)),
      labelText_(this, Res(107)),
      text3_(this, Res(3)),
      text4_(this, Res(4)) {
  for (sal_uInt16 i = 0; i < 3; ++i) updateStrings_[i] = Res(sal_uInt16(i + 1)).toString();
  FreeResource();
  rtl_TextEncoding encoding = osl_getThreadTextEncoding();
  String title(product, encoding);
  title += sal_Unicode(' ');
  title += SetResources() ? SetResources()->ReadString(STR_SETUP) : String();
  SetText(title);

  // Centred over the parent. A dialog's place is in the coordinates of its parent's frame,
  // and the parent may be a pane inside the main window: its place in that frame counts.
  if (parent) {
    const Size outer = parent->GetOutputSizePixel(), inner = GetOutputSizePixel();
    const long dx = (outer.Width() - inner.Width()) / 2, dy = (outer.Height() - inner.Height()) / 2;
    const Point pane = parent->OutputToScreenPixel(Point()), frame = parent->GetTopWindow()->OutputToScreenPixel(Point());
    SetPosPixel(Point(pane.X() - frame.X() + (dx > 0 ? dx : 0), pane.Y() - frame.Y() + (dy > 0 ? dy : 0)));
  }

  const Font labelFont = labelText_.GetLabelFont();
  MakeBold(errorText_, labelFont);
  MakeBold(labelText_, labelFont);
  folderButton_.SetClickHdl(LINK(this, SetupInsertDiskDialog, DirHdl));
  ignore_.SetClickHdl(LINK(this, SetupInsertDiskDialog, IgnoreHdl));
  ok_.SetClickHdl(LINK(this, SetupInsertDiskDialog, OKHdl));
  labelText_.SetText(String(label, encoding));
  pathField_.SetText(String(path, encoding));
  errorTemplate_ = errorText_.GetText();

  // Two buttons until there is an error to tell: OK and Cancel close the gap Ignore leaves.
  okPos_ = ok_.GetPosPixel();
  cancelPos_ = cancel_.GetPosPixel();
  ignorePos_ = ignore_.GetPosPixel();
  errorText_.Hide();
  ignore_.Hide();
  ok_.SetPosPixel(cancelPos_);
  cancel_.SetPosPixel(ignorePos_);
}

SetupInsertDiskDialog::~SetupInsertDiskDialog() = default;

FixedText& SetupInsertDiskDialog::GetFixedText(sal_uInt16 id) {
  switch (id) {
    case 1: return errorText_;
    case 2: return text2_;
    case 3: return text3_;
    case 4: return text4_;
    default: return labelText_;
  }
}

// The resource's three places, however often it is called.
void SetupInsertDiskDialog::SetError() {
  errorText_.Show();
  ignore_.Show();
  ignore_.SetPosPixel(ignorePos_);
  cancel_.SetPosPixel(cancelPos_);
  ok_.SetPosPixel(okPos_);
}

void SetupInsertDiskDialog::SetFileText(const ByteString& file) {
  String text = errorTemplate_;
  Replace(text, "%1", String(file, osl_getThreadTextEncoding()));
  errorText_.SetText(text);
}

void SetupInsertDiskDialog::SetUpdateMode(const ByteString& version, const ByteString&) {
  String name(version, osl_getThreadTextEncoding());
  text2_.SetText(updateStrings_[0]);
  text3_.SetText(updateStrings_[1]);
  labelText_.SetText(name);
  String text = updateStrings_[2];
  Replace(text, "%1", name);
  text4_.SetText(text);
}

IMPL_LINK(SetupInsertDiskDialog, OKHdl, Button*, ) {
  resultPath_ = pathField_.GetText();
  EndDialog(RET_OK);
  return 0;
}

IMPL_LINK(SetupInsertDiskDialog, IgnoreHdl, Button*, ) {
  EndDialog(kIgnore);
  return 0;
}

// A path that starts with A or B names a floppy drive on the systems the scripts come
// from: the chooser then starts where it likes rather than on a drive letter.
IMPL_LINK(SetupInsertDiskDialog, DirHdl, Button*, ) {
  PathDialog chooser(this, WB_DIALOGLOOK, true);
  String path = pathField_.GetText();
  sal_Unicode first = path.Len() ? path.GetChar(0) : 0;
  if (first != 'a' && first != 'A' && first != 'b' && first != 'B') chooser.SetPath(path);
  if (chooser.Execute() == RET_OK) pathField_.SetText(chooser.GetPath());
  ok_.GrabFocus();
  return 0;
}

// The error dialog.

SetupExecErrorDialog::SetupExecErrorDialog(Window* parent)
    : ModalDialog(parent, Res(DLG_EXECERROR)),
      picture_(this, Res(10)),
      message_(this, Res(11)),
      retry_(this, Res(15)),
      ignore_(this, Res(14)),
      cancel_(this, Res(13)) {
  FreeResource();
  if (parent) SetText(parent->GetTopWindow()->GetText());
  retry_.SetClickHdl(LINK(this, SetupExecErrorDialog, RetryHdl));
  ignore_.SetClickHdl(LINK(this, SetupExecErrorDialog, IgnoreHdl));
}

IMPL_LINK(SetupExecErrorDialog, RetryHdl, Button*, ) {
  EndDialog(kRetry);
  return 0;
}

IMPL_LINK(SetupExecErrorDialog, IgnoreHdl, Button*, ) {
  EndDialog(kIgnore);
  return 0;
}

// The overwrite question.

OverwriteFileDialog::OverwriteFileDialog(Window* parent)
    : ModalDialog(parent, Res(DLG_OVERWRITE)),
      kilobytes_(Res(2).toString()),
      bytes_(Res(3).toString()),
      picture1_(this, Res(1)),
      existFile_(this, Res(2)),
      caption3_(this, Res(3)),
      picture4_(this, Res(4)),
      existSize_(this, Res(5)),
      existDate_(this, Res(6)),
      caption7_(this, Res(7)),
      picture8_(this, Res(8)),
      newSize_(this, Res(9)),
      newDate_(this, Res(10)),
      answer11_(this, Res(11)),
      answer12_(this, Res(12)),
      answer13_(this, Res(13)),
      answer14_(this, Res(14)),
      answers_{&answer11_, &answer12_, &answer13_, &answer14_} {
  SetText(Res(1).toString());
  FreeResource();
  for (PushButton* button : answers_) button->SetClickHdl(LINK(this, OverwriteFileDialog, ClickHdl));
  const long minimum = LogicToPixel(Size(kMinimumButtonWidth, 0), UNIT_APPFONT).Width();
  setup::ChainWidthBuilder<PushButton> row({&answer11_, &answer12_, &answer13_, &answer14_}, this, minimum);
  row.calc();
  row.setSize();
}

FixedText& OverwriteFileDialog::GetFixedText(sal_uInt16 id) {
  FixedText* texts[] = {&existFile_, &caption3_, nullptr, &existSize_, &existDate_, &caption7_, nullptr, &newSize_, &newDate_};
  return id >= 2 && id <= 10 && texts[id - 2] ? *texts[id - 2] : existFile_;
}

void OverwriteFileDialog::ShowSize(FixedText& sizeText, FixedText& dateText, sal_uInt64 size, const Date& date, const Time& time) {
  String number, unit;
  setup::SizeText(size, kilobytes_, bytes_, number, unit);
  String text = sizeText.GetText();
  Replace(text, "%1", number);
  Replace(text, "%2", unit);
  sizeText.SetText(text);
  text = dateText.GetText();
  Replace(text, "%1", setup::DateTimeText(date, time, Application::GetSettings().GetUILanguage()));
  dateText.SetText(text);
}

void OverwriteFileDialog::SetExistFile(const SiDirEntry& existing) {
  DirEntry entry = existing;
  entry.ToAbs();
  String text = existFile_.GetText();
  Replace(text, "%1", entry.GetPath().GetFull());
  Replace(text, "%2", entry.GetName());
  existFile_.SetText(text);
  FileStat stat(entry);
  ShowSize(existSize_, existDate_, stat.GetSize(), stat.DateModified(), stat.TimeModified());
}

void OverwriteFileDialog::SetSourceFile(sal_uInt64 size, const Date& date, const Time& time) {
  ShowSize(newSize_, newDate_, size, date, time);
}

IMPL_LINK(OverwriteFileDialog, ClickHdl, Button*, button) {
  for (sal_uInt16 i = 0; i < 4; ++i)
    if (button == answers_[i]) answer_ = i;
  EndDialog(0);
  return 0;
}

// The password.

GetAdminPasswordDlg::GetAdminPasswordDlg(Window* parent)
    : ModalDialog(parent, Res(DLG_PASSWORD)), text_(this, Res(1)), password_(this, Res(2)), ok_(this, Res(3)) {
  FreeResource();
  password_.SetStyle(password_.GetStyle() | WB_PASSWORD);
  ok_.SetClickHdl(LINK(this, GetAdminPasswordDlg, ClickHdl));
}

IMPL_LINK(GetAdminPasswordDlg, ClickHdl, Button*, ) {
  EndDialog(0);
  return 0;
}

ByteString GetAdminPasswordDlg::GetPass() {
  ByteString pass(password_.GetText(), osl_getThreadTextEncoding());
  password_.SetText(String());
  return pass;
}

// Please wait.

SetupInfoDialog::SetupInfoDialog(Window*, sal_uInt16 kind)
    : ModelessDialog(nullptr, Res(DLG_PLEASEWAIT)),
      owner_(Application::GetDefDialogParent()),
      text11_(this, Res(11)),
      text12_(this, Res(12)),
      text13_(this, Res(13)) {
  FreeResource();
  FixedText& shown = kind == 0 ? text11_ : text12_;
  FixedText& hidden = kind == 0 ? text12_ : text11_;
  String text = shown.GetText();
  text += sal_Unicode('\n');
  text += text13_.GetText();
  shown.SetText(text);
  hidden.Hide();
  text13_.Hide();
}

SetupInfoDialog::~SetupInfoDialog() {
  Application::Reschedule();
  if (owner_) owner_->Update();
}

FixedText& SetupInfoDialog::GetFixedText(sal_uInt16 id) { return id == 11 ? text11_ : id == 12 ? text12_ : text13_; }

// The usage text.

ShowUsageDlg::ShowUsageDlg(Window* parent, ResMgr* resources)
    : ModalDialog(parent, ResourceId(DLG_USAGE, resources)),
      ok_(this, ResourceId(1, resources)),
      text_(this, ResourceId(1, resources)),
      field_(std::make_unique<MultiLineEdit>(this, ResourceId(1, resources))) {
  FreeResource();
  field_->SetReadOnly();
}

ShowUsageDlg::~ShowUsageDlg() = default;

void ShowUsageDlg::SetText(const String& text) {
  if (field_) field_->SetText(text);
}
