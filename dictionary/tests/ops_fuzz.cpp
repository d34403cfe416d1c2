// Sequences of look-ups, steps, reads and word lists over an arbitrary data file, with an
// index that is sound for it (every key of two bytes after a marker points at its first
// headword). Whatever the data holds: no crash, no hang, and the engine's promises hold —
// a dictionary that found something after a read has an entry to show, and its position lies
// inside the file.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "dictionary.h"
#include "fuzz_support.h"

namespace {

const char kMarker[] = "\n*";

void WriteIndex(const std::string& path, const std::string& data, DWORD blockSize) {
  std::map<std::string, DWORD> keys;
  for (size_t at = data.find(kMarker); at != std::string::npos; at = data.find(kMarker, at + 1)) {
    const size_t head = at + 2;
    keys.emplace(data.substr(head, 2), static_cast<DWORD>(head));
  }
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) std::abort();
  CArchive ar(&file, CArchive::store);
  ar << CString("ops.dat") << CString(kMarker) << CString("|") << blockSize << static_cast<DWORD>(2);
  ar.WriteCount(0);
  ar.WriteCount(static_cast<DWORD>(keys.size()));
  for (const auto& [key, offset] : keys) ar << CString(key) << offset;
  ar.Close();
}

void Check(const CDictionary& d, size_t size) {
  if (d.IsFound() && !d.GetEntry()) std::abort();
  if (d.GetOffset() < 0 || static_cast<size_t>(d.GetOffset()) > size) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 4) return 0;
  // The first bytes choose the operations, the rest is the data file.
  const std::string ops(reinterpret_cast<const char*>(bytes), 4);
  const std::string data(reinterpret_cast<const char*>(bytes) + 4, size - 4);
  static const std::string indexPath = lexifuzz::ScratchFile("free.idx");
  static const std::string dataPath = lexifuzz::ScratchFile("ops.dat");
  lexifuzz::WriteBytes(dataPath, data.data(), data.size());
  WriteIndex(indexPath, data, 16 + static_cast<uint8_t>(ops[0]));
  AfxSetMessageBoxHook([](const CString&, UINT) { return IDOK; });
  CDictionary d;
  CString enginePath(indexPath.c_str());
  enginePath.Replace('/', '\\');
  d.SetIndexPath(enginePath);
  if (d.LoadIndex() != 1) std::abort();
  // A word taken from the data, so look-ups hit as often as they miss.
  const size_t from = data.empty() ? 0 : static_cast<uint8_t>(ops[1]) % data.size();
  const CString word(data.substr(from, static_cast<uint8_t>(ops[2]) % 12).c_str());
  try {
    d.FindWord(word);
    d.ReadEntry(-1);
    Check(d, data.size());
    for (int i = 0; i < 16; ++i) {
      const int op = (static_cast<uint8_t>(ops[3]) >> (i % 4 * 2)) & 3;
      // Every other pair of calls shares one operation, of each kind in turn, so reads are
      // also answered from what the operation read before.
      std::unique_ptr<CDictionary::Operation> operation;
      if (i % 2) operation.reset(new CDictionary::Operation(d, static_cast<CDictionary::Operation::Kind>(i / 2 % 3)));
      if (op == 0) d.MoveBy(1, TRUE);
      if (op == 1) d.MoveBy(1, FALSE);
      if (op == 2) d.ListNeighbours(-1);
      if (op == 3) d.FindWord(word);
      d.ReadEntry(op == 3 ? -1 : 0);
      Check(d, data.size());
      (void)d.RenderHtml();
    }
  } catch (CException* e) {
    e->Delete();
  }
  return 0;
}
