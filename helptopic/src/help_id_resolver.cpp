#include "help_id_resolver.h"

#include "help_paths.h"

CString CHelpIdResolver::FindHelpPage(const char* helpDir, DWORD helpId) {
  CString key;
  key.Format("%lu", static_cast<unsigned long>(helpId));
  const CString mapPath = CString(helpDir) + "\\" + "tbHelpId.map";
  CString page;
  if (m_table.CheckMapFile(mapPath) && m_table.LoadMap()) m_table.Lookup(key, page);
  if (!IsHelpPagePath(page)) page.Empty();
  return page;
}

CString CHelpIdResolver::TopicPath(const char* helpDir, DWORD helpId) {
  if (!IsPlainFolderPath(helpDir)) return CString();
  CString page = FindHelpPage(helpDir, helpId);
  if (page.IsEmpty()) page = kDefaultPage;
  return CString(helpDir) + "\\tollaby.chm" + "::" + page;
}

void CHelpIdResolver::OpenHelpTopic(const char* helpDir, DWORD helpId) {
  const CString path = TopicPath(helpDir, helpId);
  if (!path.IsEmpty() && m_viewer) m_viewer(path);
}
