#include "dictionary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "fixtures.h"
#include "scratch.h"

using lexitest::Fixture;

namespace {

std::vector<std::string> Split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  size_t from = 0;
  for (size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size()) {
    parts.push_back(text.substr(from, at - from));
  }
  parts.push_back(text.substr(from));
  return parts;
}

std::string ReadAll(const std::string& path) {
  std::string p = path;
#ifndef _WIN32
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
#endif
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines = Split(ReadAll(path), "\n");
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Records every message box and answers OK.
class BoxRecorder {
 public:
  BoxRecorder() {
    previous_ = AfxSetMessageBoxHook([this](const CString& text, UINT) {
      texts.push_back(text.str());
      return IDOK;
    });
  }
  ~BoxRecorder() { AfxSetMessageBoxHook(previous_); }
  std::vector<std::string> texts;

 private:
  AfxMessageBoxHook previous_;
};

struct Loaded {
  CDictionary ec, ce;
  explicit Loaded(const std::string& folder) {
    ec.SetIndexPath(Fixture(folder + "/free.idx").c_str());
    ce.SetIndexPath(Fixture(folder + "/freece.idx").c_str());
    ec.LoadIndex();
    ce.LoadIndex();
  }
  CDictionary& Get(const std::string& name) { return name == "ce" ? ce : ec; }
};

std::string SensesOf(const CDictEntry* entry) {
  std::vector<std::string> parts;
  for (int i = 0; i < entry->GetSenseCount(); ++i) {
    parts.push_back(entry->GetSense(i)->GetPos().str() + "=" + entry->GetSense(i)->GetMeaning().str());
  }
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) joined += (i ? " ;; " : "") + parts[i];
  return joined;
}

void Lookup(CDictionary& d, const std::string& word) {
  d.FindWord(word.c_str());
  d.ReadEntry(-1);
}

// Headwords in file order, by stepping forward from the first entry until the flag clears
// or the closing marker's empty entry is reached.
std::vector<std::string> WalkForward(CDictionary& d, const std::string& first) {
  std::vector<std::string> seen;
  Lookup(d, first);
  while (d.IsFound() && d.GetEntry() && !d.GetEntry()->GetHeadword().IsEmpty()) {
    seen.push_back(d.GetEntry()->GetHeadword().str());
    d.MoveBy(1, TRUE);
    d.ReadEntry(0);
  }
  return seen;
}

std::vector<std::string> WalkBack(CDictionary& d, const std::string& last) {
  std::vector<std::string> seen;
  Lookup(d, last);
  while (d.IsFound() && d.GetEntry()) {
    seen.push_back(d.GetEntry()->GetHeadword().str());
    d.MoveBy(1, FALSE);
    d.ReadEntry(0);
  }
  return seen;
}

}  // namespace

TEST(TbNode, Tokens) {
  struct Case {
    const char* text;
    const char* separator;
    std::vector<std::string> tokens;
  } cases[] = {
      {"a|b|c", "|", {"a", "b", "c"}},
      {"a|b|", "|", {"a", "b", ""}},  // a trailing separator gives a final empty token
      {"", "|", {""}},
      {"\xB0\x7C|x", "|", {"\xB0\x7C", "x"}},  // the hanzi's trail byte is no separator
      {"a\xA3\xFC" "b", "\xA3\xFC", {"a", "b"}},
      {"a<>b<>", "<>", {"a", "b", ""}},
      {"a|b", "", {"a|b"}},  // an empty separator: the rest of the text, then the end
  };
  for (const Case& c : cases) {
    TbNode node(c.text, c.separator, 0);
    std::vector<std::string> got;
    for (int guard = 0; guard < 100; ++guard) {
      std::unique_ptr<TbNode> token(node.NextToken(""));
      got.push_back(token->GetText().str());
      if (node.IsEnd()) break;
    }
    EXPECT_EQ(got, c.tokens) << c.text;
  }
  // The token takes the argument as its separator, else the node's own.
  TbNode node("x;y", ";", 0);
  std::unique_ptr<TbNode> a(node.NextToken(","));
  std::unique_ptr<TbNode> b(node.NextToken(""));
  EXPECT_EQ(a->GetText(), "x");
  EXPECT_FALSE(a->IsEnd());
  EXPECT_TRUE(TbNode("", "|", 0).IsEnd());
}

