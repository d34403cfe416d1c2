// Finds the page of the compiled help "tollaby.chm" that belongs to a help id, and asks the
// help viewer to show it.
#pragma once

#include <functional>

#include "help_id_table.h"

// Shows "folder\tollaby.chm::page".
using HelpViewer = std::function<void(const CString& topicPath)>;

class CHelpIdResolver {
 public:
  explicit CHelpIdResolver(HelpViewer viewer) : m_viewer(std::move(viewer)) {}

  // Shows the page of `helpId`, or the start page when the map has none. A folder that is not
  // a plain folder path shows nothing and touches no file.
  void OpenHelpTopic(const char* helpDir, DWORD helpId);
  // The page the map file of `helpDir` names for `helpId`; empty when there is no map, no
  // such id or the page is not a page inside the help (see IsHelpPagePath).
  CString FindHelpPage(const char* helpDir, DWORD helpId);
  // What OpenHelpTopic hands the viewer; empty when the folder is refused.
  CString TopicPath(const char* helpDir, DWORD helpId);

  static constexpr const char* kDefaultPage = "/synopsis/1.htm";

 private:
  CHelpIdTable m_table;
  HelpViewer m_viewer;
};
