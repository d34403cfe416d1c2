// How the office starts: the connection string through which it accepts UNO connections
// from other programs ("org.zudidedire.Setup/Office", "ConnectionURL"; empty: none).
#pragma once

#include <rtl/ustring.hxx>

class StartOptions {
 public:
  rtl::OUString GetConnectionURL() const;
};