TEST(ParseEntry, FieldsCodesAndExtraText) {
  struct Case {
    const char* text;
    const char* headword;
    std::string senses;
    const char* extra;
  } cases[] = {
      {"word|\x08" "book\x0F" "read|note", "word", "n.=book ;; v.=read", "note"},
      {"word|\x08" "book", "word", "n.=book", ""},  // one field: senses, no extra text
      {" word |\x08x", " word ", "n.=x", ""},       // the headword is not trimmed
      {"w|  \t |\x08x", "w", "n.=x", ""},           // white space only: skipped
      {"w|\x08\x0F" "x", "w", "v.=x", ""},          // two codes in a row
      {"w|\x08" " a \x0F" " b ", "w", "n.= a  ;; v.= b", ""},  // meanings keep their spaces
      {"w|\x0D" "a\x1A" "b", "w", "=a ;;  =b", ""},  // a leading 0x0D is white space too
      {"w|\x0C" "x", "w", "=x", ""},                // a leading 0x0C is white space
      {"w|plain\x08" "n", "w", "=plain ;; n.=n", ""},
      {"w|\x01" "a\x09" "b\x1F" "c", "w", "=a ;; =b ;; =c", ""},
      {"w||x", "w", "=x", ""},                      // the last field with no step before it
      {"w|\x08" "a|  |x|", "w", "n.=a ;; =x", ""},  // the last field is empty: no extra text
      {"w|\x08" "a|  |x", "w", "n.=a", "x"},
      {"w", "w", "", ""},
      {"", "", "", ""},
  };
  Loaded hand("hand");
  for (const Case& c : cases) {
    hand.ec.ParseEntry(c.text);
    ASSERT_TRUE(hand.ec.GetEntry());
    EXPECT_TRUE(hand.ec.IsFound());
    EXPECT_EQ(hand.ec.GetEntry()->GetHeadword(), c.headword) << c.text;
    EXPECT_EQ(SensesOf(hand.ec.GetEntry()), c.senses) << c.text;
    EXPECT_EQ(hand.ec.GetEntry()->GetExtraText(), c.extra) << c.text;
    EXPECT_EQ(hand.ec.GetWord(), c.headword);
  }
}

TEST(Lookups, AsTheExpectationFileSays) {
  Loaded hand("hand");
  int rows = 0;
  for (const std::string& line : Lines(Fixture("expect.tsv"))) {
    const std::vector<std::string> f = Split(line, "\t");
    if (f.empty() || f[0] != "lookup") continue;
    ++rows;
    CDictionary& d = hand.Get(f[1]);
    Lookup(d, f[2]);
    EXPECT_EQ(d.IsFound() ? "1" : "0", f[3]) << f[2];
    if (!d.IsFound()) continue;
    ASSERT_TRUE(d.GetEntry()) << f[2];
    EXPECT_EQ(d.GetEntry()->GetHeadword(), f[4].c_str()) << f[2];
    EXPECT_EQ(SensesOf(d.GetEntry()), f[5]) << f[2];
    EXPECT_EQ(d.GetEntry()->GetExtraText(), f[6].c_str()) << f[2];
  }
  EXPECT_GT(rows, 20);
}

TEST(Neighbours, AsTheExpectationFileSays) {
  Loaded hand("hand");
  for (const std::string& line : Lines(Fixture("expect.tsv"))) {
    const std::vector<std::string> f = Split(line, "\t");
    if (f.empty() || f[0] != "neighbours") continue;
    CDictionary& d = hand.Get(f[1]);
    d.FindWord(f[2].c_str());
    ASSERT_EQ(d.ListNeighbours(-1), 1) << f[2];
    std::vector<std::string> got;
    for (int i = 0; i < d.GetNeighbours().GetSize(); ++i) got.push_back(d.GetNeighbours()[i].str());
    EXPECT_EQ(got, Split(f[4], " ;; ")) << f[2];
  }
  CDictionary none;
  EXPECT_EQ(none.ListNeighbours(-1), 0);
}

