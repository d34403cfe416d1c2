// Speed and memory of the dictionary engine, side by side with two baselines in the same run:
//   sorted  a sorted array of headwords and offsets, binary search, then open + pread + close
//           of the data file per operation (the engine opens and closes it every time too)
//   map     a std::map of headword to entry text, all in memory
// on the generated dictionaries of a folder (medium/ and large/). Prints rates and ratios.
//   lexidict_bench DATA_FOLDER
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dictionary.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string EnginePath(std::string p) {
  std::replace(p.begin(), p.end(), '/', '\\');
  return p;
}

// The baseline's own reading: one entry's bytes at an offset, through a fresh descriptor.
std::string PreadOnce(const std::string& path, long offset, size_t n) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return {};
  std::string buffer(n, '\0');
  const ssize_t got = pread(fd, buffer.data(), n, offset);
  close(fd);
  buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return buffer;
}

struct Baseline {
  std::vector<std::pair<std::string, long>> sorted;  // headword, offset of the headword
  std::map<std::string, std::string> map;            // headword, entry text
  std::string dataPath;
};

Baseline MakeBaseline(const std::string& dataPath, const std::string& marker, const std::string& separator) {
  Baseline b;
  b.dataPath = dataPath;
  const std::string data = ReadAll(dataPath);
  size_t at = data.find(marker);
  while (at != std::string::npos) {
    const size_t head = at + marker.size();
    const size_t next = data.find(marker, head);
    const std::string entry = data.substr(head, (next == std::string::npos ? data.size() : next) - head);
    const size_t sep = entry.find(separator);
    if (!entry.empty()) {
      const std::string word = entry.substr(0, sep);
      b.sorted.emplace_back(word, static_cast<long>(head));
      b.map.emplace(word, entry);
    }
    at = next;
  }
  std::sort(b.sorted.begin(), b.sorted.end());
  return b;
}

size_t LowerBound(const Baseline& b, const std::string& word) {
  return static_cast<size_t>(std::lower_bound(b.sorted.begin(), b.sorted.end(), std::make_pair(word, 0L)) - b.sorted.begin());
}

long Find(const Baseline& b, const std::string& word) {
  auto it = std::lower_bound(b.sorted.begin(), b.sorted.end(), std::make_pair(word, 0L));
  return (it != b.sorted.end() && it->first == word) ? it - b.sorted.begin() : -1;
}

struct Rate {
  double engine, sorted, map;
};

void Print(const char* what, const Rate& r) {
  std::printf("  %-22s engine %9.0f/s  sorted %9.0f/s  map %10.0f/s  engine/sorted time %.2fx\n", what, r.engine,
              r.sorted, r.map, r.sorted / r.engine);
}

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

