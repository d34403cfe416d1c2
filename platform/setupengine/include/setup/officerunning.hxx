// Whether the office of an installation runs: a process of this system whose program, or
// whose script (the first argument of an interpreter), is the installation's
// "program/suitehost". Setup must not replace or remove the files of a running office.
#pragma once

#include <tools/string.hxx>

#include <string>

class SiEnvironment;

class OfficeRunning {
 public:
  // The title and the text of the box that tells the user (with a user interface).
  OfficeRunning(const String& title, const String& message) : title_(title), message_(message) {}

  // 1 while the office installed in the environment's destination runs, else 0.
  int isRunning(SiEnvironment* env);
  // The same for the product `name` (the box names it).
  int isRunning(SiEnvironment* env, const std::string& name);

  // Whether a process runs whose program or script is `program` (a full path).
  static bool IsProgramRunning(const std::string& program);

 private:
  String title_, message_;
};