TEST(Neighbours, AtMostTwentyFiveAndNotTheLastWithoutAClosingMarker) {
  Loaded medium("medium");
  const std::vector<std::string> words = Lines(Fixture("medium/ec.words"));
  medium.ec.FindWord(words[0].c_str());
  ASSERT_EQ(medium.ec.ListNeighbours(-1), 1);
  ASSERT_EQ(medium.ec.GetNeighbours().GetSize(), 25);
  EXPECT_EQ(medium.ec.GetNeighbours()[24], words[24].c_str());

  Loaded open("noclosing");
  open.ec.FindWord("yarrel");
  ASSERT_EQ(open.ec.ListNeighbours(-1), 1);
  ASSERT_EQ(open.ec.GetNeighbours().GetSize(), 1);
  EXPECT_EQ(open.ec.GetNeighbours()[0], "yarrel");
  Lookup(open.ec, "zoober");  // the last entry has no marker after it: read as empty
  EXPECT_TRUE(open.ec.IsFound());
  EXPECT_EQ(open.ec.GetEntry()->GetHeadword(), "");
}

TEST(Lookups, EveryHeadwordOfTheVariants) {
  const std::vector<std::string> words = Lines(Fixture("hand/ec.words"));
  for (const char* folder : {"hand", "multibyte", "keylen1", "keylen4", "forms"}) {
    CDictionary d;
    d.SetIndexPath(Fixture(std::string(folder) + "/free.idx").c_str());
    ASSERT_EQ(d.LoadIndex(), 1) << folder;
    for (const std::string& w : words) {
      if (w.empty() || w == "longgloss") continue;
      Lookup(d, w);
      ASSERT_TRUE(d.IsFound() && d.GetEntry()) << folder << " " << w;
      EXPECT_EQ(d.GetEntry()->GetHeadword(), w.c_str()) << folder;
    }
  }
}

TEST(Lookups, IndexForms) {
  CDictionary d;
  d.SetIndexPath(Fixture("forms/free.idx").c_str());
  ASSERT_EQ(d.LoadIndex(), 1);
  EXPECT_EQ(d.GetSeparator(), "|");  // stored as UTF-16
  EXPECT_EQ(d.GetMarker(), "\n*");
  ASSERT_EQ(d.GetStringList().GetSize(), 2);
  EXPECT_EQ(d.GetStringList()[1].GetLength(), 0xFFFE);
  EXPECT_FALSE(d.GetIndexFolder().IsEmpty());
}

TEST(Lookups, BlockSizeDuplicatesAndTheEmptyKey) {
  Loaded small("smallblock");
  Lookup(small.ec, "mirrowful");  // beyond the block from its key's offset
  EXPECT_FALSE(small.ec.IsFound());
  Lookup(small.ec, "mirrow");
  EXPECT_TRUE(small.ec.IsFound());

  Loaded dup("dupkeys");  // "br" occurs twice; its later offset is "brolle"'s
  Lookup(dup.ec, "brolle");
  EXPECT_TRUE(dup.ec.IsFound());
  Lookup(dup.ec, "bravik");
  EXPECT_FALSE(dup.ec.IsFound());
  Lookup(dup.ec, "");  // the empty key leads to the first entry
  ASSERT_TRUE(dup.ec.IsFound());
  EXPECT_EQ(dup.ec.GetEntry()->GetHeadword(), "Imbry");
  EXPECT_EQ(dup.ec.KeyPrefix("abc"), "ab");
  EXPECT_EQ(dup.ec.KeyPrefix("a"), "a");
}

