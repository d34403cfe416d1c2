/*
 * Splits URLs into escaped ASCII parts, resolves relative references and converts between file
 * URLs and system paths. Incoming text is first escaped by Encode, then cut up by ParseReference
 * or built into Parts directly, and Assign checks the result before it replaces protocol_ and
 * parts_. The getters cut pieces out of parts_ and decode them on the way out. SetName, Append and
 * setFinalSlash change the stored path in place and so must keep it escaped. File paths pass
 * through RemoveDotSegments, which treats a drive as a floor.
 */
#include <tools/urlobj.hxx>

#include <rtl/string.hxx>
#include <rtl/uri.hxx>

#include <cstring>
#include <vector>

namespace {

#ifdef _WIN32
constexpr bool kHostIsDos = true;
#else
constexpr bool kHostIsDos = false;
#endif

bool IsAlpha(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }
bool IsHex(char16_t c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// Call it only for characters that IsHex accepts. Setting bit 0x20 folds capitals to small
// letters: 'C' becomes 'c', which gives 12.
int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

bool IsUnreserved(char16_t c) { return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
// The test for zero is needed because strchr also finds the terminating null. Callers check c <
// 0x80 first, otherwise the cast would cut U+0121 down to '!'.
bool IsSubDelim(char16_t c) { return c && std::strchr("!$&'()*+,;=", char(c)); }
// What may stand unescaped in a whole URL reference.
bool IsUric(char16_t c) { return c < 0x80 && (IsUnreserved(c) || IsSubDelim(c) || (c && std::strchr(":/?#[]@", char(c)))); }
// What may stand unescaped in one path segment.
bool IsPchar(char16_t c) { return c < 0x80 && (IsUnreserved(c) || IsSubDelim(c) || c == ':' || c == '@'); }

void AppendEscape(std::string& out, unsigned char byte) {
  static const char hex[] = "0123456789ABCDEF";
  out += '%';
  out += hex[byte >> 4];
  out += hex[byte & 15];
}

// `text` as URL text: characters outside `allowed` escaped in `charset`; with `keepEscapes`,
// a valid "%XX" stays as it is.
std::string Encode(const std::u16string& text, bool (*allowed)(char16_t), bool keepEscapes, rtl_TextEncoding charset) {
  // With keepEscapes "a b%41" becomes "a%20b%41"; without it the percent sign is plain text and
  // the result is "a%20b%2541". The output is pure ASCII, which Widen relies on.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    // A '%' without two hex digits after it falls through to the last branch and becomes "%25".
    if (c == '%' && keepEscapes && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
      out += '%';
      out += char(text[i + 1]);
      out += char(text[i + 2]);
      i += 2;
    } else if (c < 0x80 && c != '%' && allowed(c)) {
      out += char(c);
    } else {
      // Both halves of a surrogate pair must be converted together, since neither is a character
      // alone. U+1F600 gives "%F0%9F%98%80" in UTF-8.
      size_t units = (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) ? 2 : 1;
      rtl::OString bytes(text.data() + i, sal_Int32(units), charset);
      for (sal_Int32 b = 0; b < bytes.getLength(); ++b) AppendEscape(out, static_cast<unsigned char>(bytes.getStr()[b]));
      i += units - 1;
    }
  }
  return out;
}

std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

String ToString(const std::u16string& text) {
  return String(text.c_str(), StringLength(std::min<size_t>(text.size(), STRING_LONGEST)));
}

bool ValidUtf8(const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char c = bytes[i];
    // The lead byte tells the length; 0 marks a byte that cannot start a character, such as a
    // stray continuation byte.
    size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (!length || i + length > bytes.size()) return false;
    // The shift leaves the payload bits of the lead byte: mask 0x1F for two bytes, 0x0F for three
    // and 0x07 for four.
    unsigned long code = length == 1 ? c : c & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      unsigned char next = bytes[i + k];
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    // Smallest code that needs each length, to refuse overlong forms: C0 AF decodes to 0x2F, which
    // is below 0x80. Without this a slash could be spelled in a second way.
    static const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return false;
    i += length;
  }
  return true;
}

// One escaped segment to text; false when its escapes are not UTF-8 or it would hold a
// character in `forbidden` (which would change what the path means).
bool DecodeSegment(const std::string& segment, const char* forbidden, std::u16string& out) {
  // Bytes are collected before converting, because one character may be spread over several
  // escapes.
  std::string bytes;
  for (size_t i = 0; i < segment.size(); ++i) {
    if (segment[i] == '%' && i + 2 < segment.size() && IsHex(segment[i + 1]) && IsHex(segment[i + 2])) {
      bytes += char(HexValue(segment[i + 1]) * 16 + HexValue(segment[i + 2]));
      i += 2;
    } else {
      bytes += segment[i];
    }
  }
  if (!ValidUtf8(bytes)) return false;
  // A null character would end the name early in system calls that take C strings.
  if (bytes.find('\0') != std::string::npos) return false;
  // Checked after unescaping, so "%2F" is caught like a plain slash. Searching bytes is enough for
  // ASCII characters, as valid UTF-8 has no such bytes inside longer sequences.
  for (const char* f = forbidden; *f; ++f)
    if (bytes.find(*f) != std::string::npos) return false;
  rtl::OUString wide(bytes.data(), sal_Int32(bytes.size()), RTL_TEXTENCODING_UTF8);
  out = std::u16string(wide.getStr(), wide.getLength());
  return true;
}

// Keeps empty pieces: "a//b" gives "a", "" and "b", and a separator at the end gives a last empty
// piece. The result has at least one piece, even for empty text.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return pieces;
    start = end + 1;
  }
}

