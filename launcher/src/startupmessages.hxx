// What the launcher tells the user when start-up fails, before the office has a working
// configuration: in the user's language when the resource file is there, in English when it
// is not, on standard error when the office runs as a server without user interface; and
// the offer to repair the installation with the setup program.
#pragma once

#include <rtl/ustring.hxx>
#include <tools/string.hxx>

namespace desktop {

// Text 10100, a line feed, `detail`.
String startupErrorText(const String& detail);
// The start-up error for a failure the user can do nothing about: text 10100 and text 10104.
String internalFailureText();
// Text 10122; when `detail` is not empty, two line feeds, text 10161 and `detail`.
String configAccessErrorText(const String& message, const String& detail);
void showStartupError(const String& text);

// The resource manager's read hook: "%PRODUCTNAME", "%PRODUCTVERSION", "%PRODUCTEXTENSION"
// and "%PRODUCTXMLFILEFORMATVERSION" become the configured product values.
void replaceProductMacros(String& text);

// The text of a bootstrap failure (1 to 9; 7 and others give nothing), its "$1" the system
// path of `url`.
String bootstrapFailureText(int reason, const rtl::OUString& url);

// Reports bootstrap error 1 (no service manager), 2 (no configuration service) or 3 (the
// single-instance pipe could not be set up).
void handleBootstrapErrors(int code);
void offerInstallationRepair(int status, const String& message);
// Starts "setup.exe" beside the program with `argument` as its one argument, no waiting.
void startSetupProgram(const rtl::OUString& argument);

// The configuration provider with its prefetched nodes; false when the user declined to go
// on without one.
bool prefetchConfiguration();
// The configuration start; false, after reporting why, when it failed, and without a report
// when the user declined to go on (`*declined` set then).
bool startConfiguration(bool* declined = nullptr);

}  // namespace desktop
