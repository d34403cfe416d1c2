/*
 * Turns the bytes of a fixture file into a Document and back. Read cuts the bytes into lines and
 * looks at the first one, then either takes the lines as plain text or picks a parser by the
 * keyword that starts each line. The parsing is done by a cursor that moves over one line and
 * keeps the first error, to which Read adds the line number. Write puts the keywords out in a
 * fixed order, and its escaping has to stay in step with what the cursor accepts.
 */
#include "document_file.h"

#include <cstdlib>
#include <limits>

namespace fakedoc {

const char kHeader[] = "fakeoffice document";

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A bare word: a name or a value written without quotes.
bool IsWordChar(char c) { return !IsBlank(c) && c != '=' && c != '"' && c != '{' && c != '}' && c != '\\'; }

// A cursor over one line. It keeps a reference to the string, so the string must outlive it, and
// it never moves backwards. Apart from number(), a method that returns false leaves the reason in
// error().
class LineReader {
 public:
  explicit LineReader(const std::string& line) : line_(line) {}

  bool atEnd() const { return at_ >= line_.size(); }
  char peek() const { return atEnd() ? '\0' : line_[at_]; }
  void skipBlanks() {
    while (!atEnd() && IsBlank(line_[at_])) ++at_;
  }
  const std::string& error() const { return error_; }
  bool fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }

  // A bare word or a quoted string.
  bool name(std::string& out) {
    if (peek() == '"') return quoted(out);
    std::size_t start = at_;
    while (!atEnd() && IsWordChar(line_[at_])) ++at_;
    if (at_ == start) return fail("a name is missing");
    out = line_.substr(start, at_ - start);
    return true;
  }

  // An unquoted word must be true, false, none or a whole number. A brace ends the word, so 4} is
  // read as 4. Nothing after the = gives an empty word, which number() refuses.
  bool value(Value& out) {
    if (peek() == '"') {
      std::string text;
      if (!quoted(text)) return false;
      out = Value::Text(std::move(text));
      return true;
    }
    std::string word;
    std::size_t start = at_;
    while (!atEnd() && IsWordChar(line_[at_])) ++at_;
    word = line_.substr(start, at_ - start);
    if (word == "true" || word == "false") {
      out = Value::Flag(word == "true");
    } else if (word == "none") {
      out = Value();
    } else {
      std::int32_t n = 0;
      if (!number(word, n)) return fail("\"" + word + "\" is no value (text is quoted)");
      out = Value::Number(n);
    }
    return true;
  }

  // name=value pairs up to the end of the line, or up to `stop` when it is not '\0'.
  bool properties(Properties& out, char stop) {
    for (;;) {
      skipBlanks();
      // The stop character is left unread, so the caller has to step over it, as runs() does after
      // a field.
      if (stop ? peek() == stop : atEnd()) return true;
      if (atEnd()) return fail(std::string("\"") + stop + "\" is missing");
      Property p;
      if (!name(p.name)) return false;
      if (peek() != '=') return fail("\"=\" is missing after " + p.name);
      ++at_;
      if (!value(p.value)) return false;
      // A quoted value shows its own end, so A="1"B=2 has to be refused here. In A=1B=2 the bare
      // word runs on to 1B, and value() has already refused it.
      if (!atEnd() && !IsBlank(peek()) && peek() != stop) return fail("a blank is missing after " + p.name);
      out.push_back(std::move(p));
    }
  }

  // The rest of a text line: text with escapes, and fields in braces.
  bool runs(std::vector<Run>& out) {
    std::string text;
    // Text is gathered until a field or the end of the line, so an escape does not split a run,
    // and an empty stretch makes no run: {A=1}{B=2} gives two fields with nothing between them.
    // The clear() is needed because a moved-from string has no promised content.
    auto flush = [&] {
      if (!text.empty()) out.push_back({false, std::move(text), {}});
      text.clear();
    };
    while (!atEnd()) {
      char c = line_[at_++];
      if (c == '\\') {
        if (!escape(text, "{}\\")) return false;
      } else if (c == '{') {
        flush();
        Run field{true, {}, {}};
        if (!properties(field.field, '}')) return false;
        ++at_;
        out.push_back(std::move(field));
      } else if (c == '}') {
        return fail("\"}\" without \"{\" (write \\} for the character)");
      } else {
        text += c;
      }
    }
    flush();
    return true;
  }

  static bool number(const std::string& word, std::int32_t& out) {
    // Eleven characters hold the longest value, -2147483648, and keep strtoll far from overflow,
    // so the range check below sees the true number: 2147483648 passes the length test and fails
    // there. A plus sign is refused, and so is a minus sign on its own.
    if (word.empty() || word.size() > 11) return false;
    std::size_t i = word[0] == '-' ? 1 : 0;
    if (i == word.size()) return false;
    for (std::size_t j = i; j < word.size(); ++j)
      if (word[j] < '0' || word[j] > '9') return false;
    long long n = std::strtoll(word.c_str(), nullptr, 10);
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(n);
    return true;
  }

 private:
  bool quoted(std::string& out) {
    ++at_;  // the opening quote
    out.clear();
    while (!atEnd()) {
      char c = line_[at_++];
      if (c == '"') return true;
      if (c == '\\') {
        if (!escape(out, "\"\\")) return false;
      } else {
        out += c;
      }
    }
    return fail("a quoted text has no end");
  }

