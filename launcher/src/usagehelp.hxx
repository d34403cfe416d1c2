// The command-line usage, and the optional remote-control (test tool) library.
#pragma once

#include <tools/string.hxx>

namespace desktop {

// The usage as one text: the header, the options beside their descriptions, the further
// options.
String usageText();
// Shows the usage and returns when the user closed it.
void showUsageHelp();

void loadRemoteControl();
void unloadRemoteControl();

}  // namespace desktop