// "/C:" or "/C|" at the start of a file URL's path: a Windows drive, which ".." never climbs.
size_t DrivePrefix(const std::string& path) {
  // "/C:" and "/C:/x" give 3, but "/C:x" gives 0, since there the first segment is an ordinary
  // name.
  if (path.size() >= 3 && path[0] == '/' && IsAlpha(path[1]) && (path[2] == ':' || path[2] == '|') &&
      (path.size() == 3 || path[3] == '/'))
    return 3;
  return 0;
}

// Works on a stack of segments. With keepDrive, "/C:/a/../../b" becomes "/C:/b"; without it, "C:"
// is a segment like the others and the result is "/b".
std::string RemoveDotSegments(const std::string& path, bool keepDrive) {
  size_t drive = keepDrive ? DrivePrefix(path) : 0;
  std::string prefix = path.substr(0, drive), input = path.substr(drive);
  if (drive && input.empty()) return path;
  bool absolute = !input.empty() && input[0] == '/';
  std::vector<std::string> segments = Split(absolute ? input.substr(1) : input, '/');
  std::vector<std::string> kept;
  bool finalSlash = false;
  for (size_t i = 0; i < segments.size(); ++i) {
    const std::string& s = segments[i];
    bool last = i + 1 == segments.size();
    if (s == "." || s == "..") {
      // A ".." with nothing left to remove is dropped, so the path cannot climb above its root or
      // drive.
      if (s == ".." && !kept.empty()) kept.pop_back();
      // A dot segment at the end names a folder, so the slash stays: "/a/b/.." becomes "/a/".
      finalSlash = last;
      continue;
    }
    kept.push_back(s);
    finalSlash = false;
  }
  std::string out = prefix + (absolute ? "/" : "");
  for (size_t i = 0; i < kept.size(); ++i) out += (i ? "/" : "") + kept[i];
  // With nothing kept, an absolute path already ends in its root slash and must not get a second
  // one.
  if (finalSlash && !kept.empty()) out += '/';
  return out;
}

// The comparison is case-sensitive and expects the lower case that SchemeOf returns. An unknown
// scheme is generic; only an empty one is invalid.
UrlScheme ProtocolOf(const std::string& scheme) {
  static const struct {
    const char* name;
    UrlScheme protocol;
  } known[] = {{"ftp", SCHEME_FTP},       {"http", SCHEME_HTTP},           {"file", SCHEME_FILE},
               {"mailto", SCHEME_MAILTO}, {"https", SCHEME_HTTPS},         {"vnd.ded.aved.help", SCHEME_HELP},
               {"private", SCHEME_PRIVATE}, {"slot", SCHEME_SLOT},         {"macro", SCHEME_MACRO}};
  for (const auto& k : known)
    if (scheme == k.name) return k.protocol;
  return scheme.empty() ? SCHEME_INVALID : SCHEME_GENERIC;
}

