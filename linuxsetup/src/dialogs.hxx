// The installer's own dialogs, each loaded from the "set" resources by its id: the
// insert-disk dialog, the error dialog of a failed action, the overwrite question, the
// administrator's password, the please-wait box and the usage text. The agenda callback,
// the missing-part handler and the script discovery make them; every one takes Return as
// its default button and Escape as Cancel, as the toolkit's dialogs do.
#pragma once

#include <tools/date.hxx>
#include <tools/string.hxx>
#include <tools/time.hxx>
#include <vcl/button.hxx>
#include <vcl/dialog.hxx>
#include <vcl/edit.hxx>
#include <vcl/fixed.hxx>
#include <vcl/link.hxx>

#include <algorithm>
#include <memory>
#include <vector>

class DirEntry;
class MultiLineEdit;
typedef DirEntry SiDirEntry;

namespace setup {

// Gives a row of buttons one width each (what its text needs, at least `minimum`, plus a
// margin) and lines them up from the parent's right edge, 12 pixels in and 6 apart.
template <class ButtonType>
class ChainWidthBuilder {
 public:
  static constexpr long kMargin = 12, kGap = 6;

  ChainWidthBuilder(std::vector<ButtonType*> buttons, Window* parent, long minimum)
      : buttons_(std::move(buttons)), parent_(parent), minimum_(minimum) {}

  void calc() {
    widths_.clear();
    for (ButtonType* button : buttons_) widths_.push_back(std::max(button->CalcMinimumSize().Width(), minimum_) + kMargin);
  }
  // Nothing before calc, or for no buttons.
  void setSize() {
    if (widths_.size() != buttons_.size() || buttons_.empty()) return;
    long x = parent_->GetOutputSizePixel().Width() - kGap;
    for (size_t i = buttons_.size(); i-- > 0;) {
      x -= widths_[i] + kGap;
      ButtonType& button = *buttons_[i];
      button.SetPosSizePixel(Point(x, button.GetPosPixel().Y()), Size(widths_[i], button.GetSizePixel().Height()));
    }
  }
  const std::vector<long>& widths() const { return widths_; }

 private:
  std::vector<ButtonType*> buttons_;
  Window* parent_;
  long minimum_;
  std::vector<long> widths_;
};

// The long date of the user-interface language, then "; " and the time with seconds.
String DateTimeText(const Date& date, const Time& time, LanguageType language);
// A size as the overwrite question shows it: bytes up to 2048, else whole kilobytes.
void SizeText(sal_uInt64 size, const String& kilobytes, const String& bytes, String& number, String& unit);

}  // namespace setup

// Asks for the medium that holds a missing file, or for the folder of the archive. OK ends
// it with 1 (the edited folder in GetPath), Cancel with 0, Ignore with 100.
class SetupInsertDiskDialog : public ModalDialog {
 public:
  static constexpr short kIgnore = 100;

  // Centred over `parent`; the point is not used. The texts come in the thread's encoding.
  SetupInsertDiskDialog(Window* parent, const Point& unused, const ByteString& product, const ByteString& label,
                        const ByteString& path);
  ~SetupInsertDiskDialog() override;

  // The error text and Ignore show, and the buttons take their resource places.
  void SetError();
  void SetFileText(const ByteString& file);
  // The wording of an update (no run uses it): `version` as the label.
  void SetUpdateMode(const ByteString& version, const ByteString& unused);
  const String& GetPath() const { return resultPath_; }
  short Execute() override { return ModalDialog::Execute(); }

  Edit& GetPathField() { return pathField_; }
  PushButton& GetFolderButton() { return folderButton_; }
  OKButton& GetOKButton() { return ok_; }
  CancelButton& GetCancelButton() { return cancel_; }
  PushButton& GetIgnoreButton() { return ignore_; }
  FixedText& GetErrorText() { return errorText_; }
  FixedText& GetLabelText() { return labelText_; }
  FixedText& GetFixedText(sal_uInt16 id);

  DECL_LINK(OKHdl, Button*);
  DECL_LINK(IgnoreHdl, Button*);
  DECL_LINK(DirHdl, Button*);

