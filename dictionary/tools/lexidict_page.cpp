// Writes the result page for one word, as the dictionary window does after a look-up:
//   lexidict_page BASE_FOLDER WORD
// reads BASE_FOLDER\TbThes\Lib\free.idx and freece.idx, writes BASE_FOLDER\TbThes\Page\word.htm.
#include <cstdio>

#include "dictionary.h"
#include "result_page.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lexidict_page BASE_FOLDER WORD\n");
    return 2;
  }
  CString base(argv[1]);
  base.Replace('/', '\\');
  CDictionary englishChinese, chineseEnglish;
  const CString lib = NormalizePath(base) + "\\TbThes\\Lib";
  englishChinese.SetLogo("pic\\standardlibary.jpg");
  chineseEnglish.SetLogo("pic\\standardlibary.jpg");
  englishChinese.SetIndexPath(lib + "\\free.idx");
  chineseEnglish.SetIndexPath(lib + "\\freece.idx");
  try {
    englishChinese.LoadIndex();
    chineseEnglish.LoadIndex();
  } catch (CException* e) {
    std::fprintf(stderr, "lexidict_page: %s\n", e->GetMessage().GetString());
    e->Delete();
    return 1;
  }
  englishChinese.FindWord(argv[2]);
  englishChinese.ReadEntry(-1);
  chineseEnglish.FindWord(argv[2]);
  chineseEnglish.ReadEntry(-1);
  if (!WriteResultPage(base, englishChinese, chineseEnglish)) {
    std::fprintf(stderr, "lexidict_page: the page cannot be written\n");
    return 1;
  }
  std::printf("%s\n", ResultPagePath(base).GetString());
  return 0;
}