void Run(const std::string& folder, const char* indexName, const char* wordsName) {
  const std::string indexPath = folder + "/" + indexName;
  std::printf("%s (%s)\n", folder.c_str(), indexName);
  // One untimed read first, so that both timed ones find the file in the cache.
  ReadAll(indexPath);
  auto t = Clock::now();
  const std::string raw = ReadAll(indexPath);
  const double readOnce = Seconds(t);
  const size_t before = HeapInUse();
  auto* d = new CDictionary;
  d->SetIndexPath(EnginePath(indexPath).c_str());
  t = Clock::now();
  if (!d->LoadIndex()) {
    std::printf("  cannot load %s\n", indexPath.c_str());
    delete d;
    return;
  }
  const double load = Seconds(t);
  const size_t heap = HeapInUse() - before;
  std::printf("  LoadIndex %.1f ms, one sequential read %.1f ms (%.1fx); %d keys, %.0f heap bytes per key\n",
              load * 1e3, readOnce * 1e3, load / std::max(readOnce, 1e-9), d->GetKeyCount(),
              static_cast<double>(heap) / std::max(d->GetKeyCount(), 1));

  const std::vector<std::string> words = Lines(folder + "/" + wordsName);
  const Baseline base = MakeBaseline(folder + "/" + d->GetDataFileName().str(), d->GetMarker().str(), d->GetSeparator().str());
  std::mt19937 rng(7);
  std::vector<std::string> hits, misses;
  for (int i = 0; i < 20000; ++i) {
    hits.push_back(words[rng() % words.size()]);
    misses.push_back(words[rng() % words.size()] + "qx");
  }
  AfxSetMessageBoxHook([](const CString&, UINT) { return IDOK; });
  const int rounds = static_cast<int>(hits.size());
  auto measure = [&](auto&& body) {
    const auto start = Clock::now();
    size_t sink = 0;
    for (int i = 0; i < rounds; ++i) sink += body(i);
    const double s = Seconds(start);
    if (sink == 0xFFFFFFFF) std::printf(" ");
    return rounds / s;
  };
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<std::string>& set = pass == 0 ? hits : misses;
    Rate r{};
    r.engine = measure([&](int i) {
      CDictionary::Operation lookup(*d);
      d->FindWord(set[i].c_str());
      d->ReadEntry(-1);
      return static_cast<size_t>(d->IsFound());
    });
    // A miss reads too: the baseline opens, reads and closes once per operation, as the
    // engine has to, and the entry at the search's insertion point is what it then reads.
    r.sorted = measure([&](int i) {
      const size_t k = LowerBound(base, set[i]);
      const bool hit = k < base.sorted.size() && base.sorted[k].first == set[i];
      const long offset = k < base.sorted.size() ? base.sorted[k].second : 0;
      const std::string entry = PreadOnce(base.dataPath, offset, CDictionary::kEntryWindow);
      return hit ? entry.size() : size_t{0};
    });
    r.map = measure([&](int i) {
      auto it = base.map.find(set[i]);
      return it == base.map.end() ? size_t{0} : it->second.size();
    });
    Print(pass == 0 ? "look-up (hit)" : "look-up (miss)", r);
  }
  Rate typing{};
  typing.engine = measure([&](int i) {
    CDictionary::Operation typingOp(*d);
    d->FindWord(hits[i].c_str());
    d->ListNeighbours(-1);
    return static_cast<size_t>(d->GetNeighbours().GetSize());
  });
  typing.sorted = measure([&](int i) {
    const long k = Find(base, hits[i]);
    if (k < 0) return size_t{0};
    const std::string window = PreadOnce(base.dataPath, base.sorted[k].second, CDictionary::kNeighbourWindow);
    size_t n = 0;
    for (size_t at = 0; n < 25 && (at = window.find('\n', at + 1)) != std::string::npos;) ++n;
    return n;
  });
  typing.map = measure([&](int i) {
    auto it = base.map.find(hits[i]);
    size_t n = 0;
    for (; it != base.map.end() && n < 25; ++it) ++n;
    return n;
  });
  Print("typing (find + list)", typing);
  Rate step{};
  d->FindWord(words[0].c_str());
  d->ReadEntry(-1);
  long position = 0;
  step.engine = measure([&](int) {
    CDictionary::Operation stepOp(*d);
    d->MoveBy(1, TRUE);
    d->ReadEntry(0);
    if (!d->IsFound()) {
      d->FindWord(words[0].c_str());
      d->ReadEntry(-1);
    }
    return static_cast<size_t>(d->GetOffset());
  });
  step.sorted = measure([&](int) {
    position = (position + 1) % static_cast<long>(base.sorted.size());
    return PreadOnce(base.dataPath, base.sorted[position].second, CDictionary::kEntryWindow).size();
  });
  auto mapIt = base.map.begin();
  step.map = measure([&](int) {
    if (++mapIt == base.map.end()) mapIt = base.map.begin();
    return mapIt->second.size();
  });
  Print("step (move + read)", step);
  delete d;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lexidict_bench DATA_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::printf("Each engine operation below opens, locks, reads and closes the data file once (the find\n"
              "or step reads ahead what the read or list after it needs); the sorted baseline opens,\n"
              "reads and closes it once.\n");
  for (const char* size : {"medium", "large"}) {
    Run(folder + "/" + size, "free.idx", "ec.words");
    Run(folder + "/" + size, "freece.idx", "ce.words");
  }
  return 0;
}