TEST(Steps, FullWalkForwardThenBackHitsEveryEntry) {
  for (const char* name : {"ec", "ce"}) {
    Loaded medium("medium");
    CDictionary& d = medium.Get(name);
    const std::vector<std::string> words = Lines(Fixture(std::string("medium/") + name + ".words"));
    ASSERT_GT(words.size(), 1000u);
    EXPECT_EQ(WalkForward(d, words.front()), words) << name;
    std::vector<std::string> back = WalkBack(d, words.back());
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, words) << name;
  }
}

TEST(Steps, BackFromTheFirstEntriesAndPastTheEnd) {
  Loaded hand("hand");
  const std::vector<std::string> words = Lines(Fixture("hand/ec.words"));
  // From the first entry there is nothing before: the flag clears, nothing is thrown.
  Lookup(hand.ec, words[0]);
  const int first = hand.ec.GetOffset();
  EXPECT_LT(first, 128);
  hand.ec.MoveBy(1, FALSE);
  EXPECT_FALSE(hand.ec.IsFound());
  for (int i = 1; i <= 2; ++i) {
    Lookup(hand.ec, words[static_cast<size_t>(i)]);
    hand.ec.MoveBy(1, FALSE);
    hand.ec.ReadEntry(0);
    ASSERT_TRUE(hand.ec.IsFound());
    EXPECT_EQ(hand.ec.GetEntry()->GetHeadword(), words[static_cast<size_t>(i - 1)].c_str());
  }
  // Past the closing marker the window holds no marker.
  Lookup(hand.ec, words.back());
  hand.ec.MoveBy(1, TRUE);
  hand.ec.ReadEntry(0);
  EXPECT_EQ(hand.ec.GetEntry()->GetHeadword(), "");
  hand.ec.MoveBy(1, TRUE);
  EXPECT_FALSE(hand.ec.IsFound());
  // Nothing found: steps do nothing.
  hand.ec.MoveBy(1, TRUE);
  EXPECT_FALSE(hand.ec.IsFound());
}

TEST(Steps, AHeadwordBeginningWithAMarkerCharacterDrifts) {
  Loaded drift("drift");
  Lookup(drift.ec, "aa");
  drift.ec.MoveBy(1, TRUE);
  drift.ec.ReadEntry(0);
  EXPECT_EQ(drift.ec.GetEntry()->GetHeadword(), "*bb");
  drift.ec.MoveBy(1, TRUE);  // the leading "*" is trimmed as a marker character
  drift.ec.ReadEntry(0);
  EXPECT_EQ(drift.ec.GetEntry()->GetHeadword(), "*cc");
}

TEST(DataFile, MissingOrGoneGivesTheBoxesAndClearsTheFlag) {
  BoxRecorder boxes;
  Loaded gone("nodata");
  gone.ec.FindWord("bravik");
  EXPECT_FALSE(gone.ec.IsFound());
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"Open failed"});

  mfctest::Scratch scratch;
  for (const char* f : {"free.idx", "free.dat"}) {
    std::filesystem::copy_file(std::string(LEXIDICT_FIXTURES) + "/hand/" + f, scratch.dir() / f);
  }
  CDictionary d;
  d.SetIndexPath(lexitest::EnginePath(scratch.Path("free.idx")).c_str());
  ASSERT_EQ(d.LoadIndex(), 1);
  Lookup(d, "brolle");
  ASSERT_TRUE(d.IsFound());
  const int offset = d.GetOffset();
  std::filesystem::remove(scratch.dir() / "free.dat");
  boxes.texts.clear();
  d.MoveBy(1, TRUE);
  EXPECT_EQ(d.GetOffset(), offset);
  EXPECT_TRUE(d.IsFound());
  EXPECT_EQ(d.ListNeighbours(-1), 0);
  d.ReadEntry(0);
  EXPECT_FALSE(d.IsFound());
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"DB failed", "Open failed"}));
}

