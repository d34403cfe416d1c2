// Whether the office may start a Java virtual machine ("org.zudidedire.Office.Java/
// VirtualMachine", "Enable", default true).
#pragma once

class JavaOptions {
 public:
  bool IsEnabled() const;
  void SetEnabled(bool enabled);
  // Writes the change to the user's configuration; false when it could not be written.
  bool Commit();
};
