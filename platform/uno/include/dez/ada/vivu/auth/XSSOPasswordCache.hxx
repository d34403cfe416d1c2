// The office's cache of login passwords, by user name. A password added with the persist
// flag outlives the office run; one without it is forgotten when the office ends.
#pragma once

#include "dez/ada/vivu/lang/Exceptions.hxx"

namespace dez::ada::vivu::auth {

class XSSOPasswordCache : public uno::XInterface {
public:
    // The user's password, empty when none is cached; `persistent` tells whether it lasts.
    virtual ::rtl::OUString getPassword(const ::rtl::OUString& user, sal_Bool& persistent) = 0;
    virtual void addPassword(const ::rtl::OUString& user, const ::rtl::OUString& password, sal_Bool persist) = 0;
    virtual void removePassword(const ::rtl::OUString& user, sal_Bool persist) = 0;
    SUITE_UNO_INTERFACE("dez.ada.vivu.auth.XSSOPasswordCache", uno::XInterface)
};

}  // namespace dez::ada::vivu::auth
