// The server addresses the control moves documents to and from itself, split as it reads them:
// "http://" host ":" port path, and "ftp://" user ":" scrambled password "@" host path. The
// texts are 8-bit, in the system's ANSI code page.
#pragma once

#include <string>
#include <string_view>

struct HttpAddress {
  std::string host;
  // The digits before the path, read as the C library's atoi reads them: 0 when there are none.
  long port = 0;
  // From the first "/" after the port on; empty when nothing follows the port.
  std::string path;
  // host ":" port, as the request's Host and Referer lines carry it.
  std::string hostAndPort() const { return host + ":" + std::to_string(port); }
};

// The first 7 characters (the scheme) are dropped whatever they are. Without a ":" after the
// host, the rest is all host, and port and path stay empty.
HttpAddress SplitHttpAddress(std::string_view address);

// A port a connection can be made to; 0 (no port given), negative numbers and numbers over
// 65535 name no port, and nothing is sent anywhere for them.
bool IsPort(long port);

struct FtpAddress {
  std::string user;
  std::string scrambledPassword;  // as the address carries it; see password_scrambler.h
  // Everything between "@" and the path, so "host:2121" is a server name, not a port.
  std::string host;
  std::string path;  // from the "/" after the host on
};

// The first 6 characters (the scheme) are dropped whatever they are. Without ":" the rest is
// the user alone; without "@" the rest is the password alone.
FtpAddress SplitFtpAddress(std::string_view address);

// True when `text` holds a CR, LF or NUL: in a host, path, user or password such a character
// would end the request line or the FTP command early and start one of the page's choosing.
bool HoldsLineBreak(std::string_view text);