// The scheme at the start of `text`, lower case; empty when there is none.
std::string SchemeOf(const std::u16string& text) {
  if (text.empty() || !IsAlpha(text[0])) return std::string();
  size_t i = 1;
  while (i < text.size() && (IsAlpha(text[i]) || IsDigit(text[i]) || text[i] == '+' || text[i] == '-' || text[i] == '.')) ++i;
  // A scheme needs at least two characters, so the "C:" of a Windows path is not taken for one.
  if (i < 2 || i >= text.size() || text[i] != ':') return std::string();
  std::string scheme;
  for (size_t k = 0; k < i; ++k) scheme += char(text[k] | 0x20 * (text[k] >= 'A' && text[k] <= 'Z'));
  return scheme;
}

bool IsSlash(char16_t c, bool dos) { return c == '/' || (dos && c == '\\'); }

// Accepts "C:\x", "C:/x" and "\\server". "C:x" does not match, because it depends on the drive's
// current folder.
bool LooksLikeDosPath(const std::u16string& text) {
  return (text.size() >= 3 && IsAlpha(text[0]) && text[1] == ':' && IsSlash(text[2], true)) ||
         (text.size() >= 2 && text[0] == '\\' && text[1] == '\\');
}

// File name text (a '%' is a character) as escaped path segments joined by '/'.
std::string EncodePathText(const std::u16string& text, bool dos) {
  std::string out;
  std::u16string segment;
  auto flush = [&] {
    out += Encode(segment, IsPchar, false, RTL_TEXTENCODING_UTF8);
    segment.clear();
  };
  for (char16_t c : text) {
    if (IsSlash(c, dos)) {
      flush();
      out += '/';
    } else {
      segment += c;
    }
  }
  // The last segment has no slash after it to trigger the flush.
  flush();
  return out;
}

}  // namespace

// Moves `at` through the text from part to part and expects text that is already escaped. The
// has... flags tell an empty part from an absent one, so "x?" keeps its question mark when
// composed again.
bool INetURLObject::ParseReference(const std::string& text, Parts& parts) {
  parts = Parts();
  size_t at = 0;
  std::u16string wide = Widen(text);
  parts.scheme = SchemeOf(wide);
  if (!parts.scheme.empty()) at = parts.scheme.size() + 1;
  if (text.compare(at, 2, "//") == 0) {
    size_t end = text.find_first_of("/?#", at + 2);
    if (end == std::string::npos) end = text.size();
    parts.hasAuthority = true;
    parts.authority = text.substr(at + 2, end - at - 2);
    at = end;
  }
  // Stopping at '#' as well leaves a '?' behind it in the fragment.
  size_t end = text.find_first_of("?#", at);
  if (end == std::string::npos) end = text.size();
  parts.path = text.substr(at, end - at);
  at = end;
  if (at < text.size() && text[at] == '?') {
    end = text.find('#', at);
    if (end == std::string::npos) end = text.size();
    parts.hasQuery = true;
    parts.query = text.substr(at + 1, end - at - 1);
    at = end;
  }
  if (at < text.size() && text[at] == '#') {
    parts.hasFragment = true;
    parts.fragment = text.substr(at + 1);
  }
  return true;
}

// Checks and normalizes the parts for their scheme. On failure the object becomes invalid and
// empty; it does not keep its former URL.
bool INetURLObject::Assign(Parts parts) {
  UrlScheme protocol = ProtocolOf(parts.scheme);
  switch (protocol) {
    case SCHEME_INVALID: break;
    case SCHEME_FILE:
      if (!parts.hasAuthority) {
        if (parts.path.empty() || parts.path[0] != '/') protocol = SCHEME_INVALID;  // "file:x" names nothing
        parts.hasAuthority = true;
      }
      if (parts.authority.size() == 9 && rtl::OString(parts.authority.c_str()).equalsIgnoreAsciiCase("localhost"))
        parts.authority.clear();
      if (parts.path.empty()) parts.path = "/";
      break;
    case SCHEME_HTTP:
    case SCHEME_HTTPS:
    case SCHEME_FTP:
      // These schemes need a host, so "http:/x" is refused.
      if (!parts.hasAuthority || parts.authority.empty()) protocol = SCHEME_INVALID;
      if (parts.path.empty()) parts.path = "/";
      break;
    default: break;
  }
  if (protocol == SCHEME_INVALID) {
    protocol_ = SCHEME_INVALID;
    parts_ = Parts();
    return false;
  }
  protocol_ = protocol;
  parts_ = std::move(parts);
  return true;
}

