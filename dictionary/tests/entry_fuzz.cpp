// The entry parser and the tokenizer on arbitrary entry texts and separators (the empty
// one included): every parse ends, and every sense holds bytes of the text.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "dictionary.h"
#include "fuzz_support.h"

namespace {

// An index whose separator is `separator`, so that ParseEntry splits with it.
CDictionary* DictionaryWith(const CString& separator) {
  const std::string path = lexifuzz::ScratchFile("entry.idx");
  {
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) std::abort();
    CArchive ar(&file, CArchive::store);
    ar << CString("none.dat") << CString("\n*") << separator << static_cast<DWORD>(64) << static_cast<DWORD>(2);
    ar.WriteCount(0);
    ar.WriteCount(0);
    ar.Close();
  }
  CDictionary* d = new CDictionary;
  d->SetIndexPath(path.c_str());
  if (d->LoadIndex() != 1) std::abort();
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the separator's length (0-3), the next bytes are the separator.
  const size_t sepLength = data[0] % 4;
  if (size < 1 + sepLength) return 0;
  const CString separator(reinterpret_cast<const char*>(data + 1), static_cast<int>(sepLength));
  const CString text(reinterpret_cast<const char*>(data + 1 + sepLength), static_cast<int>(size - 1 - sepLength));
  std::unique_ptr<CDictionary> d(DictionaryWith(separator));
  d->ParseEntry(text);
  const CDictEntry* entry = d->GetEntry();
  if (!entry) std::abort();
  int bytes = entry->GetHeadword().GetLength();
  for (int i = 0; i < entry->GetSenseCount(); ++i) bytes += entry->GetSense(i)->GetMeaning().GetLength();
  if (bytes > text.GetLength()) std::abort();
  (void)d->RenderHtml();

  TbNode node(text, separator, 0);
  for (int tokens = 0; !node.IsEnd(); ++tokens) {
    if (tokens > text.GetLength() + 1) std::abort();  // each token but the last uses a separator
    delete node.NextToken("");
  }
  return 0;
}
