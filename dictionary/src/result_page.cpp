/*
 * Fills nested HTML templates from the dictionaries' current entries and writes the result as one
 * file. Rendering works from the inside out: senses become lines, the lines go into an entry's
 * rows, the rows into a dictionary's table, and the tables into the page. Each step finds its
 * place by a placeholder tag, so the spelling of a tag in a template and in the matching Replace
 * must stay the same. A dictionary with nothing found adds an empty string.
 */
#include "result_page.h"

// The title is "Norvale" and the two hanzi for "translation", in GBK.
const char* const ResultPageTemplate =
    "<html>\n"
    "<head>\n"
    "<title>Norvale\xB7\xAD\xD2\xEB</title>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
    "<style type=\"text/css\">\n"
    "<!--\n"
    "td {  font-size: 12px; line-height: 16px} \n"
    "td.td1 {  font-size: 12px; line-height: 22px}\n"
    "-->\n"
    "</style>\n"
    "</head>\n"
    "\n"
    "<body bgcolor=\"#FFFFFF\" text=\"#000000\" leftmargin=\"1\" topmargin=\"1\" marginwidth=\"1\" marginheight=\"1\">\n"
    "<table width=\"249\" height=\"58\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\n"
    "  <tr>\n"
    "    <td width=\"249\" height=\"46\"><img src=\"pic/titlebar.jpg\" width=\"249\" height=\"46\"></td>\n"
    "  </tr>\n"
    "  <tr>\n"
    "    <td width=\"249\" height=\"12\"></td>\n"
    "  </tr>\n"
    "</table>\n"
    "<TB_DICTS/>\n"
    "</body>\n"
    "</html>";

// The word tag stands between two rows of the table, so what replaces it has to be whole rows.
const char* const DictionaryTableTemplate =
    "<table width=\"249\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\n"
    "\t\t\t<tr>\n"
    "\t\t\t\t<td width=\"14\"></td>\n"
    "\t\t\t\t<td width=\"235\" align=\"left\"><img src=\"<TB_THES_LOGO/>\" width=\"234\" height=\"18\"></td>\n"
    "\t\t\t</tr>\n"
    "\t\t\t<tr>\n"
    "\t\t\t\t<td width=\"14\" height=\"10\"></td>\n"
    "\t\t\t\t<td width=\"235\" height=\"10\"></td>\n"
    "\t\t\t</tr>\n"
    "<TB_WORD/>\n"
    "\t\t\t<tr>\n"
    "\t\t\t\t<td width=\"14\" height=\"12\"></td>\n"
    "\t\t\t\t<td width=\"235\" height=\"12\"></td>\n"
    "\t\t\t</tr>\n"
    "\t\t</table>\n"
    "\t\t\t";

const char* const EntryRowsTemplate =
    " <tr>\n"
    "    <td width=\"14\"></td>\n"
    "    <td width=\"235\" valign=\"middle\" align=\"left\"><p><img src=\"pic/lu.gif\" width=\"7\" height=\"7\">&nbsp;<b><TB_KEY_WORD/></b>\n"
    "   </tr>\n"
    "   <tr>\n"
    "    <td width=\"14\"></td>\n"
    "    <td width=\"235\">\n"
    "     <table width=\"235\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\n"
    "      <tr>\n"
    "       <td width=\"15\" height=\"8\"></td>\n"
    "       <td width=\"220\" height=\"8\"></td>\n"
    "      </tr>\n"
    "      <tr>\n"
    "       <td width=\"15\"></td>\n"
    "       <td width=\"220\" class=\"td1\"><TB_EXPLAIN/>\n"
    "      </tr>\n"
    "     </table>\n"
    "    </td>\n"
    "   </tr>\n"
    " \t";

// The line brings its own break at the end, so the lines of several senses are joined with nothing
// between them.
const char* const SenseLineTemplate = "<TB_POS/>&nbsp;<TB_MEANING/> <br>";

CString CDictSense::RenderHtml() const {
  CString html(SenseLineTemplate);
  html.Replace("<TB_POS/>", m_strPos);
  html.Replace("<TB_MEANING/>", m_strMeaning);
  return html;
}

CString CDictEntry::RenderHtml() const {
  CString senses;
  for (int i = 0; i < m_senses.GetSize(); ++i) senses += GetSense(i)->RenderHtml();
  CString html(EntryRowsTemplate);
  html.Replace("<TB_KEY_WORD/>", m_strHeadword);
  html.Replace("<TB_EXPLAIN/>", senses);
  return html;
}

CString CDictionary::RenderHtml() const {
  // Both tests count: a step that runs out of markers clears m_bFound but leaves the old entry in
  // place, and FindWord sets m_bFound before ReadEntry has made an entry.
  if (!m_bFound || !m_pEntry) return CString();
  CString html(DictionaryTableTemplate);
  html.Replace("<TB_THES_LOGO/>", m_strLogo);
  html.Replace("<TB_WORD/>", m_pEntry->RenderHtml());
  return html;
}

CString NormalizePath(const CString& path) {
  CString p(path);
  // The slashes are turned first because the last step looks for the file prefix with three
  // backslashes and would miss one still written with forward slashes. A path C:/My%20Dict ends as
  // C:\My Dict.
  p.Replace('/', '\\');
  p.Replace("%20", " ");
  p.Replace("file:\\\\\\", "");
  return p;
}

CString ResultPagePath(const CString& baseFolder) {
  CString path = baseFolder + "\\" + "TbThes\\Page\\word.htm";
  path.Replace("%20", " ");
  path.Replace("file:\\\\\\", "");
  return path;
}

CString BuildResultPage(const CDictionary& englishChinese, const CDictionary& chineseEnglish) {
  CString page(ResultPageTemplate);
  page.Replace("<TB_DICTS/>", englishChinese.RenderHtml() + chineseEnglish.RenderHtml());
  return page;
}

int WriteResultPage(const CString& baseFolder, const CDictionary& englishChinese, const CDictionary& chineseEnglish) {
  // The page is made anew on every look-up and shown at once: it is replaced whole, so the
  // view never reads half a page, but not synced to the disk, since the next look-up writes
  // it again.
  const CString page = BuildResultPage(englishChinese, chineseEnglish);
  // The 1 or 0 returned here decides in the dialog between the result page and the start page.
  return CFile::ReplaceContents(ResultPagePath(baseFolder), page.GetString(), static_cast<UINT>(page.GetLength()), false)
             ? 1
             : 0;
}
