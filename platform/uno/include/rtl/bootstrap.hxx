// Bootstrap values: named settings a process reads before it has any configuration, from ini
// files of "name=value" lines in a "[Bootstrap]" group, with macro expansion.
//
// A name is looked up, in this order: a value set with rtl_bootstrap_set; the handle's ini
// file; the process's ini file; the environment; the built-in names ORIGIN (the folder of the
// ini file), SYSBINDIR (the program's folder), SYSUSERCONFIG (the user's configuration folder)
// and SYSUSERHOME (the user's home folder), each a file URL. Values from files are expanded
// when they are read; an unknown name expands to nothing.
//
// Macros: "$NAME" (letters, digits, "_"), "${NAME}", "${FILE:KEY}" (KEY in the "[Bootstrap]"
// group of the ini file at the URL FILE), "${FILE:GROUP:KEY}"; FILE may itself hold macros.
// A backslash takes the next character literally. Expansion nested deeper than 16 levels (a
// value that names itself) gives nothing for the part that recurses.
#pragma once

#include "rtl/ustring.hxx"

typedef void* rtlBootstrapHandle;

// The process's ini file, as a file URL: set here (tests, or a program with its own), else
// "bootstraprc" ("bootstrap.ini" on Windows) in the program's folder. Reading starts anew.
void rtl_bootstrap_setIniFileName(const rtl::OUString& fileUrl);

// A handle on the ini file at the URL; a file that is missing or unreadable acts as an empty
// one. Null on a URL that is no file URL.
rtlBootstrapHandle rtl_bootstrap_args_open(const rtl::OUString& iniFileUrl);
void rtl_bootstrap_args_close(rtlBootstrapHandle handle);

// The expanded value of `name` through the handle (null: the process's ini file). Returns
// whether the name was found; when it was not, `value` becomes the expanded default, or
// stays as it is without one.
bool rtl_bootstrap_get_from_handle(rtlBootstrapHandle handle, const rtl::OUString& name, rtl::OUString* value,
                                   const rtl::OUString* defaultValue);
bool rtl_bootstrap_get(const rtl::OUString& name, rtl::OUString* value, const rtl::OUString* defaultValue);
// The URL of the handle's ini file (null: the process's).
void rtl_bootstrap_get_iniName_from_handle(rtlBootstrapHandle handle, rtl::OUString* iniName);

// Sets a value for the whole process; it wins over every file. Not expanded.
void rtl_bootstrap_set(const rtl::OUString& name, const rtl::OUString& value);
// Forgets every value set with rtl_bootstrap_set (for tests).
void rtl_bootstrap_clearSetValues();

void rtl_bootstrap_expandMacros_from_handle(rtlBootstrapHandle handle, rtl::OUString* macro);
void rtl_bootstrap_expandMacros(rtl::OUString* macro);

namespace rtl {

class Bootstrap {
 public:
  Bootstrap() : handle_(nullptr) {}
  explicit Bootstrap(const OUString& iniFileUrl) : handle_(rtl_bootstrap_args_open(iniFileUrl)) {}
  Bootstrap(const Bootstrap&) = delete;
  Bootstrap& operator=(const Bootstrap&) = delete;
  ~Bootstrap() { rtl_bootstrap_args_close(handle_); }

  static bool get(const OUString& name, OUString& value) { return rtl_bootstrap_get(name, &value, nullptr); }
  static void get(const OUString& name, OUString& value, const OUString& defaultValue) {
    rtl_bootstrap_get(name, &value, &defaultValue);
  }
  static void set(const OUString& name, const OUString& value) { rtl_bootstrap_set(name, value); }
  static void setIniFilename(const OUString& fileUrl) { rtl_bootstrap_setIniFileName(fileUrl); }
  static void expandMacros(OUString& macro) { rtl_bootstrap_expandMacros(&macro); }

  bool getFrom(const OUString& name, OUString& value) const {
    return rtl_bootstrap_get_from_handle(handle_, name, &value, nullptr);
  }
  void getFrom(const OUString& name, OUString& value, const OUString& defaultValue) const {
    rtl_bootstrap_get_from_handle(handle_, name, &value, &defaultValue);
  }
  void getIniName(OUString& iniName) const { rtl_bootstrap_get_iniName_from_handle(handle_, &iniName); }
  void expandMacrosFrom(OUString& macro) const { rtl_bootstrap_expandMacros_from_handle(handle_, &macro); }
  rtlBootstrapHandle getHandle() const { return handle_; }

 private:
  rtlBootstrapHandle handle_;
};

}  // namespace rtl
