#include <vos/security.hxx>

#include <osl/process.h>

namespace vos {

bool OSecurity::getUserName(rtl::OUString& name) const { return osl_getUserName(osl_getCurrentSecurity(), &name); }

bool OSecurity::getUserIdent(rtl::OUString& ident) const { return osl_getUserIdent(osl_getCurrentSecurity(), &ident); }

OSocketAddr::TResult OSocketAddr::getLocalHostname(rtl::OUString& name) {
  return osl_getLocalHostname(&name) == osl_File_E_None && name.getLength() ? E_None : E_Error;
}

}  // namespace vos
