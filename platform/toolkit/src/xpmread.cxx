// XPM pictures: a header "width height colours chars-per-pixel", one line per colour (its
// characters, then "c" and a colour: "#RGB", "#RRGGBB", "#RRRRGGGGBBBB", "None" or one of
// a few names), then one line per row. A file is C source: the lines are its quoted strings.
#include <vcl/imagefile.hxx>

#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vcl {

namespace {

constexpr long kMaxColours = 1 << 16;
constexpr long kMaxCharsPerPixel = 4;

struct Header {
  long width = 0, height = 0, colours = 0, cpp = 0;
};

bool ParseHeader(std::string_view line, Header& h) {
  long* fields[] = {&h.width, &h.height, &h.colours, &h.cpp};
  size_t at = 0;
  for (long* field : fields) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    auto [end, error] = std::from_chars(line.data() + at, line.data() + line.size(), *field);
    if (error != std::errc() || end == line.data() + at) return false;
    at = size_t(end - line.data());
  }
  return h.width > 0 && h.height > 0 && h.width <= kMaxPictureSide && h.height <= kMaxPictureSide &&
         h.width * h.height <= kMaxPicturePixels && h.colours > 0 && h.colours <= kMaxColours && h.cpp > 0 &&
         h.cpp <= kMaxCharsPerPixel;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A colour value; nullopt for "None" (transparent); false when it is none we know.
bool ParseColour(std::string value, std::optional<std::uint32_t>& colour) {
  for (char& c : value) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (value == "none") {
    colour.reset();
    return true;
  }
  if (!value.empty() && value[0] == '#') {
    const size_t digits = value.size() - 1;
    if (digits % 3 || digits == 0 || digits > 12) return false;
    const size_t per = digits / 3;
    std::uint32_t rgb = 0;
    for (size_t channel = 0; channel < 3; ++channel) {
      unsigned v = 0;
      for (size_t i = 0; i < per; ++i) {
        int h = Hex(value[1 + channel * per + i]);
        if (h < 0) return false;
        v = v << 4 | unsigned(h);
      }
      // Scale the channel's digits to 8 bits.
      const unsigned most = (1u << (4 * per)) - 1;
      rgb = rgb << 8 | (v * 255 + most / 2) / most;
    }
    colour = rgb;
    return true;
  }
  static const std::map<std::string, std::uint32_t> names = {
      {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000},   {"green", 0x00FF00}, {"blue", 0x0000FF},
      {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF}, {"magenta", 0xFF00FF}, {"gray", 0xBEBEBE}, {"grey", 0xBEBEBE},
  };
  auto found = names.find(value);
  if (found == names.end()) return false;
  colour = found->second;
  return true;
}

// The colour of one colour line: the "c" key's value, else "g", else "m".
bool ParseColourLine(std::string_view rest, std::optional<std::uint32_t>& colour) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < rest.size()) {
    while (at < rest.size() && (rest[at] == ' ' || rest[at] == '\t')) ++at;
    size_t end = at;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    if (end > at) words.emplace_back(rest.substr(at, end - at));
    at = end;
  }
  for (const char* key : {"c", "g", "m"}) {
    for (size_t i = 0; i + 1 < words.size(); ++i) {
      if (words[i] != key) continue;
      // A colour name may have blanks in it up to the next key.
      std::string value = words[i + 1];
      for (size_t j = i + 2; j < words.size() && words[j] != "c" && words[j] != "g" && words[j] != "m" && words[j] != "s"; ++j) {
        value += words[j];
      }
      return ParseColour(value, colour);
    }
  }
  return false;
}

// Builds the picture from its lines; `line(i)` is the i-th line or nullopt past the end.
template <class Lines>
bool Decode(Lines line, Bitmap& bitmap, Bitmap* mask) {
  auto first = line(0);
  Header h;
  if (!first || !ParseHeader(*first, h)) return false;
  std::map<std::string, std::optional<std::uint32_t>, std::less<>> colours;
  for (long i = 0; i < h.colours; ++i) {
    auto text = line(size_t(1 + i));
    if (!text || text->size() < size_t(h.cpp)) return false;
    std::optional<std::uint32_t> colour;
    if (!ParseColourLine(text->substr(size_t(h.cpp)), colour)) return false;
    colours[std::string(text->substr(0, size_t(h.cpp)))] = colour;
  }
  Bitmap result(Size(h.width, h.height));
  Bitmap transparent(Size(h.width, h.height), COL_BLACK);
  bool anyTransparent = false;
  for (long y = 0; y < h.height; ++y) {
    auto row = line(size_t(1 + h.colours + y));
    if (!row || row->size() < size_t(h.width * h.cpp)) return false;
    for (long x = 0; x < h.width; ++x) {
      auto found = colours.find(row->substr(size_t(x * h.cpp), size_t(h.cpp)));
      if (found == colours.end()) return false;
      if (found->second) {
        result.SetPixel(x, y, Color(*found->second));
      } else {
        transparent.SetPixel(x, y, COL_WHITE);
        anyTransparent = true;
      }
    }
  }
  bitmap = std::move(result);
  if (mask && anyTransparent) *mask = std::move(transparent);
  return true;
}

}  // namespace

bool ReadXpm(std::string_view text, Bitmap& bitmap, Bitmap* mask) {
  bitmap = Bitmap();
  if (mask) *mask = Bitmap();
  // The quoted strings of the C source, outside comments.
  std::vector<std::string_view> strings;
  for (size_t at = 0; at < text.size();) {
    if (text.compare(at, 2, "/*") == 0) {
      size_t end = text.find("*/", at + 2);
      if (end == std::string_view::npos) break;
      at = end + 2;
    } else if (text[at] == '"') {
      size_t end = text.find('"', at + 1);
      if (end == std::string_view::npos) return false;
      strings.push_back(text.substr(at + 1, end - at - 1));
      at = end + 1;
    } else {
      ++at;
    }
  }
  return Decode([&](size_t i) -> std::optional<std::string_view> {
    if (i >= strings.size()) return std::nullopt;
    return strings[i];
  }, bitmap, mask);
}

bool ReadXpm(const char* const* lines, Bitmap& bitmap, Bitmap* mask) {
  bitmap = Bitmap();
  if (mask) *mask = Bitmap();
  if (!lines) return false;
  // The program's own arrays end where their header says; a null line ends them early.
  bool ended = false;
  return Decode([&](size_t i) -> std::optional<std::string_view> {
    if (ended || !lines[i]) {
      ended = true;
      return std::nullopt;
    }
    return std::string_view(lines[i]);
  }, bitmap, mask);
}

}  // namespace vcl
