// The tools library's mutable strings: String holds UTF-16 text, ByteString 8-bit text whose
// encoding the caller names at each conversion. Lengths and positions are 16-bit, as the
// office core counts them; STRING_NOT_FOUND marks a failed search, STRING_TO_END "to the end".
#pragma once

#include <rtl/string.hxx>
#include <rtl/ustring.hxx>

#include <string>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

// The two markers share the value 0xFFFF, and the longest string is one shorter at 0xFFFE, so
// neither a length nor a position inside such a string can be mistaken for a marker.
typedef sal_uInt16 StringLength;
inline constexpr StringLength STRING_NOT_FOUND = 0xFFFF;
inline constexpr StringLength STRING_TO_END = 0xFFFF;
inline constexpr StringLength STRING_LONGEST = 0xFFFE;

namespace tools::detail {

// Self is the class that derives from this one, so the mutators can return the derived type and
// calls chain without virtual functions. All operations work on text_. The constructor from text,
// Grow and Insert drop what goes beyond STRING_LONGEST without reporting it, so a caller who needs
// to know must compare lengths.
template <class C, class Self>
class StringOps {
 public:
  using Text = std::basic_string<C>;

  StringLength Len() const { return static_cast<StringLength>(text_.size()); }
  const C* GetBuffer() const { return text_.c_str(); }
  // The index is not checked: i may be at most Len(), where the terminating zero is read. SetChar
  // needs i below Len().
  C GetChar(StringLength i) const { return text_[i]; }
  void SetChar(StringLength i, C c) { text_[i] = c; }
  bool IsEmpty() const { return text_.empty(); }
  // The view points into text_, so it must not be used after the string changes or goes away.
  std::basic_string_view<C> View() const { return text_; }

  Self& Append(const Self& other) { return Grow(other.text_); }
  Self& Append(C c) { return Grow(Text(1, c)); }
  Self& operator+=(const Self& other) { return Append(other); }
  Self& operator+=(C c) { return Append(c); }
  friend Self operator+(Self a, const Self& b) { return a.Append(b); }

  // A position past the end appends. When room runs short, the tail of the inserted piece is lost
  // and the existing text stays whole.
  Self& Insert(const Self& other, StringLength at = STRING_TO_END) {
    Text piece = other.text_.substr(0, Room());
    text_.insert(std::min<size_t>(at, text_.size()), piece);
    return self();
  }
  Self& Erase(StringLength at = 0, StringLength count = STRING_TO_END) {
    // The test keeps a start past the end a no-op, where std::basic_string would throw.
    // STRING_TO_END has to become npos, since as a plain count it would mean 65535 units.
    if (at < text_.size()) text_.erase(at, count == STRING_TO_END ? Text::npos : count);
    return self();
  }
  Self Copy(StringLength at = 0, StringLength count = STRING_TO_END) const {
    Self copy;
    if (at < text_.size()) copy.text_ = text_.substr(at, count == STRING_TO_END ? Text::npos : count);
    return copy;
  }

  StringLength Search(C c, StringLength from = 0) const { return Found(text_.find(c, from)); }
  StringLength Search(const Self& what, StringLength from = 0) const { return Found(text_.find(what.text_, from)); }
  // Looks only at positions below `before`, so a caller can pass the last hit to find the one
  // before it. In "a.b.c", searching '.' before 3 starts at index 2 and gives 1.
  StringLength SearchBackward(C c, StringLength before = STRING_TO_END) const {
    if (!before) return STRING_NOT_FOUND;
    return Found(text_.rfind(c, before == STRING_TO_END ? Text::npos : size_t(before) - 1));
  }
  // Replaces the first `what` from `from` on; returns where, or STRING_NOT_FOUND.
  StringLength SearchAndReplace(const Self& what, const Self& with, StringLength from = 0) {
    StringLength at = Search(what, from);
    if (at != STRING_NOT_FOUND) text_.replace(at, what.text_.size(), with.text_);
    return at;
  }
  // One pass from left to right: a replacement that holds `what` is not replaced again.
  void SearchAndReplaceAll(const Self& what, const Self& with) {
    // An empty text matches at every position, so the loop below would never end.
    if (what.text_.empty()) return;
    // The search resumes behind the inserted text. Replacing "a" by "aa" in "aa" hits at 0 and
    // then at 2, and ends with "aaaa".
    for (size_t at = text_.find(what.text_); at != Text::npos; at = text_.find(what.text_, at + with.text_.size())) {
      text_.replace(at, what.text_.size(), with.text_);
    }
    if (text_.size() > STRING_LONGEST) text_.resize(STRING_LONGEST);  // the length stays a 16-bit count
  }
  void SearchAndReplaceAll(C what, C with) {
    for (C& c : text_) c = c == what ? with : c;
  }

