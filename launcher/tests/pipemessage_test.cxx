// What crosses the single-instance pipe: its name for a user installation, and the bytes a
// launcher sends for its command line.
#include "officeipc.hxx"

#include <gtest/gtest.h>

#include <osl/file.h>

namespace desktop {
namespace {

using rtl::OUString;

TEST(PipeName, DigestOfTheUserInstallation) {
  // Digests computed with another MD5 over the URL's UTF-16 little-endian code units; bytes
  // below 0x10 lose their leading zero.
  struct Case {
    const char16_t* url;
    const char* suffix;
  } cases[] = {
      {u"file:///home/test/user", "858d1c5e6459ce32364216b162223f5e"},
      {u"file:///home/user/.suite/user", "fb62895429fb4472cf87bbde689f4f4"},  // 0x04
      {u"file:///tmp/a", "d5ffe6d4cbc040525a826f991fc70"},                    // 0x0d, 0x00
      {u"file:///home/张/user", "e4997ad0ecc9448c5dcade0a65ae35d"},
  };
  for (const Case& c : cases) EXPECT_EQ(pipeNameSuffix(OUString(c.url)).toUtf8(), c.suffix) << OUString(c.url).toUtf8();
}

TEST(PipeRequest, DocumentsBecomeUrlsAndOptionsStay) {
  OUString working;
  osl_getProcessWorkingDir(&working);
  std::string base = working.toUtf8();
  struct Case {
    std::vector<const char*> arguments;
    std::string bytes;
  } cases[] = {
      {{}, "-tofront"},
      {{"-pt", "Hall Printer", "rel/doc.sxw"}, "-pt|Hall Printer|" + base + "/rel/doc.sxw|"},
      // The printer after "-pt" in any letter case is no document.
      {{"-PT", "rel", "x.sxw"}, "-PT|rel|" + base + "/x.sxw|"},
      {{"-view", "file:///docs/a.sxw", ".uno:Open", "-accept=socket,port=2002;urp"},
       "-view|file:///docs/a.sxw|.uno:Open|-accept=socket,port=2002;urp|"},
      {{""}, base + "/|"},
#ifndef _WIN32
      // UTF-8 on Linux, as the receiving office reads it.
      {{"-pt", "打印机", "-p"}, "-pt|\xE6\x89\x93\xE5\x8D\xB0\xE6\x9C\xBA|-p|"},
#endif
  };
  for (const Case& c : cases) {
    std::vector<OUString> arguments;
    for (const char* a : c.arguments) arguments.push_back(OUString::fromUtf8(a));
    rtl::OString bytes = pipeRequestBytes(arguments);
    EXPECT_EQ(std::string(bytes.getStr(), size_t(bytes.getLength())), c.bytes);
  }
}

}  // namespace
}  // namespace desktop
