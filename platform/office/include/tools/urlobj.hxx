// URLs: parsing, file URLs to system paths and back, decoding, and references made absolute.
//
// The object keeps its URL encoded (7-bit ASCII, every other character as UTF-8 escapes).
// Text given to it is taken as already encoded: valid "%XX" escapes stay, a '%' that starts
// none becomes "%25", and characters a URL cannot hold are escaped. A scheme has at least two
// characters, so "C:\x" is a Windows path and never a URL of the scheme "c".
#pragma once

#include <tools/fsys.hxx>
#include <tools/string.hxx>

#include <string>

enum INetProtocol {
  INET_PROT_NOT_VALID = 0,
  INET_PROT_FTP = 1,
  INET_PROT_HTTP = 2,
  INET_PROT_FILE = 3,
  INET_PROT_MAILTO = 4,
  INET_PROT_HTTPS = 5,
  INET_PROT_VND_HELP = 6,  // "vnd.ded.aved.help:"
  INET_PROT_PRIVATE = 7,   // "private:", the office's own documents and factories
  INET_PROT_SLOT = 8,      // "slot:"
  INET_PROT_MACRO = 9,     // "macro:"
  INET_PROT_GENERIC = 10,  // any other scheme
};

class INetURLObject {
 public:
  enum DecodeMechanism {
    NO_DECODE,            // as kept, escapes and all
    DECODE_TO_IURI,       // escapes of printable non-ASCII characters decoded
    DECODE_WITH_CHARSET,  // every escape that forms a character decoded
  };
  // Which notation a system path is in; FSYS_DETECT takes any (Unix "/x", Windows "C:\x"
  // and "\\server\share\x").
  enum FSysStyle { FSYS_DETECT, FSYS_UNX, FSYS_DOS };

  INetURLObject() = default;
  explicit INetURLObject(const String& url, rtl_TextEncoding charset = RTL_TEXTENCODING_UTF8);
  explicit INetURLObject(const rtl::OUString& url) : INetURLObject(String(url)) {}

  // False (and the object invalid) when `url` is no absolute URL.
  bool SetURL(const String& url, rtl_TextEncoding charset = RTL_TEXTENCODING_UTF8);
  bool HasError() const { return protocol_ == INET_PROT_NOT_VALID; }
  INetProtocol GetProtocol() const { return protocol_; }
  String GetMainURL(DecodeMechanism mechanism = NO_DECODE, rtl_TextEncoding charset = RTL_TEXTENCODING_UTF8) const;
  String GetHost(DecodeMechanism mechanism = DECODE_WITH_CHARSET) const;
  String GetURLPath(DecodeMechanism mechanism = DECODE_WITH_CHARSET) const;

  // The last segment of the path, decoded; SetName replaces it (with `name` escaped, so it
  // stays one segment) and Append adds one.
  String GetName(DecodeMechanism mechanism = DECODE_WITH_CHARSET) const;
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
                    FSysStyle style = FSYS_DETECT) const;

  // File URL from an absolute system path, and back. getFSysPath gives an empty string for a
  // URL that names no local file, and for one whose escapes would change the path's shape
  // (an escaped separator or NUL) or do not decode as UTF-8.
  bool setFSysPath(const String& path, FSysStyle style = FSYS_DETECT);
  String getFSysPath(FSysStyle style = FSYS_DETECT) const;

  static String decode(const String& text, DecodeMechanism mechanism,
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

  INetProtocol protocol_ = INET_PROT_NOT_VALID;
  Parts parts_;
};