std::string INetURLObject::Compose() const {
  if (protocol_ == SCHEME_INVALID) return std::string();
  std::string url = parts_.scheme + ":";
  if (parts_.hasAuthority) url += "//" + parts_.authority;
  url += parts_.path;
  if (parts_.hasQuery) url += "?" + parts_.query;
  if (parts_.hasFragment) url += "#" + parts_.fragment;
  return url;
}

INetURLObject::INetURLObject(const String& url, rtl_TextEncoding charset) { SetURL(url, charset); }

bool INetURLObject::SetURL(const String& url, rtl_TextEncoding charset) {
  std::u16string text = url.str();
  // The old "file:///C|/" spelling of a drive is "C:" (an escaped "%7C" stays a character).
  if (text.size() >= 10 && rtl::OUString(url).matchIgnoreAsciiCaseAsciiL("file:///", 8) && IsAlpha(text[8]) &&
      text[9] == '|' && (text.size() == 10 || text[10] == '/'))
    text[9] = ':';
  // Escapes already in the text are kept, so a URL that is already escaped does not get its
  // percent signs escaped again.
  Parts parts;
  ParseReference(Encode(text, IsUric, true, charset), parts);
  return Assign(std::move(parts));
}

String INetURLObject::GetMainURL(Decoding mechanism, rtl_TextEncoding charset) const {
  return decode(ToString(Widen(Compose())), mechanism, charset);
}

String INetURLObject::GetHost(Decoding mechanism) const {
  // Without an '@', rfind returns npos and adding 1 wraps to 0, so the whole authority is used.
  // "user:pw@host:80" gives "host".
  std::string host = parts_.authority.substr(parts_.authority.rfind('@') + 1);
  // A host in square brackets is an IPv6 address whose own colons must not be taken for the start
  // of a port.
  if (host.empty() || host[0] != '[') host = host.substr(0, host.find(':'));
  return decode(ToString(Widen(host)), mechanism);
}

String INetURLObject::GetURLPath(Decoding mechanism) const {
  return decode(ToString(Widen(parts_.path)), mechanism);
}

String INetURLObject::decode(const String& text, Decoding mechanism, rtl_TextEncoding charset) {
  switch (mechanism) {
    case DECODE_PRINTABLE: return String(rtl::Uri::decode(text, rtl_UriDecodeToIuri, charset));
    case DECODE_ALL: return String(rtl::Uri::decode(text, rtl_UriDecodeWithCharset, charset));
    default: return text;
  }
}

// A single final slash is ignored: "/a/b/" gives "b", while the root "/" gives an empty name.
String INetURLObject::GetName(Decoding mechanism) const {
  std::string path = parts_.path;
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return decode(ToString(Widen(path.substr(path.rfind('/') + 1))), mechanism);
}

// Replaces the last segment and keeps a final slash: "/a/b/" with "c d" becomes "/a/c%20d/". The
// name is plain text, so a '/' in it becomes "%2F" and cannot add a segment.
bool INetURLObject::SetName(const String& name) {
  if (HasError() || parts_.path.empty() || parts_.path[0] != '/') return false;
  std::string& path = parts_.path;
  bool finalSlash = path.size() > 1 && path.back() == '/';
  if (finalSlash) path.pop_back();
  path = path.substr(0, path.rfind('/') + 1) + Encode(name.str(), IsPchar, false, RTL_TEXTENCODING_UTF8);
  if (finalSlash) path += '/';
  return true;
}

