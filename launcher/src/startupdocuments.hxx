// The documents the office shows once start-up is over, and the application events that
// reach the running office.
#pragma once

#include <tools/string.hxx>
#include <vcl/svapp.hxx>

namespace desktop {

void openStartupDocuments();
void openDefaultDocument();
// A command-line path made an absolute URL (against the working folder).
String makeAbsoluteUrl(const String& path);
void handleApplicationEvent(const ApplicationEvent& event);

}  // namespace desktop