namespace {
// What a dictionary shows after an operation, to compare one run with another.
std::string Snapshot(const CDictionary& d) {
  std::ostringstream out;
  out << d.IsFound() << " " << d.GetOffset() << " " << d.GetWord().str() << " / ";
  if (d.GetEntry()) out << d.GetEntry()->GetHeadword().str() << " = " << SensesOf(d.GetEntry()) << " / ";
  for (int i = 0; i < d.GetNeighbours().GetSize(); ++i) out << d.GetNeighbours()[i].str() << ";";
  return out.str();
}

bool CanOpenExclusively(const CString& path) {
  CFile file;
  return file.Open(path, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary) == TRUE;
}
}  // namespace

TEST(Operation, GivesWhatTheCallsGiveAlone) {
  // Both directions, and variants with windows that end at the file's end, small blocks and
  // long markers; every word, and every word as a miss.
  // The medium sets (a sample of their words) are larger than what one read brings in.
  const struct {
    const char* folder;
    const char* name;
    const char* words;
    size_t every;  // word sample
    int steps;     // in the long operation: past the set's end, or past what one read holds
  } sets[] = {{"hand", "ec", "hand/ec.words", 1, 40},
              {"hand", "ce", "hand/ce.words", 1, 40},
              {"multibyte", "ec", "multibyte/mb.words", 1, 40},
              {"noclosing", "ec", "noclosing/ec.words", 1, 40},
              {"smallblock", "ec", "smallblock/ec.words", 1, 40},
              {"drift", "ec", "drift/ec.words", 1, 40},
              {"medium", "ec", "medium/ec.words", 211, 240},
              {"medium", "ce", "medium/ce.words", 211, 240}};
  for (const auto& set : sets) {
    const char* name = set.name;
    Loaded alone(set.folder), shared(set.folder);
    std::vector<std::string> words;
    const std::vector<std::string> all = Lines(Fixture(set.words));
    for (size_t i = 0; i < all.size(); i += set.every) words.push_back(all[i]);
    words.push_back(all.back());
    ASSERT_FALSE(all.empty()) << set.words;
    const size_t hits = words.size();
    for (size_t i = 0; i < hits; ++i) words.push_back(words[i] + "qx");
    for (size_t k = 0; k < words.size(); ++k) {
      const std::string& w = words[k];
      const bool longOne = k < hits && (k % 8 == 0 || set.every > 1);  // a miss does not step
      // A look-up, typing, and a step each way, as the window runs them.
      using Kind = CDictionary::Operation::Kind;
      auto run = [&w, &set, longOne, k](CDictionary& d, bool inOperation) {
        std::string seen;
        auto operation = [&](Kind kind, auto&& body) {
          std::unique_ptr<CDictionary::Operation> op(inOperation ? new CDictionary::Operation(d, kind) : nullptr);
          body();
          seen += Snapshot(d) + "\n";
        };
        operation(Kind::kLookup, [&] { d.FindWord(w.c_str()); d.ReadEntry(-1); });
        operation(Kind::kTyping, [&] { d.FindWord(w.c_str()); d.ListNeighbours(-1); });
        operation(Kind::kStep, [&] { d.MoveBy(1, TRUE); d.ReadEntry(0); });
        operation(Kind::kStep, [&] { d.MoveBy(1, FALSE); d.ReadEntry(0); });
        // Longer than any the window runs, under each kind in turn: later reads reach past
        // what the first brought in, and calls follow that the kind does not read ahead for.
        if (longOne) operation(static_cast<Kind>(k % 3), [&] {
          d.FindWord(w.c_str());
          d.ReadEntry(-1);
          for (int i = 0; i < set.steps; ++i) {
            d.MoveBy(1, TRUE);
            d.ReadEntry(0);
            seen += Snapshot(d) + "\n";
          }
          d.ListNeighbours(-1);
          d.MoveBy(1, FALSE);
          d.ReadEntry(0);
        });
        return seen;
      };
      EXPECT_EQ(run(shared.Get(name), true), run(alone.Get(name), false)) << set.folder << " " << name << " " << w;
    }
  }
}