// Adds exactly one separator if needed: "b" turns both "/a" and "/a/" into "/a/b".
bool INetURLObject::Append(const String& segment) {
  if (HasError() || parts_.path.empty() || parts_.path[0] != '/') return false;
  if (parts_.path.back() != '/') parts_.path += '/';
  parts_.path += Encode(segment.str(), IsPchar, false, RTL_TEXTENCODING_UTF8);
  return true;
}

bool INetURLObject::hasFinalSlash() const { return !parts_.path.empty() && parts_.path.back() == '/'; }

bool INetURLObject::setFinalSlash() {
  if (HasError() || parts_.path.empty() || parts_.path[0] != '/') return false;
  if (!hasFinalSlash()) parts_.path += '/';
  return true;
}

// RFC 3986, section 5.2.2, with the drive of a file URL as a floor for "..".
bool INetURLObject::GetNewAbsURL(const String& reference, INetURLObject* absolute) const {
  Parts r;
  ParseReference(Encode(reference.str(), IsUric, true, RTL_TEXTENCODING_UTF8), r);
  Parts t;
  // A reference with its own scheme does not use the base, so this works even when this object is
  // invalid.
  if (!r.scheme.empty()) {
    t = r;
    bool file = ProtocolOf(t.scheme) == SCHEME_FILE;
    // Opaque paths, such as the address in a mailto URL, are not hierarchical and stay untouched.
    if (t.hasAuthority || (!t.path.empty() && t.path[0] == '/')) t.path = RemoveDotSegments(t.path, file);
  } else {
    if (HasError()) return false;
    bool hierarchical = parts_.hasAuthority || (!parts_.path.empty() && parts_.path[0] == '/');
    if (!hierarchical) return false;
    bool file = protocol_ == SCHEME_FILE;
    t.scheme = parts_.scheme;
    if (r.hasAuthority) {
      t.hasAuthority = true;
      t.authority = r.authority;
      t.path = RemoveDotSegments(r.path, file);
      t.hasQuery = r.hasQuery;
      t.query = r.query;
    } else {
      t.hasAuthority = parts_.hasAuthority;
      t.authority = parts_.authority;
      // An empty reference path keeps the base path, and the base query too unless the reference
      // brings its own.
      if (r.path.empty()) {
        t.path = parts_.path;
        t.hasQuery = r.hasQuery || parts_.hasQuery;
        t.query = r.hasQuery ? r.query : parts_.query;
      } else {
        if (r.path[0] == '/') {
          t.path = RemoveDotSegments(r.path, file);
        } else {
          // The reference replaces what follows the last slash of the base path: "/a/b" and "../c"
          // merge to "/a/../c", which then becomes "/c".
          std::string merged = parts_.hasAuthority && parts_.path.empty()
                                   ? "/" + r.path
                                   : parts_.path.substr(0, parts_.path.rfind('/') + 1) + r.path;
          t.path = RemoveDotSegments(merged, file);
        }
        t.hasQuery = r.hasQuery;
        t.query = r.query;
      }
    }
  }
  // The base's fragment is never inherited, even for an empty reference.
  t.hasFragment = r.hasFragment;
  t.fragment = r.fragment;
  // Built in a separate object, so `absolute` stays unchanged on failure and may be this very
  // object. It may also be null if just the outcome matters.
  INetURLObject result;
  if (!result.Assign(std::move(t))) return false;
  if (absolute) *absolute = result;
  return true;
}

