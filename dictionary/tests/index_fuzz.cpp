// The index reader on arbitrary bytes, then a lookup, a step each way and the word list
// against a data file made of the same bytes: no crash, no hang, no unbounded allocation.
#include <cstdint>

#include "dictionary.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string index = lexifuzz::ScratchFile("fuzz.idx");
  lexifuzz::WriteBytes(index, data, size);
  // With "\\" separators, as the engine expects, so the data file lands beside the index.
  static const std::string indexPath = [] {
    CString p(index.c_str());
    p.Replace('/', '\\');
    return p.str();
  }();
  AfxSetMessageBoxHook([](const CString&, UINT) { return IDOK; });
  CDictionary d;
  d.SetIndexPath(indexPath.c_str());
  try {
    if (d.LoadIndex() != 1) return 0;
  } catch (CException* e) {
    e->Delete();
    return 0;
  }
  // Point the data file at the same bytes, whatever name the index gave.
  const std::string dataPath = (d.GetIndexFolder() + "\\" + d.GetDataFileName()).str();
  if (d.GetDataFileName().Find('/') < 0 && d.GetDataFileName().Find('\\') < 0 && !d.GetDataFileName().IsEmpty() &&
      d.GetDataFileName().GetLength() < 64) {
    lexifuzz::WriteBytes(CFile::SystemPath(dataPath.c_str()).str(), data, size);
  }
  try {
    const CString word(reinterpret_cast<const char*>(data), static_cast<int>(size < 8 ? size : 8));
    d.FindWord(word);
    d.ReadEntry(-1);
    d.MoveBy(1, TRUE);
    d.ReadEntry(0);
    d.MoveBy(1, FALSE);
    d.ReadEntry(0);
    d.ListNeighbours(-1);
    (void)d.RenderHtml();
  } catch (CException* e) {
    e->Delete();
  }
  if (d.GetDataFileName().Find('/') < 0 && d.GetDataFileName().Find('\\') < 0 && !d.GetDataFileName().IsEmpty() &&
      d.GetDataFileName().GetLength() < 64) {
    CFile::Remove(dataPath.c_str());
  }
  return 0;
}
