// The office's Java access: which Java runtime a program may use. This stand-in finds no
// runtime by itself; it answers from bootstrap variables (which the environment also sets):
//
//   JVMACCESS_RUNTIMELIB   file URL of the runtime library; unset or empty: no runtime
//   JVMACCESS_FLAGS        the requirement flags that runtime meets (decimal; default all)
//   JVMACCESS_LOG          a file (system path) to which each request is appended as
//                          "JavaInfo <version> <flags> -> <runtime library URL>" or
//                          "JavaInfo <version> <flags> -> InitException"
#pragma once

#include <rtl/ustring.hxx>
#include <sal/types.h>

#include <exception>

namespace jvmaccess {

class JavaInfo {
 public:
  class InitException : public std::exception {
   public:
    const char* what() const noexcept override { return "no Java runtime meets the requirements"; }
  };

  // A runtime of `version` that meets every flag of `requirements`; throws InitException
  // when there is none.
  JavaInfo(const rtl::OUString& version, sal_uInt32 requirements);

  // The runtime library's file URL.
  const rtl::OUString& getRuntimeLibLocation() const { return runtimeLib_; }

 private:
  rtl::OUString runtimeLib_;
};

}  // namespace jvmaccess
