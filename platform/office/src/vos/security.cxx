#include <vos/security.hxx>

#include <osl/process.h>

namespace vos {

bool Security::getUserName(rtl::OUString& name) const { return osl_getUserName(osl_getCurrentSecurity(), &name); }

bool Security::getUserIdent(rtl::OUString& ident) const { return osl_getUserIdent(osl_getCurrentSecurity(), &ident); }

SocketAddress::Result SocketAddress::getLocalHostname(rtl::OUString& name) {
  return osl_getLocalHostname(&name) == osl_File_E_None && name.getLength() ? E_None : E_Error;
}

}  // namespace vos
