#include "server_config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

using netupdate::ServerConfig;

namespace {

std::string Servers(const std::string& lines) { return "<Servers>\n" + lines + "</Servers>\n"; }

}  // namespace

TEST(ServerConfig, Table) {
  const std::string longest(ServerConfig::kMaxLineLength, 'x');
  struct Case {
    const char* name;
    std::string text;
    std::string host;
    std::uint16_t port;
    std::int32_t code;
  } cases[] = {
      {"the example file", "<Servers>\nsrv:6000\n</Servers>\n<Version>\n<Code number=312 />\n</Version>\n", "srv",
       6000, 312},
      {"port below 1000", Servers("host:999\n"), "host", 5050, 0},
      {"port kept in 16 bits", Servers("host:70000\n"), "host", 4464, 0},
      {"16 bits below 1000 after wrapping", Servers("host:66036\n"), "host", 5050, 0},
      {"port not a number", Servers("host:abc\n"), "host", 5050, 0},
      {"port 1000 is kept", Servers("host:1000\n"), "host", 1000, 0},
      {"negative port wraps", Servers("host:-1\n"), "host", 65535, 0},
      {"blanks before the port", Servers("host: 6001x\n"), "host", 6001, 0},
      {"a host line keeps the earlier port", Servers("a:6000\nb\n"), "b", 6000, 0},
      {"the last section wins", Servers("a:6000\n") + Servers("c:7000\n"), "c", 7000, 0},
      {"an empty last line gives an empty host", Servers("a:6000\n\n"), "", 6000, 0},
      {"leading blanks removed", Servers(" \t srv:6000\n"), "srv", 6000, 0},
      {"a line of blanks is kept", Servers("a:6000\n \t\n"), " \t", 6000, 0},
      {"colon first: the whole line is the host", Servers(":6000\n"), ":6000", 0, 0},
      {"text on the tag lines is ignored", "x <Servers> y\nsrv:6000\nz</Servers>w\nother:1\n", "srv", 6000, 0},
      {"server lines outside a section are ignored", "srv:6000\n", "", 0, 0},
      {"CR LF line ends", "<Servers>\r\nsrv:6000\r\n</Servers>\r\n<Version>\r\n<Code number=9\r\n</Version>\r\n", "srv",
       6000, 9},
      {"no line end after the last line", "<Servers>\nsrv:6000", "srv", 6000, 0},
      {"quoted code reads as 0", "<Version>\n<Code number=\"7\">\n</Version>\n", "", 0, 0},
      {"code up to the next space", "<Version>\n<Code number=12 3 />\n</Version>\n", "", 0, 12},
      {"code ended by other text", "<Version>\n<Code number=312/>\n</Version>\n", "", 0, 312},
      {"negative code", "<Version>\n<Code number=-4 />\n</Version>\n", "", 0, -4},
      {"code wraps in 32 bits", "<Version>\n<Code number=4294967297 />\n</Version>\n", "", 0, 1},
      {"code without number= keeps the earlier", "<Version>\n<Code number=5>\n<Code value=6>\n</Version>\n", "", 0, 5},
      {"code outside the section is ignored", "<Code number=5>\n", "", 0, 0},
      {"code inside info is not read",
       "<Version>\n<Code number=5>\n<Info>\n<Code number=6>\n</Info>\n</Version>\n", "", 0, 5},
      {"the version section ends", "<Version>\n</Version>\n<Code number=5>\n", "", 0, 0},
      {"a one-line info closes itself", "<Version>\n<Info>x</Info>\n</Version>\n<Servers>\nsrv:6000\n</Servers>\n",
       "srv", 6000, 0},
      {"a line of 255 characters is read", Servers("srv:6000\n" + longest + "\n"), longest, 6000, 0},
      {"a line of 256 characters ends the reading",
       Servers("srv:6000\n" + longest + "y\n" + "other:7000\n"), "srv", 6000, 0},
      {"the CR of a 255-character line does not count", Servers("srv:6000\n" + longest + "\r\n"), longest, 6000, 0},
      {"empty file", "", "", 0, 0},
  };
  for (const Case& c : cases) {
    ServerConfig config = ServerConfig::FromText(c.text);
    EXPECT_EQ(config.host(), c.host) << c.name;
    EXPECT_EQ(config.port(), c.port) << c.name;
    EXPECT_EQ(config.code(), c.code) << c.name;
  }
}

TEST(ServerConfig, InfoIsCollectedWithoutLeadingBlanks) {
  ServerConfig config = ServerConfig::FromText("<Version>\n<Info>\n  first\n\tsecond\n</Info>\n</Version>\n");
  EXPECT_EQ(config.info(), "first second ");
  EXPECT_EQ(ServerConfig::FromText("").info(), "non valid info");
}

TEST(ServerConfig, ReadsTheFileAndToleratesAMissingOne) {
  std::string path = testing::TempDir() + "olupgrade-test.uxc";
  {
    std::ofstream out(path, std::ios::binary);
    out << "<Servers>\r\n127.0.0.1:6000\r\n</Servers>\r\n<Version>\r\n<Code number=312 />\r\n</Version>\r\n";
  }
  ServerConfig config(path);
  EXPECT_EQ(config.path(), path);
  EXPECT_EQ(config.host(), "127.0.0.1");
  EXPECT_EQ(config.port(), 6000);
  EXPECT_EQ(config.code(), 312);
  std::remove(path.c_str());

  ServerConfig missing(path);
  EXPECT_EQ(missing.host(), "");
  EXPECT_EQ(missing.port(), 0);
  EXPECT_EQ(missing.code(), 0);
}

TEST(ServerConfig, TrimLeading) {
  EXPECT_EQ(ServerConfig::TrimLeading("\r\n\t a b "), "a b ");
  EXPECT_EQ(ServerConfig::TrimLeading(" \t"), " \t");
  EXPECT_EQ(ServerConfig::TrimLeading(""), "");
}
