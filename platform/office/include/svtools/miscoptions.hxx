// Miscellaneous user options ("org.zudidedire.Office.Common/Misc").
#pragma once

class MiscOptions {
 public:
  // Whether file dialogs are the system's ("UseSystemFileDialog", default true).
  bool UseSystemFileDialog() const;
  void SetUseSystemFileDialog(bool use);
};
