// The command-line usage, and the optional remote-control (test tool) library.
#pragma once

#include <tools/string.hxx>
#include <vcl/button.hxx>
#include <vcl/dialog.hxx>
#include <vcl/fixed.hxx>

class ResMgr;

namespace desktop {

// The four parts of the usage: the header with the product, build and program filled in,
// the option column, the description column (one line per option), the further options.
struct UsageTexts {
  String header, options, descriptions, further;
};
UsageTexts usageTexts();
// Shows the usage in its dialog and returns when the user closed it.
void showUsageHelp();

// The usage dialog: the header, the options and their descriptions side by side, the
// further options below them, and OK.
class UsageHelpDialog : public ModalDialog {
 public:
  explicit UsageHelpDialog(ResMgr* resources);
  void SetTexts(const UsageTexts& texts);

 private:
  FixedText header_;
  FixedText options_;
  FixedText descriptions_;
  FixedText further_;
  OKButton ok_;
  bool fromResource_;
};

void loadRemoteControl();
void unloadRemoteControl();

}  // namespace desktop
