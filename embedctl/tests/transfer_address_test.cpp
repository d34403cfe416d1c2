#include "transfer_address.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(TransferAddress, Http) {
  struct Row {
    const char* address;
    const char* host;
    long port;
    const char* path;
  } rows[] = {
      {"http://127.0.0.1:8080/save.jsp", "127.0.0.1", 8080, "/save.jsp"},
      {"http://docs.example.cn:80/a/b.jsp?id=1", "docs.example.cn", 80, "/a/b.jsp?id=1"},
      {"http://host:8080", "host", 8080, ""},
      {"http://host/save.jsp", "host/save.jsp", 0, ""},
      {"http://host:/save.jsp", "host", 0, "/save.jsp"},
      {"http://host:80x/p", "host", 80, "/p"},
      {"http://host: 81/p", "host", 81, "/p"},
      {"http://host:1:2/p", "host", 1, "/p"},
      {"http://host:-1/p", "host", -1, "/p"},
      {"http://host:99999999999999999999/p", "host", LONG_MAX, "/p"},
      {"HTTP://host:81/p", "host", 81, "/p"},
      {"http:/", "", 0, ""},
      {"", "", 0, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.address);
    const HttpAddress a = SplitHttpAddress(r.address);
    EXPECT_EQ(a.host, r.host);
    EXPECT_EQ(a.port, r.port);
    EXPECT_EQ(a.path, r.path);
  }
  EXPECT_EQ(SplitHttpAddress("http://10.0.0.1:8080/x").hostAndPort(), "10.0.0.1:8080");
}

TEST(TransferAddress, OnlyRealPortsConnect) {
  const struct {
    long port;
    bool connects;
  } rows[] = {{0, false}, {1, true}, {8080, true}, {65535, true}, {65536, false}, {70000, false}, {-1, false}};
  for (const auto& r : rows) EXPECT_EQ(IsPort(r.port), r.connects) << r.port;
}

TEST(TransferAddress, Ftp) {
  struct Row {
    const char* address;
    const char* user;
    const char* password;
    const char* host;
    const char* path;
  } rows[] = {
      {"ftp://user:pw@127.0.0.21/dir/doc.sxw", "user", "pw", "127.0.0.21", "/dir/doc.sxw"},
      {"ftp://user:pw@host:2121/doc.sxw", "user", "pw", "host:2121", "/doc.sxw"},
      {"ftp://u:p:q/r@h/x", "u", "p:q/r", "h", "/x"},
      {"ftp://u:p@h", "u", "p", "h", ""},
      {"ftp://:@h/x", "", "", "h", "/x"},
      {"ftp://u:p", "u", "p", "", ""},
      {"ftp://user", "user", "", "", ""},
      {"ftp:/", "", "", "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.address);
    const FtpAddress a = SplitFtpAddress(r.address);
    EXPECT_EQ(a.user, r.user);
    EXPECT_EQ(a.scrambledPassword, r.password);
    EXPECT_EQ(a.host, r.host);
    EXPECT_EQ(a.path, r.path);
  }
}

TEST(TransferAddress, LineBreaks) {
  EXPECT_FALSE(HoldsLineBreak("/dir/doc.sxw"));
  EXPECT_FALSE(HoldsLineBreak(""));
  EXPECT_TRUE(HoldsLineBreak("/doc.sxw\r\nDELE /x"));
  EXPECT_TRUE(HoldsLineBreak("a\rb"));
  EXPECT_TRUE(HoldsLineBreak("a\nb"));
  EXPECT_TRUE(HoldsLineBreak(std::string_view("a\0b", 3)));
}

}  // namespace