TEST(Operation, HoldsTheDataFileFromItsFirstReadToItsEnd) {
  Loaded hand("hand");
  const CString data = hand.ec.GetDataPath();
  {
    CDictionary::Operation lookup(hand.ec, CDictionary::Operation::kLookup);
    EXPECT_TRUE(CanOpenExclusively(data));  // nothing read yet
    hand.ec.FindWord("qqqq");               // no such key: the file is not needed
    EXPECT_TRUE(CanOpenExclusively(data));
    hand.ec.FindWord("bravik");
    EXPECT_FALSE(CanOpenExclusively(data));  // held, exclusively, for the read that follows
    {
      CDictionary::Operation inner(hand.ec, CDictionary::Operation::kStep);  // joins the outer one
      hand.ec.ReadEntry(-1);
    }
    EXPECT_FALSE(CanOpenExclusively(data));
    EXPECT_EQ(hand.ec.GetEntry()->GetHeadword(), "bravik");
  }
  EXPECT_TRUE(CanOpenExclusively(data));
  hand.ec.FindWord("bravik");  // outside an operation each call opens and closes
  EXPECT_TRUE(CanOpenExclusively(data));
}

TEST(Operation, AFailedOpenIsTriedAgainWithItsOwnBox) {
  BoxRecorder boxes;
  mfctest::Scratch scratch;
  for (const char* f : {"free.idx", "free.dat"}) {
    std::filesystem::copy_file(std::string(LEXIDICT_FIXTURES) + "/hand/" + f, scratch.dir() / f);
  }
  CDictionary d;
  d.SetIndexPath(lexitest::EnginePath(scratch.Path("free.idx")).c_str());
  ASSERT_EQ(d.LoadIndex(), 1);
  Lookup(d, "brolle");
  std::filesystem::remove(scratch.dir() / "free.dat");
  {
    CDictionary::Operation step(d, CDictionary::Operation::kStep);
    d.MoveBy(1, TRUE);
    EXPECT_EQ(d.ListNeighbours(-1), 0);
    d.ReadEntry(0);
  }
  EXPECT_FALSE(d.IsFound());
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"DB failed", "Open failed"}));
}

TEST(Operation, ReadsTheDataFileOfAnIndexLoadedDuringIt) {
  // The variant names a data file of the same name in its own folder, with other markers.
  Loaded hand("hand");
  CDictionary::Operation lookup(hand.ec, CDictionary::Operation::kLookup);
  Lookup(hand.ec, "bravik");
  ASSERT_TRUE(hand.ec.IsFound());
  hand.ec.SetIndexPath(Fixture("multibyte/free.idx").c_str());
  ASSERT_EQ(hand.ec.LoadIndex(), 1);
  Lookup(hand.ec, "brolle");
  ASSERT_TRUE(hand.ec.IsFound());
  EXPECT_EQ(hand.ec.GetEntry()->GetHeadword(), "brolle");
}

TEST(LoadIndex, MissingOrEmptyPathGivesZero) {
  CDictionary d;
  EXPECT_EQ(d.LoadIndex(), 0);
  d.SetIndexPath(Fixture("none/free.idx").c_str());
  EXPECT_EQ(d.LoadIndex(), 0);
  d.FindWord("bravik");
  EXPECT_FALSE(d.IsFound());
}

namespace {
// Loads `path` into a dictionary that already holds the hand index; returns the cause of an
// archive error (0 when it loaded) and checks that a failed load changed nothing.
int LoadOver(const std::string& path) {
  CDictionary d;
  d.SetIndexPath(Fixture("hand/free.idx").c_str());
  EXPECT_EQ(d.LoadIndex(), 1);
  const int keys = d.GetKeyCount();
  d.SetIndexPath(path.c_str());
  try {
    d.LoadIndex();
  } catch (CArchiveException* e) {
    const int cause = e->m_cause;
    e->Delete();
    EXPECT_EQ(d.GetKeyCount(), keys) << path;
    EXPECT_EQ(d.GetDataFileName(), "free.dat") << path;
    Lookup(d, "bravik");
    EXPECT_TRUE(d.IsFound()) << path;
    return cause;
  }
  return 0;
}
}  // namespace