  bool Equals(const Self& other) const { return text_ == other.text_; }
  bool EqualsIgnoreCaseAscii(const Self& other) const {
    return text_.size() == other.text_.size() && CompareIgnoreCaseAscii(other) == 0;
  }
  int CompareTo(const Self& other) const { return text_.compare(other.text_) < 0 ? -1 : text_ == other.text_ ? 0 : 1; }
  // Only A to Z are folded. When one text is the beginning of the other, the shorter sorts first:
  // "ab" against "ABC" gives -1.
  int CompareIgnoreCaseAscii(const Self& other) const {
    for (size_t i = 0; i < text_.size() && i < other.text_.size(); ++i) {
      unsigned a = Lower(text_[i]), b = Lower(other.text_[i]);
      if (a != b) return a < b ? -1 : 1;
    }
    return text_.size() == other.text_.size() ? 0 : text_.size() < other.text_.size() ? -1 : 1;
  }
  friend bool operator==(const Self& a, const Self& b) { return a.Equals(b); }
  friend bool operator!=(const Self& a, const Self& b) { return !a.Equals(b); }
  friend bool operator<(const Self& a, const Self& b) { return a.text_ < b.text_; }

  // The n-th piece between separators (empty past the last); token counts as the office
  // core counts them: an empty string has none, "a;" has two.
  StringLength GetTokenCount(C separator = ';') const {
    if (text_.empty()) return 0;
    return static_cast<StringLength>(std::count(text_.begin(), text_.end(), separator) + 1);
  }
  // Each call walks from the start of the text, so a loop over all tokens costs more with every
  // step. For n = 1 in "a;b;c", start moves to 2, end is 3 and the token is "b". In "a;" the same
  // n puts start at the end of the text, which substr still accepts and answers with an empty
  // piece.
  Self GetToken(StringLength n, C separator = ';') const {
    size_t start = 0;
    for (StringLength i = 0; i < n; ++i) {
      start = text_.find(separator, start);
      if (start == Text::npos) return Self();
      ++start;
    }
    size_t end = text_.find(separator, start);
    Self token;
    token.text_ = text_.substr(start, end == Text::npos ? Text::npos : end - start);
    return token;
  }

  Self& EraseLeadingChars(C c = ' ') {
    // A text made up of c alone, or an empty one, gives npos here; the minimum turns that into the
    // full length, and everything goes.
    text_.erase(0, std::min(text_.find_first_not_of(c), text_.size()));
    return self();
  }
  Self& EraseTrailingChars(C c = ' ') {
    size_t last = text_.find_last_not_of(c);
    text_.erase(last == Text::npos ? 0 : last + 1);
    return self();
  }
  Self& EraseLeadingAndTrailingChars(C c = ' ') { return EraseLeadingChars(c).EraseTrailingChars(c); }
  Self& EraseAllChars(C c = ' ') {
    text_.erase(std::remove(text_.begin(), text_.end(), c), text_.end());
    return self();
  }
  Self& ToUpperAscii() {
    for (C& c : text_) c = (c >= 'a' && c <= 'z') ? C(c - 32) : c;
    return self();
  }
  Self& ToLowerAscii() {
    for (C& c : text_) c = (c >= 'A' && c <= 'Z') ? C(c + 32) : c;
    return self();
  }

  // Leading blanks, a sign and decimal digits; 0 when there are none.
  sal_Int32 ToInt32() const {
    size_t i = 0;
    while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t')) ++i;
    bool negative = i < text_.size() && text_[i] == '-';
    if (i < text_.size() && (text_[i] == '-' || text_[i] == '+')) ++i;
    sal_Int64 value = 0;
    for (; i < text_.size() && text_[i] >= '0' && text_[i] <= '9'; ++i) {
      value = value * 10 + (text_[i] - '0');
      // Stopping here keeps a long run of digits from overflowing 64 bits, and the clamp below
      // settles the result: "99999999999" stops after ten digits and gives 2147483647. The limit
      // itself passes, so "-2147483648" is read exactly.
      if (value > 0x80000000LL) break;
    }
    value = negative ? -value : value;
    return static_cast<sal_Int32>(std::clamp<sal_Int64>(value, INT32_MIN, INT32_MAX));
  }
  // A sign or a blank makes this false, though ToInt32 accepts both. True does not mean that the
  // number fits 32 bits.
  bool IsNumericAscii() const {
    return !text_.empty() && std::all_of(text_.begin(), text_.end(), [](C c) { return c >= '0' && c <= '9'; });
  }
  static Self CreateFromInt32(sal_Int32 value) {
    Self number;
    for (char c : std::to_string(value)) number.text_ += C(c);
    return number;
  }

