// Bootstrap variables: named values from ini files, the command line ("-env:NAME=value"),
// the environment and the process itself, with macro expansion.
//
// A name is looked up, in this order, among the values set with rtl_bootstrap_set, the
// "-env:" arguments, the handle's ini file (its "key=value" lines, whatever section they
// are in), the environment, and the built-in names SYSBINDIR (the program's folder as a
// file URL) and ORIGIN (the ini file's folder). Values found are macro-expanded:
//   $NAME, ${NAME}         another variable (NAME of letters, digits and "_")
//   ${file:key}            `key` of the ini file at the URL `file`
//   ${file:section:key}    `key` in `[section]` of that file
//   \$, \\, \{, \}         the character itself
// The parts of ${...} may themselves hold macros. An unknown name expands to nothing. So
// does a variable met again while it is being expanded (one that names itself, directly or
// through others), and so does whatever lies beyond 32 nested expansions or 4096 look-ups
// in one call: a file cannot make a look-up loop or run for ever.
#pragma once

#include "rtl/ustring.hxx"

typedef struct rtlBootstrapHandleImpl* rtlBootstrapHandle;

// A handle for the ini file at `iniName` (a file URL or a system path); a file that is not
// there gives a handle all the same, whose file has no values. Null only for a name that
// names no local file. A null handle stands for the program's own ini file in every
// function below.
rtlBootstrapHandle rtl_bootstrap_args_open(const rtl::OUString& iniName);
void rtl_bootstrap_args_close(rtlBootstrapHandle handle);
// True when found; otherwise `*value` becomes `*defaultValue` (when given) and the result is false.
sal_Bool rtl_bootstrap_get_from_handle(rtlBootstrapHandle handle, const rtl::OUString& name, rtl::OUString* value,
                                       const rtl::OUString* defaultValue);
void rtl_bootstrap_get_iniName_from_handle(rtlBootstrapHandle handle, rtl::OUString* iniName);
void rtl_bootstrap_expandMacros_from_handle(rtlBootstrapHandle handle, rtl::OUString* macro);

// The same for the program's own ini file: beside the program, named after it with "rc"
// (Linux) or ".ini" (Windows) in place of an extension, unless rtl_bootstrap_setIniFileName
// named another.
sal_Bool rtl_bootstrap_get(const rtl::OUString& name, rtl::OUString* value, const rtl::OUString* defaultValue);
void rtl_bootstrap_setIniFileName(const rtl::OUString& iniName);
void rtl_bootstrap_expandMacros(rtl::OUString* macro);
// Sets a variable for the whole process; it hides every other source of the name.
void rtl_bootstrap_set(const rtl::OUString& name, const rtl::OUString& value);
