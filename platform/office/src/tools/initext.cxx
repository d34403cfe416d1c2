#include <tools/initext.hxx>

#include <files/files.hxx>

namespace tools {
namespace {

std::string_view Trim(std::string_view text) {
  const char* blanks = " \t\r";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// "[name]" (blanks allowed around it) gives the name.
std::optional<std::string_view> GroupHeader(std::string_view line) {
  std::string_view text = Trim(line);
  if (text.size() < 2 || text.front() != '[') return std::nullopt;
  // What follows the first ']' is ignored: "[ a ] x" gives "a".
  std::size_t close = text.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(text.substr(1, close - 1));
}

// "key=value" gives both; comments (";") and lines without "=" are no keys.
std::optional<std::pair<std::string_view, std::string_view>> KeyLine(std::string_view line) {
  std::string_view text = Trim(line);
  if (text.empty() || text.front() == ';') return std::nullopt;
  // The first '=' splits, so "a=b=c" gives "a" and "b=c".
  std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view key = Trim(text.substr(0, equals));
  if (key.empty()) return std::nullopt;
  return std::make_pair(key, Trim(text.substr(equals + 1)));
}

}  // namespace

IniText::IniText(std::string_view bytes) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t lf = bytes.find('\n', start);
    Line line;
    if (lf == std::string_view::npos) {
      line.text = bytes.substr(start);
      start = bytes.size();
    } else {
      // For "a=b\r\n" lf is 4 and textEnd 3, so the text is "a=b" and the end "\r\n". The lf >
      // start test keeps an empty line from looking at the byte before it.
      std::size_t textEnd = (lf > start && bytes[lf - 1] == '\r') ? lf - 1 : lf;
      line.text = bytes.substr(start, textEnd - start);
      line.end = bytes.substr(textEnd, lf + 1 - textEnd);
      start = lf + 1;
    }
    if (auto name = GroupHeader(line.text)) groups_.push_back(Group{std::string(*name), {}});
    groups_.back().lines.push_back(std::move(line));
  }
}

std::string IniText::Bytes() const {
  std::string bytes;
  for (const Group& group : groups_) {
    for (const Line& line : group.lines) bytes += line.text + line.end;
  }
  return bytes;
}

std::vector<std::string> IniText::Groups() const {
  std::vector<std::string> names;
  for (std::size_t i = 1; i < groups_.size(); ++i) names.push_back(groups_[i].name);
  return names;
}

IniText::Group* IniText::Find(std::string_view group) {
  // The first group of a name counts, as readers of such files take it.
  for (std::size_t i = 1; i < groups_.size(); ++i) {
    if (SameName(groups_[i].name, group)) return &groups_[i];
  }
  return nullptr;
}

const IniText::Group* IniText::Find(std::string_view group) const { return const_cast<IniText*>(this)->Find(group); }

bool IniText::HasGroup(std::string_view group) const { return Find(group) != nullptr; }

std::optional<std::string> IniText::Read(std::string_view group, std::string_view key) const {
  const Group* found = Find(group);
  if (!found) return std::nullopt;
  for (const Line& line : found->lines) {
    auto pair = KeyLine(line.text);
    // The first match counts. "k=" gives an empty string; nullopt means there is no such key.
    if (pair && SameName(pair->first, key)) return std::string(pair->second);
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> IniText::Keys(std::string_view group) const {
  std::vector<std::pair<std::string, std::string>> keys;
  if (const Group* found = Find(group)) {
    for (std::size_t i = 1; i < found->lines.size(); ++i) {
      if (auto pair = KeyLine(found->lines[i].text)) keys.emplace_back(pair->first, pair->second);
    }
  }
  return keys;
}

// The first line end found sets the style for added lines, so a file with "\r\n" keeps it; a text
// without line ends takes the platform's.
std::string IniText::NewLineEnd() const {
  for (const Group& group : groups_) {
    for (const Line& line : group.lines) {
      if (!line.end.empty()) return line.end;
    }
  }
#ifdef _WIN32
  return "\r\n";
#else
  return "\n";
#endif
}

// Replaces the key's line or adds one, creating the group if needed. The value goes in as it is
// and must hold no line end; Config::WriteKey strips them beforehand.
void IniText::Write(std::string_view group, std::string_view key, std::string_view value) {
  Group* found = Find(group);
  if (!found) {
    // A new group goes at the end, after a line end for a last line that had none.
    Group& last = groups_.back();
    if (!last.lines.empty() && last.lines.back().end.empty()) last.lines.back().end = NewLineEnd();
    groups_.push_back(Group{std::string(group), {Line{"[" + std::string(group) + "]", NewLineEnd()}}});
    // push_back may move the groups, so the reference taken before it must not be used from here
    // on.
    found = &groups_.back();
  }
  for (Line& line : found->lines) {
    auto pair = KeyLine(line.text);
    if (pair && SameName(pair->first, key)) {
      // The right side is a finished new string before the assignment, so the view in pair lasts
      // long enough. " Key = 1" becomes "Key=2": the key keeps its spelling and the line its end.
      line.text = std::string(pair->first) + "=" + std::string(value);
      return;
    }
  }
  // After the group's last key, so blank lines and comments that close the group stay last.
  std::size_t at = 1;
  // For the lines "[g]", "a=1", "" the key at index 1 sets at to 2, ahead of the blank line.
  // Without keys at stays 1, right below the header.
  for (std::size_t i = 1; i < found->lines.size(); ++i) {
    if (KeyLine(found->lines[i].text)) at = i + 1;
  }
  Line added{std::string(key) + "=" + std::string(value), NewLineEnd()};
  // Otherwise the new text would run on from a last line that has no end.
  if (at == found->lines.size() && found->lines.back().end.empty()) found->lines.back().end = NewLineEnd();
  found->lines.insert(found->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
}

// Removes the first match only; a repeat of the key further down is then the one Read finds.
void IniText::Delete(std::string_view group, std::string_view key) {
  Group* found = Find(group);
  if (!found) return;
  for (std::size_t i = 1; i < found->lines.size(); ++i) {
    auto pair = KeyLine(found->lines[i].text);
    if (pair && SameName(pair->first, key)) {
      found->lines.erase(found->lines.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

// Takes the header and all lines up to the next header, comments included, but only for the first
// group of that name.
void IniText::DeleteGroup(std::string_view group) {
  for (std::size_t i = 1; i < groups_.size(); ++i) {
    if (SameName(groups_[i].name, group)) {
      groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

// Asks for Sync::ToDisk in every case, whereas Config::Flush chooses by durable_.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  return files::ReplaceContents(path, bytes, files::Sync::ToDisk, error);
}

}  // namespace tools