  // After a backslash: one of `literal`, or n, r for the line ends.
  bool escape(std::string& out, const char* literal) {
    if (atEnd()) return fail("a line ends in \\");
    char c = line_[at_++];
    if (c == 'n') {
      out += '\n';
    } else if (c == 'r') {
      out += '\r';
    } else if (std::string(literal).find(c) != std::string::npos) {
      out += c;
    } else {
      return fail(std::string("\\") + c + " is no escape");
    }
    return true;
  }

  const std::string& line_;
  std::size_t at_ = 0;
  std::string error_;
};

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // Steps over the newline, so one at the very end adds no empty line: "a\n\nb\n" gives a, an
    // empty line and b.
    start = end + 1;
  }
  return lines;
}

}  // namespace

bool Read(const std::string& bytes, Document& out, std::string& error) {
  out = Document();
  error.clear();
  std::vector<std::string> lines = Lines(bytes);
  if (lines.empty() || lines[0] != kHeader) {
    // Plain text is not parsed: braces and backslashes stay as they are, and an empty line becomes
    // a paragraph without runs. An empty file is a valid document without paragraphs.
    for (const std::string& line : lines) {
      out.paragraphs.emplace_back();
      if (!line.empty()) out.paragraphs.back().push_back({false, line, {}});
    }
    return true;
  }
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (line.empty() || line[0] == '#') continue;
    // Only the first blank is cut off, so a text line keeps further leading blanks. The keyword
    // text alone gives an empty paragraph.
    const std::size_t blank = line.find(' ');
    const std::string keyword = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    LineReader in(rest);
    bool ok = true;
    if (keyword == "text") {
      out.paragraphs.emplace_back();
      ok = in.runs(out.paragraphs.back());
    } else if (keyword == "pages") {
      ok = LineReader::number(rest, out.pages) && out.pages >= 0 ? true : in.fail("pages takes a count");
    } else if (keyword == "cursor") {
      std::size_t space = rest.find(' ');
      ok = space != std::string::npos && LineReader::number(rest.substr(0, space), out.cursorX) &&
                   LineReader::number(rest.substr(space + 1), out.cursorY)
               ? true
               : in.fail("cursor takes X and Y");
    } else if (keyword == "properties") {
      ok = in.properties(out.properties, '\0');
    } else if (keyword == "settings") {
      ok = in.properties(out.settings, '\0');
    } else if (keyword == "table" || keyword == "graphic" || keyword == "button") {
      Item item;
      ok = in.name(item.name) && in.properties(item.properties, '\0');
      auto& list = keyword == "table" ? out.tables : keyword == "graphic" ? out.graphics : out.buttons;
      list.push_back(std::move(item));
    } else {
      ok = in.fail("unknown line \"" + keyword + "\"");
    }
    if (!ok) {
      error = "line " + std::to_string(n + 1) + ": " + in.error();
      out = Document();
      return false;
    }
  }
  return true;
}

namespace {

// The literal set must match the one the reader uses at the same place: braces and backslash in
// text lines, quote and backslash inside quotes. Line ends are always escaped, because a raw
// newline would cut the line in two.
std::string Escaped(const std::string& text, const char* literal) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      if (std::string(literal).find(c) != std::string::npos) out += '\\';
      out += c;
    }
  }
  return out;
}

std::string Name(const std::string& name) {
  bool bare = !name.empty();
  // A carriage return stays quoted (as \r): bare at the end of a line, the reader would take it
  // for half of a CRLF line end.
  for (char c : name) bare = bare && IsWordChar(c) && c != '\r';
  return bare ? name : "\"" + Escaped(name, "\"\\") + "\"";
}

std::string Written(const Value& v) {
  switch (v.kind) {
    case Value::Kind::kText: return "\"" + Escaped(v.text, "\"\\") + "\"";
    case Value::Kind::kNumber: return std::to_string(v.number);
    case Value::Kind::kFlag: return v.flag ? "true" : "false";
    case Value::Kind::kNone: break;
  }
  return "none";
}

std::string Written(const Properties& properties) {
  std::string out;
  for (const Property& p : properties) out += (out.empty() ? "" : " ") + Name(p.name) + "=" + Written(p.value);
  return out;
}

void Line(std::string& out, const char* keyword, const std::string& rest) {
  out += keyword;
  if (!rest.empty()) out += " " + rest;
  out += "\n";
}

}  // namespace

std::string Write(const Document& d) {
  std::string out = std::string(kHeader) + "\n";
  Line(out, "pages", std::to_string(d.pages));
  // Left out at 0 0, the position a new Document starts with. Empty property lists are left out in
  // the same way, while pages is always written.
  if (d.cursorX || d.cursorY) Line(out, "cursor", std::to_string(d.cursorX) + " " + std::to_string(d.cursorY));
  if (!d.properties.empty()) Line(out, "properties", Written(d.properties));
  if (!d.settings.empty()) Line(out, "settings", Written(d.settings));
  for (const auto& paragraph : d.paragraphs) {
    std::string text;
    // An empty paragraph leaves the text empty. Line() then writes the bare keyword, which Read
    // takes back as an empty paragraph.
    for (const Run& run : paragraph) text += run.isField ? "{" + Written(run.field) + "}" : Escaped(run.text, "{}\\");
    Line(out, "text", text);
  }
  auto items = [&](const char* keyword, const std::vector<Item>& list) {
    for (const Item& item : list) {
      std::string props = Written(item.properties);
      Line(out, keyword, Name(item.name) + (props.empty() ? "" : " " + props));
    }
  };
  items("table", d.tables);
  items("graphic", d.graphics);
  items("button", d.buttons);
  return out;
}

}  // namespace fakedoc
