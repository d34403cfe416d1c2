// Who the process runs as, and on which machine.
#pragma once

#include <rtl/ustring.hxx>

namespace vos {

class Security {
 public:
  // The login name of the user the process runs as (the effective user on Linux).
  bool getUserName(rtl::OUString& name) const;
  // A text that identifies that user on this machine: the user id on Linux, the SID on Windows.
  bool getUserIdent(rtl::OUString& ident) const;
};

class SocketAddress {
 public:
  enum Result { E_None, E_Error };
  static Result getLocalHostname(rtl::OUString& name);
};

}  // namespace vos