 private:
  FixedImage picture_;
  Edit pathField_;
  PushButton folderButton_;
  OKButton ok_;
  Point okPos_;
  CancelButton cancel_;
  PushButton ignore_;
  FixedText errorText_;
  FixedText text2_, labelText_, text3_, text4_;
  String errorTemplate_;
  String resultPath_;
  String updateStrings_[3];
  Point cancelPos_, ignorePos_;
};

// An action failed: Retry ends with 4, Ignore with 1, Cancel with 0. The caller puts the
// message into GetMessage.
class SetupExecErrorDialog : public ModalDialog {
 public:
  static constexpr short kRetry = 4, kIgnore = 1;

  explicit SetupExecErrorDialog(Window* parent);
  FixedText& GetMessage() { return message_; }
  PushButton& GetRetryButton() { return retry_; }
  PushButton& GetIgnoreButton() { return ignore_; }

  DECL_LINK(RetryHdl, Button*);
  DECL_LINK(IgnoreHdl, Button*);

 private:
  FixedImage picture_;
  FixedText message_;
  PushButton retry_, ignore_;
  CancelButton cancel_;
};

// The overwrite question. Its answer is 0 overwrite this file, 1 overwrite all, 2 skip this
// file, 3 skip all; closed without a button (close box, Escape) it is 2.
class OverwriteFileDialog : public ModalDialog {
 public:
  enum Answer : sal_uInt16 { OVERWRITE = 0, OVERWRITE_ALL = 1, SKIP = 2, SKIP_ALL = 3 };
  static constexpr long kMinimumButtonWidth = 40;  // application-font units

  explicit OverwriteFileDialog(Window* parent);

  void SetExistFile(const SiDirEntry& existing);
  void SetSourceFile(sal_uInt64 size, const Date& date, const Time& time);
  sal_uInt16 GetAnswer() const { return answer_; }
  PushButton& GetAnswerButton(sal_uInt16 answer) { return *answers_[answer]; }
  FixedText& GetFixedText(sal_uInt16 id);

  DECL_LINK(ClickHdl, Button*);

 private:
  void ShowSize(FixedText& sizeText, FixedText& dateText, sal_uInt64 size, const Date& date, const Time& time);

  String kilobytes_, bytes_;
  FixedImage picture1_;
  FixedText existFile_, caption3_;
  FixedImage picture4_;
  FixedText existSize_, existDate_, caption7_;
  FixedImage picture8_;
  FixedText newSize_, newDate_;
  PushButton answer11_, answer12_, answer13_, answer14_;
  PushButton* answers_[4];
  sal_uInt16 answer_ = SKIP;
};

// The administrator's password, in a masked field; GetPass hands it over once and wipes
// the field.
class GetAdminPasswordDlg : public ModalDialog {
 public:
  explicit GetAdminPasswordDlg(Window* parent);
  ByteString GetPass();
  Edit& GetPasswordField() { return password_; }

  DECL_LINK(ClickHdl, Button*);

 private:
  FixedText text_;
  Edit password_;
  OKButton ok_;
};

// Please wait: a box without a parent while a script is read (kind 0) or an earlier
// installation looked for (any other kind).
class SetupInfoDialog : public ModelessDialog {
 public:
  SetupInfoDialog(Window* parent, sal_uInt16 kind);
  // Lets the loop take the pending events first, then updates the parent when it has one.
  ~SetupInfoDialog() override;
  FixedText& GetFixedText(sal_uInt16 id);

 private:
  Window* owner_;
  FixedText text11_, text12_, text13_;
};

// The usage text in a scrolling field (the program prints it instead; nothing opens this).
class ShowUsageDlg : public ModalDialog {
 public:
  ShowUsageDlg(Window* parent, ResMgr* resources);
  ~ShowUsageDlg() override;
  // Into the field, not the title.
  void SetText(const String& text) override;
  MultiLineEdit& GetField() { return *field_; }

 private:
  OKButton ok_;
  FixedText text_;
  std::unique_ptr<MultiLineEdit> field_;
};