 protected:
  StringOps() = default;
  explicit StringOps(Text text) : text_(std::move(text)) {
    if (text_.size() > STRING_LONGEST) text_.resize(STRING_LONGEST);
  }
  // Appends only what fits: at 65530 units there is room for 4, so a piece of 10 adds its first 4.
  Self& Grow(const Text& piece) {
    text_.append(piece, 0, Room());
    return self();
  }
  // The minimum keeps the unsigned subtraction from wrapping, so a text over the limit has no
  // room.
  size_t Room() const { return STRING_LONGEST - std::min<size_t>(text_.size(), STRING_LONGEST); }
  static StringLength Found(size_t at) { return at == Text::npos ? STRING_NOT_FOUND : static_cast<StringLength>(at); }
  static unsigned Lower(C c) {
    // Going through the unsigned type makes byte 0xE9 compare as 233 whether or not char is
    // signed.
    unsigned u = static_cast<std::make_unsigned_t<C>>(c);
    return (u >= 'A' && u <= 'Z') ? u + 32 : u;
  }
  Self& self() { return static_cast<Self&>(*this); }

  Text text_;
};

}  // namespace tools::detail

class String;

// 8-bit text; the encoding travels with the calls that convert it.
class ByteString : public tools::detail::StringOps<char, ByteString> {
 public:
  ByteString() = default;
  // A null pointer gives an empty string; std::string must not be built from one.
  ByteString(const char* text) : StringOps(text ? Text(text) : Text()) {}
  // Takes exactly `length` bytes, zeros included, so the buffer must hold that many.
  ByteString(const char* text, StringLength length) : StringOps(Text(text, length)) {}
  explicit ByteString(std::string_view text) : StringOps(Text(text)) {}
  ByteString(const rtl::OString& text) : StringOps(Text(text.getStr(), text.getLength())) {}
  ByteString(const String& text, rtl_TextEncoding encoding);

  // Passes the length along, so zeros inside the text survive the conversion.
  operator rtl::OString() const { return rtl::OString(text_.data(), sal_Int32(text_.size())); }
  const std::string& str() const { return text_; }

  // Compares up to the terminating zero of `text`, which must not be null, without building a
  // ByteString. Declaring it hides the inherited Equals, hence the using line below.
  bool Equals(const char* text) const { return text_ == text; }
  using StringOps::Equals;
};

// UTF-16 text.
class String : public tools::detail::StringOps<sal_Unicode, String> {
 public:
  String() = default;
  String(const sal_Unicode* text) : StringOps(text ? Text(text) : Text()) {}
  String(const sal_Unicode* text, StringLength length) : StringOps(Text(text, length)) {}
  explicit String(sal_Unicode c) : StringOps(Text(1, c)) {}
  String(const rtl::OUString& text) : StringOps(Text(text.getStr(), text.getLength())) {}
  String(const ByteString& text, rtl_TextEncoding encoding);
  // For RTL_CONSTASCII_USTRINGPARAM("...") and other 8-bit text in a named encoding.
  String(const char* text, StringLength length, rtl_TextEncoding encoding);

  static String CreateFromAscii(const char* ascii);

  operator rtl::OUString() const { return rtl::OUString(text_.data(), sal_Int32(text_.size())); }
  const std::u16string& str() const { return text_; }

  bool EqualsAscii(const char* ascii) const;
  bool EqualsIgnoreCaseAscii(const char* ascii) const;
  using StringOps::EqualsIgnoreCaseAscii;
  StringLength SearchAscii(const char* ascii, StringLength from = 0) const;
  String& AppendAscii(const char* ascii);
  String& AssignAscii(const char* ascii);
};

// For test failure messages and logs.
std::ostream& operator<<(std::ostream& out, const String& text);
