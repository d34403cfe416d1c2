// The baselines' programs: started and ended, as cheaply as a C++ program can be (it needs
// nothing beyond the C library), as a C++ program that uses its standard library, and as a
// program of the suite (with the component runtime every one of them loads).
#include <cstdio>

#ifdef WITH_STDLIB
#include <string>
#endif
#ifdef WITH_RUNTIME
#include <rtl/ustring.hxx>
#endif

int main(int argc, char**) {
#ifdef WITH_STDLIB
  // One call into the standard library, so that it is loaded.
  if (std::to_string(argc).empty()) return 1;
#endif
#ifdef WITH_RUNTIME
  // One call into the runtime, so that it is loaded and set up as in any program of the suite.
  if (rtl::OUString(u"suite").getLength() != 5) return 1;
#endif
  return std::fflush(stdout) + (argc > 100);
}
