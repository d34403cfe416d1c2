// The documents the office shows once start-up is over, and the application events that
// reach the running office (from the toolkit, or from another launcher through the pipe).
#pragma once

#include <rtl/ustring.hxx>
#include <vcl/svapp.hxx>

namespace desktop {

class LaunchArguments;

// Once, after the splash: a help start page, or the documents of the last emergency save
// offered back, then the command line's documents, or else the default document.
void openStartupDocuments();
// A new document of the module the command line names, else of the first installed one.
void openDefaultDocument();
// The same for a given command line rather than the process's own.
void openStartupDocuments(const LaunchArguments& arguments);
void openDefaultDocument(const LaunchArguments& arguments);
// A command-line path made an absolute URL against the working folder, as the file system
// reports it when the file exists; office commands stay as they are.
rtl::OUString makeAbsoluteUrl(const rtl::OUString& path);
// ".uno", "slot:" and "macro:" entries are commands to dispatch, not documents.
bool isCommandUrl(const rtl::OUString& url);
// The help start page of the first help option given ("-helpwriter" ...), with the office's
// language; empty when none is given.
rtl::OUString helpStartPageUrl(const LaunchArguments& arguments);
void handleApplicationEvent(const ApplicationEvent& event);

}  // namespace desktop
