// Speed and memory of the dictionary engine, side by side with two baselines in the same run:
//   sorted  a sorted array of headwords and offsets, binary search, then open + pread + close
//           of the data file per operation (the engine opens and closes it every time too)
//   map     a std::map of headword to entry text, all in memory
// on the generated dictionaries of a folder: English-Chinese with 100,000 and with 200,000
// entries (half/, large/), and Chinese-English with 100,000 (large/).
//
// The three take turns in blocks of 1,000 operations, so that a slower or faster stretch of the
// machine falls on all of them alike; a figure is the median over the blocks of the engine's
// time against the sorted baseline's block next to it.
//   lexidict_bench DATA_FOLDER
#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dictionary.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBlock = 1000;  // operations of one implementation in a row
constexpr int kRounds = 40;   // blocks of each implementation per kind of operation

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

// The baseline's own reading: one window's bytes at an offset, through a fresh descriptor.
std::string PreadOnce(const std::string& path, long offset, size_t n) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

using Op = std::function<size_t(int)>;

// Runs each of `runners` for kRounds blocks of kBlock operations, taking turns, and keeps each
// block's time.
std::vector<std::vector<double>> Race(const std::vector<Op>& runners) {
  const size_t n = runners.size();
  std::vector<std::vector<double>> blocks(n);
  size_t sink = 0;
  for (int round = 0; round < kRounds; ++round) {
    // The order turns each round, so none of them always follows the same one.
    for (size_t k = 0; k < n; ++k) {
      const size_t who = (round + k) % n;
      const auto start = Clock::now();
      for (int i = round * kBlock; i < (round + 1) * kBlock; ++i) sink += runners[who](i);
      blocks[who].push_back(Seconds(start));
    }
  }
  if (sink == 0xFFFFFFFF) std::printf(" ");
  return blocks;
}

double MicrosecondsPerOperation(const std::vector<double>& blocks) {
  double total = 0;
  for (double b : blocks) total += b;
  return total / (static_cast<double>(blocks.size()) * kBlock) * 1e6;
}

// The median over the rounds of a's block time against b's.
double MedianRatio(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) ratios.push_back(a[i] / b[i]);
  return Median(ratios);
}

const char* const kKinds[] = {"look-up (hit)", "look-up (miss)", "typing (find + list)", "step (move + read)"};

// One dictionary with its baselines and the words to ask, and the three implementations of
// each kind of operation on it.
class Subject {
 public:
  Subject(const std::string& folder, const char* indexName, const char* wordsName, std::string label)
      : label_(std::move(label)) {
    const std::string indexPath = folder + "/" + indexName;
    std::printf("%s: %s\n", label_.c_str(), indexPath.c_str());
    // One untimed read first, so that both timed ones find the file in the cache.
    ReadAll(indexPath);
    auto t = Clock::now();
    const std::string raw = ReadAll(indexPath);
    const double readOnce = Seconds(t);
    const size_t before = HeapInUse();
    d_.SetIndexPath(EnginePath(indexPath).c_str());
    t = Clock::now();
    if (!d_.LoadIndex()) {
      std::printf("  cannot load %s\n", indexPath.c_str());
      return;
    }
    const double load = Seconds(t);
    const size_t heap = HeapInUse() - before;
    std::printf("  LoadIndex %.1f ms, one sequential read %.1f ms (%.1fx); %d keys, %.0f heap bytes per key, "
                "block %u bytes\n",
                load * 1e3, readOnce * 1e3, load / std::max(readOnce, 1e-9), d_.GetKeyCount(),
                static_cast<double>(heap) / std::max(d_.GetKeyCount(), 1), d_.GetBlockSize());
    words_ = Lines(folder + "/" + wordsName);
    base_ = MakeBaseline(folder + "/" + d_.GetDataFileName().str(), d_.GetMarker().str(), d_.GetSeparator().str());
    std::mt19937 rng(7);
    for (int i = 0; i < kRounds * kBlock; ++i) {
      hits_.push_back(words_[rng() % words_.size()]);
      misses_.push_back(words_[rng() % words_.size()] + "qx");
    }
    d_.FindWord(words_[0].c_str());
    d_.ReadEntry(-1);
    mapStep_ = base_.map.begin();
    loaded_ = true;
  }

  bool loaded() const { return loaded_; }
  const std::string& label() const { return label_; }

  // Engine, sorted and map for one kind (an index into kKinds).
  std::vector<Op> Runners(int kind) {
    switch (kind) {
      case 0: return LookUps(hits_);
      case 1: return LookUps(misses_);
      case 2: return Typing();
      default: return Steps();
    }
  }

 private:
  std::vector<Op> LookUps(const std::vector<std::string>& set) {
    return {[this, &set](int i) {
              CDictionary::Operation lookup(d_, CDictionary::Operation::kLookup);
              d_.FindWord(set[i].c_str());
              d_.ReadEntry(-1);
              return static_cast<size_t>(d_.IsFound());
            },
            // A miss reads too: the baseline opens, reads and closes once per operation, as the
            // engine has to, and the entry at the search's insertion point is what it then reads.
            [this, &set](int i) {
              const size_t k = LowerBound(base_, set[i]);
              const bool hit = k < base_.sorted.size() && base_.sorted[k].first == set[i];
              const long offset = k < base_.sorted.size() ? base_.sorted[k].second : 0;
              const std::string entry = PreadOnce(base_.dataPath, offset, CDictionary::kEntryWindow);
              return hit ? entry.size() : size_t{0};
            },
            [this, &set](int i) {
              auto it = base_.map.find(set[i]);
              return it == base_.map.end() ? size_t{0} : it->second.size();
            }};
  }

