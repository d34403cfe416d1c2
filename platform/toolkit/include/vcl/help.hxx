// The application's help: what shows a help page when the program asks for one. The office
// installs its help viewer here; until one is installed, nothing is shown.
#pragma once

#include <tools/string.hxx>

class Window;

class Help {
 public:
  virtual ~Help() = default;
  // Shows the page at `url` (for the window `parent`, or none); false when it cannot be shown.
  virtual bool Start(const String& url, const Window* parent);

  // The help in use; never null.
  static Help& Get();
  // Installs `help` (the caller keeps ownership) and returns the one it replaces, null for
  // the built-in one; null puts the built-in one back.
  static Help* Set(Help* help);

  // Balloon help: tips with the help text of the window under the pointer. The toolkit keeps
  // the switch for the application; it draws no tips.
  static void EnableBalloonHelp();
  static void DisableBalloonHelp();
  static bool IsBalloonHelpEnabled();
};
