// The usual XServiceInfo::supportsService: an exact match against the supported names.
#pragma once

#include "dez/ada/vivu/lang/XServiceInfo.hxx"

namespace cppu {

inline bool supportsService(::dez::ada::vivu::lang::XServiceInfo* info, const ::rtl::OUString& name) {
    for (const ::rtl::OUString& s : info->getSupportedServiceNames())
        if (s == name) return true;
    return false;
}

}  // namespace cppu