TEST(LoadIndex, HostileFilesRaiseEndOfFileAndChangeNothing) {
  for (const char* name : {"huge-string.idx", "huge-utf16.idx", "huge-strings-count.idx", "huge-keys-count.idx",
                           "nested-utf16.idx", "empty.idx", "only-header.idx"}) {
    EXPECT_EQ(LoadOver(Fixture(std::string("hostile/") + name)), CArchiveException::endOfFile) << name;
  }
}

TEST(LoadIndex, EveryPrefixOfAValidIndexLoadsOrEndsTheFile) {
  mfctest::Scratch scratch;
  for (const char* source : {"hand/free.idx", "forms/free.idx"}) {
    std::string whole = ReadAll(Fixture(source));
    if (std::string(source) == "forms/free.idx") whole = whole.substr(0, 2000);  // its long strings add nothing
    ASSERT_FALSE(whole.empty());
    for (size_t cut = 0; cut < whole.size(); ++cut) {
      const std::string path = scratch.Write("cut.idx", whole.substr(0, cut));
      EXPECT_EQ(LoadOver(lexitest::EnginePath(path)), CArchiveException::endOfFile) << source << " " << cut;
    }
  }
}

TEST(LoadIndex, HostileSizesAndOffsetsReadNoMoreThanTheFile) {
  CDictionary d;
  d.SetIndexPath(Fixture("hostile/hugesizes.idx").c_str());
  ASSERT_EQ(d.LoadIndex(), 1);
  Lookup(d, "bravik");  // a block of 4 GiB and a key length of 4 GiB
  ASSERT_TRUE(d.IsFound());
  EXPECT_EQ(d.GetEntry()->GetHeadword(), "bravik");
  for (const char* word : {"far", "neg", "top"}) {
    d.FindWord(word);
    EXPECT_TRUE(d.IsFound()) << word;  // the key is known
    d.MoveBy(1, FALSE);
    d.FindWord(word);
    d.MoveBy(1, TRUE);
    d.FindWord(word);
    d.ListNeighbours(-1);
    d.ReadEntry(-1);
    EXPECT_FALSE(d.IsFound()) << word;
  }

  CDictionary nosep;
  nosep.SetIndexPath(Fixture("hostile/nosep.idx").c_str());
  ASSERT_EQ(nosep.LoadIndex(), 1);
  Lookup(nosep, "bravik");  // with no separator the entry is one token
  ASSERT_TRUE(nosep.IsFound());
  EXPECT_EQ(nosep.GetEntry()->GetHeadword().Left(7), "bravik|");
  EXPECT_EQ(nosep.GetEntry()->GetSenseCount(), 0);
}

TEST(Serialize, SenseAndNodeRoundTrip) {
  mfctest::Scratch scratch;
  const std::string path = scratch.Path("objects.bin");
  {
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&file, CArchive::store);
    CDictSense("n.", "\xCA\xE9").Serialize(ar);
    TbNode("a|b", "|", 2).Serialize(ar);
    ar.Close();
  }
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  CArchive ar(&file, CArchive::load);
  CDictSense sense;
  sense.Serialize(ar);
  std::unique_ptr<CObject> object(RUNTIME_CLASS(TbNode)->CreateObject());
  ASSERT_TRUE(object->IsKindOf(RUNTIME_CLASS(TbNode)));
  TbNode* node = static_cast<TbNode*>(object.get());
  node->Serialize(ar);
  EXPECT_EQ(sense.GetPos(), "n.");
  EXPECT_EQ(sense.GetMeaning(), "\xCA\xE9");
  std::unique_ptr<TbNode> token(node->NextToken(""));
  EXPECT_EQ(token->GetText(), "a");  // the position starts again at 0 after loading
  EXPECT_STREQ(RUNTIME_CLASS(TbNode)->m_lpszClassName, "TbNode");
  EXPECT_EQ(RUNTIME_CLASS(TbNode)->m_wSchema, 1u);
}
