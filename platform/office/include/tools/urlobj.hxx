// URLs: parsing, file URLs to system paths and back, decoding, and references made absolute.
//
// The object keeps its URL encoded (7-bit ASCII, every other character as UTF-8 escapes).
// Text given to it is taken as already encoded: valid "%XX" escapes stay, a '%' that starts
// none becomes "%25", and characters a URL cannot hold are escaped. A scheme has at least two
// characters, so "C:\x" is a Windows path and never a URL of the scheme "c".
#pragma once

#include <tools/direntry.hxx>
#include <tools/string.hxx>

#include <string>

enum UrlScheme {
  SCHEME_INVALID = 0,
  SCHEME_FTP = 1,
  SCHEME_HTTP = 2,
  SCHEME_FILE = 3,
  SCHEME_MAILTO = 4,
  SCHEME_HTTPS = 5,
  SCHEME_HELP = 6,  // "vnd.ded.aved.help:"
  SCHEME_PRIVATE = 7,   // "private:", the office's own documents and factories
  SCHEME_SLOT = 8,      // "slot:"
  SCHEME_MACRO = 9,     // "macro:"
  SCHEME_GENERIC = 10,  // any other scheme
};

class INetURLObject {
 public:
  enum Decoding {
    DECODE_NONE,            // as kept, escapes and all
    DECODE_PRINTABLE,       // escapes of printable non-ASCII characters decoded
    DECODE_ALL,  // every escape that forms a character decoded
  };
  // Which notation a system path is in; NOTATION_ANY takes any (Unix "/x", Windows "C:\x"
  // and "\\server\share\x").
  enum PathNotation { NOTATION_ANY, NOTATION_UNIX, NOTATION_WINDOWS };

  INetURLObject() = default;
  explicit INetURLObject(const String& url, rtl_TextEncoding charset = RTL_TEXTENCODING_UTF8);
  explicit INetURLObject(const rtl::OUString& url) : INetURLObject(String(url)) {}

  // False (and the object invalid) when `url` is no absolute URL.
  bool SetURL(const String& url, rtl_TextEncoding charset = RTL_TEXTENCODING_UTF8);
  bool HasError() const { return protocol_ == SCHEME_INVALID; }
  UrlScheme GetProtocol() const { return protocol_; }
  String GetMainURL(Decoding mechanism = DECODE_NONE, rtl_TextEncoding charset = RTL_TEXTENCODING_UTF8) const;
  String GetHost(Decoding mechanism = DECODE_ALL) const;
  String GetURLPath(Decoding mechanism = DECODE_ALL) const;

  // The last segment of the path, decoded; SetName replaces it (with `name` escaped, so it
  // stays one segment) and Append adds one.
  String GetName(Decoding mechanism = DECODE_ALL) const;
  bool SetName(const String& name);
  bool Append(const String& segment);
  bool setFinalSlash();
  bool hasFinalSlash() const;

  // A URI reference (RFC 3986) made absolute against this URL; false when it cannot be.
  bool GetNewAbsURL(const String& reference, INetURLObject* absolute) const;
  // What a user typed: an absolute URL, or a system path in any notation, stays absolute
  // (`wasAbsolute`); anything else is a path relative to this URL, taken as file name text
  // (a '%' there is a character, not an escape). Backslashes separate on Windows.
  bool smartRel2Abs(const String& reference, INetURLObject& absolute, bool& wasAbsolute,
                    PathNotation style = NOTATION_ANY) const;

  // File URL from an absolute system path, and back. getFSysPath gives an empty string for a
  // URL that names no local file, and for one whose escapes would change the path's shape
  // (an escaped separator or NUL) or do not decode as UTF-8.
  bool setFSysPath(const String& path, PathNotation style = NOTATION_ANY);
  String getFSysPath(PathNotation style = NOTATION_ANY) const;

  static String decode(const String& text, Decoding mechanism,
                       rtl_TextEncoding charset = RTL_TEXTENCODING_UTF8);

  friend bool operator==(const INetURLObject& a, const INetURLObject& b) { return a.Compose() == b.Compose(); }

 private:
  struct Parts {
    std::string scheme;
    bool hasAuthority = false;
    std::string authority;
    std::string path;
    bool hasQuery = false;
    std::string query;
    bool hasFragment = false;
    std::string fragment;
  };
  static bool ParseReference(const std::string& encoded, Parts& parts);
  bool Assign(Parts parts);
  std::string Compose() const;

  UrlScheme protocol_ = SCHEME_INVALID;
  Parts parts_;
};
