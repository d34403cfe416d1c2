// URLs come from command lines, the pipe and documents: parse, resolve and convert anything.
#include <tools/urlobj.hxx>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Feeds one input through parsing, decoding, path conversion and resolution, whose results are not
// compared, and then checks two round trips. Input that is a plain absolute Unix or Windows path
// must become a file URL and turn back into the same text, or the run aborts. The plainness
// conditions leave out paths that need not come back unchanged, such as those with dot segments.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rtl::OUString text(reinterpret_cast<const char*>(data), sal_Int32(size), RTL_TEXTENCODING_UTF8);
  String input(text);
  INetURLObject url(input);
  url.GetMainURL(INetURLObject::DECODE_ALL);
  url.getFSysPath(INetURLObject::NOTATION_UNIX);
  url.getFSysPath(INetURLObject::NOTATION_WINDOWS);
  url.GetName();
  // The bases are static, so they are parsed once per process and not again for each input.
  static const INetURLObject unixBase(String(rtl::OUString::createFromAscii("file:///home/u/")));
  static const INetURLObject dosBase(String(rtl::OUString::createFromAscii("file:///C:/w/x")));
  INetURLObject absolute;
  bool wasAbsolute;
  for (auto style : {INetURLObject::NOTATION_UNIX, INetURLObject::NOTATION_WINDOWS, INetURLObject::NOTATION_ANY}) {
    if (unixBase.smartRel2Abs(input, absolute, wasAbsolute, style)) absolute.getFSysPath(style);
    dosBase.smartRel2Abs(input, absolute, wasAbsolute, style);
  }
  dosBase.GetNewAbsURL(input, &absolute);
  INetURLObject file;
  if (file.setFSysPath(input)) file.getFSysPath();

  // A plain absolute Unix path survives the way to a file URL and back unchanged.
  std::u16string path = input.str();
  // A slash is added before looking for dot segments so that one at the very end is found too:
  // "/a/.." is searched as "/a/../".
  bool plain = !path.empty() && path[0] == '/' && path.find(u'\0') == std::u16string::npos &&
               path.find(u"//") == std::u16string::npos && (path + u"/").find(u"/./") == std::u16string::npos &&
               (path + u"/").find(u"/../") == std::u16string::npos;
  // Escaping can turn one character into nine, as 中 into %E4%B8%AD, so this bound keeps the URL
  // within the length a String can hold.
  if (plain && path.size() < STRING_LONGEST / 12) {
    INetURLObject url;
    if (!url.setFSysPath(input, INetURLObject::NOTATION_UNIX) || url.getFSysPath(INetURLObject::NOTATION_UNIX) != input) std::abort();
  }

  // So does a plain Windows path.
  bool dosPlain = path.size() >= 4 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                  path[1] == ':' && path[2] == '\\' && path.back() != '\\' &&
                  path.find_first_of(u"/:", 2) == std::u16string::npos && path.find(u'\0') == std::u16string::npos &&
                  path.find(u"\\\\") == std::u16string::npos && (path + u"\\").find(u"\\.\\") == std::u16string::npos &&
                  (path + u"\\").find(u"\\..\\") == std::u16string::npos;
  if (dosPlain && path.size() < STRING_LONGEST / 12) {
    INetURLObject url;
    if (!url.setFSysPath(input, INetURLObject::NOTATION_WINDOWS) || url.getFSysPath(INetURLObject::NOTATION_WINDOWS) != input) std::abort();
  }
  return 0;
}