  std::vector<Op> Typing() {
    return {[this](int i) {
              CDictionary::Operation typing(d_, CDictionary::Operation::kTyping);
              d_.FindWord(hits_[i].c_str());
              d_.ListNeighbours(-1);
              return static_cast<size_t>(d_.GetNeighbours().GetSize());
            },
            [this](int i) {
              const size_t k = LowerBound(base_, hits_[i]);
              if (k >= base_.sorted.size()) return size_t{0};
              const std::string window = PreadOnce(base_.dataPath, base_.sorted[k].second, CDictionary::kNeighbourWindow);
              size_t n = 0;
              for (size_t at = 0; n < 25 && (at = window.find('\n', at + 1)) != std::string::npos;) ++n;
              return n;
            },
            [this](int i) {
              auto it = base_.map.find(hits_[i]);
              size_t n = 0;
              for (; it != base_.map.end() && n < 25; ++it) ++n;
              return n;
            }};
  }

  std::vector<Op> Steps() {
    return {[this](int) {
              CDictionary::Operation step(d_, CDictionary::Operation::kStep);
              d_.MoveBy(1, TRUE);
              d_.ReadEntry(0);
              if (!d_.IsFound()) {
                d_.FindWord(words_[0].c_str());
                d_.ReadEntry(-1);
              }
              return static_cast<size_t>(d_.GetOffset());
            },
            [this](int) {
              sortedStep_ = (sortedStep_ + 1) % base_.sorted.size();
              return PreadOnce(base_.dataPath, base_.sorted[sortedStep_].second, CDictionary::kEntryWindow).size();
            },
            [this](int) {
              if (++mapStep_ == base_.map.end()) mapStep_ = base_.map.begin();
              return mapStep_->second.size();
            }};
  }

  std::string label_;
  CDictionary d_;
  Baseline base_;
  std::vector<std::string> words_, hits_, misses_;
  size_t sortedStep_ = 0;
  std::map<std::string, std::string>::const_iterator mapStep_;
  bool loaded_ = false;
};

// Races the kinds of operation on the subjects together: each subject's engine against its
// sorted baseline, and, with two subjects, the second's times against the first's.
void Compare(std::vector<Subject*> subjects) {
  for (const Subject* s : subjects) {
    if (!s->loaded()) return;
  }
  std::printf("\n");
  for (int kind = 0; kind < 4; ++kind) {
    std::vector<Op> runners;
    for (Subject* s : subjects) {
      for (Op& op : s->Runners(kind)) runners.push_back(std::move(op));
    }
    const auto blocks = Race(runners);
    std::printf("%s\n", kKinds[kind]);
    for (size_t k = 0; k < subjects.size(); ++k) {
      const auto* b = &blocks[3 * k];
      std::printf("  %-34s engine %6.2f us  sorted %6.2f us  map %6.3f us   engine/sorted %.2fx\n",
                  subjects[k]->label().c_str(), MicrosecondsPerOperation(b[0]), MicrosecondsPerOperation(b[1]),
                  MicrosecondsPerOperation(b[2]), MedianRatio(b[0], b[1]));
    }
    if (subjects.size() == 2) {
      std::printf("  %-34s engine x%.2f  sorted x%.2f\n", "growth from the first to the second",
                  MedianRatio(blocks[3], blocks[0]), MedianRatio(blocks[4], blocks[1]));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lexidict_bench DATA_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::printf("Each engine operation opens, locks, reads and closes the data file once; the sorted\n"
              "baseline opens, reads and closes it once. Times per operation; ratios are medians of\n"
              "%d interleaved blocks of %d operations.\n",
              kRounds, kBlock);
  // What no engine on this file layer can go below: the exclusive open (an advisory lock on
  // POSIX) and the check that the path is no folder cost two system calls that the baseline
  // does not make.
  {
    const std::string data = folder + "/large/free.dat";
    char buffer[CDictionary::kEntryWindow];
    const std::vector<Op> calls = {
        [&](int i) {
          const int fd = open(data.c_str(), O_RDONLY | O_CLOEXEC);
          struct stat st;
          fstat(fd, &st);
          flock(fd, LOCK_EX | LOCK_NB);
          const ssize_t got = pread(fd, buffer, sizeof buffer, i);
          close(fd);
          return static_cast<size_t>(got);
        },
        [&](int i) {
          const int fd = open(data.c_str(), O_RDONLY | O_CLOEXEC);
          const ssize_t got = pread(fd, buffer, sizeof buffer, i);
          close(fd);
          return static_cast<size_t>(got);
        }};
    const auto blocks = Race(calls);
    std::printf("open + fstat + flock + pread + close against open + pread + close: %.2fx\n",
                MedianRatio(blocks[0], blocks[1]));
  }
  Subject half(folder + "/half", "free.idx", "ec.words", "English-Chinese, 100,000 entries");
  Subject full(folder + "/large", "free.idx", "ec.words", "English-Chinese, 200,000 entries");
  Subject chinese(folder + "/large", "freece.idx", "ce.words", "Chinese-English, 100,000 entries");
  Compare({&half, &full});
  Compare({&chinese});
  return 0;
}