// Tries a system path first, then a URL, and treats the rest as a file name relative to this URL.
// wasAbsolute stays true when an absolute form was recognized but could not be converted.
bool INetURLObject::smartRel2Abs(const String& reference, INetURLObject& absolute, bool& wasAbsolute,
                                 PathNotation style) const {
  const std::u16string& text = reference.str();
  bool dos = style == NOTATION_WINDOWS || (style == NOTATION_ANY && kHostIsDos);
  wasAbsolute = true;
  if (style != NOTATION_UNIX && LooksLikeDosPath(text)) return absolute.setFSysPath(reference, NOTATION_WINDOWS);
  if (!text.empty() && text[0] == '/' && !dos) return absolute.setFSysPath(reference, NOTATION_UNIX);
  std::string scheme = SchemeOf(text);
  if (!scheme.empty() && (ProtocolOf(scheme) != SCHEME_GENERIC || text.compare(scheme.size() + 1, 2, u"//") == 0)) {
    INetURLObject url(reference);
    if (url.HasError()) return false;
    absolute = url;
    return true;
  }
  wasAbsolute = false;
  std::string encoded = EncodePathText(text, dos);
  size_t firstSlash = encoded.find('/');
  // "a:bc/d" would otherwise be parsed as a URL reference with its own meaning for the colon; the
  // prefix is removed again as a dot segment.
  if (encoded.substr(0, firstSlash).find(':') != std::string::npos) encoded = "./" + encoded;  // not a scheme
  if (dos && !encoded.empty() && encoded[0] == '/' && encoded.compare(0, 2, "//") != 0 && protocol_ == SCHEME_FILE) {
    size_t drive = DrivePrefix(parts_.path);  // "\x" is the root of the base's drive
    encoded = parts_.path.substr(0, drive) + encoded;
  }
  // GetNewAbsURL keeps valid escapes, so the text encoded above is not escaped twice.
  return GetNewAbsURL(ToString(Widen(encoded)), &absolute);
}

bool INetURLObject::setFSysPath(const String& path, PathNotation style) {
  const std::u16string& text = path.str();
  Parts parts;
  parts.scheme = "file";
  parts.hasAuthority = true;
  if (style != NOTATION_UNIX && LooksLikeDosPath(text)) {
    if (text[0] == '\\') {
      size_t end = 2;
      while (end < text.size() && !IsSlash(text[end], true)) ++end;
      // Two backslashes without a server name after them give no host.
      if (end == 2) return false;
      parts.authority = Encode(text.substr(2, end - 2), IsPchar, false, RTL_TEXTENCODING_UTF8);
      parts.path = EncodePathText(text.substr(end), true);
      if (parts.path.empty()) parts.path = "/";
    } else {
      parts.path = "/" + std::string(1, char(text[0])) + ":" + EncodePathText(text.substr(2), true);
    }
  } else if (style != NOTATION_WINDOWS && !text.empty() && text[0] == '/') {
    parts.path = RemoveDotSegments(EncodePathText(text, false), false);  // a Unix path has no drive
  } else {
    return false;
  }
  // For Windows paths this is where ".." is resolved, with the drive kept; a Unix path has no dot
  // segments left by now.
  parts.path = RemoveDotSegments(parts.path, true);
  return Assign(std::move(parts));
}

// Returns an empty string when the URL has no path in the wanted notation. Each segment is decoded
// on its own, so an escaped separator makes the call fail instead of splitting a name.
String INetURLObject::getFSysPath(PathNotation style) const {
  if (protocol_ != SCHEME_FILE) return String();
  bool dos = style == NOTATION_WINDOWS || (style == NOTATION_ANY && kHostIsDos);
  std::u16string out;
  // Assign gives a file URL at least the path "/", so there is a leading slash to skip.
  std::vector<std::string> segments = Split(parts_.path.substr(1), '/');
  if (!dos) {
    // A Unix path has no place for a host name.
    if (!parts_.authority.empty()) return String();
    for (const std::string& segment : segments) {
      std::u16string name;
      if (!DecodeSegment(segment, "/", name)) return String();
      out += u"/" + name;
    }
    return ToString(out);
  }
  size_t first = 0;
  if (!parts_.authority.empty()) {
    std::u16string host;
    if (!DecodeSegment(parts_.authority, "/\\:", host)) return String();
    out = u"\\\\" + host;
  } else {
    if (!DrivePrefix(parts_.path)) return String();
    out = std::u16string(1, char16_t(parts_.path[1])) + u":";
    // The drive is already in `out`, so its segment is skipped: "/C:/a%20b" gives "C:\a b".
    first = 1;
  }
  for (size_t i = first; i < segments.size(); ++i) {
    std::u16string name;
    if (!DecodeSegment(segments[i], "/\\:", name)) return String();
    out += u"\\" + name;
  }
  if (out.size() == 2) out += u"\\";  // "C:" alone is the drive's current folder, not its root
  return ToString(out);
}
