// The baselines' programs: started and ended, as cheaply as a C++ program can be, and as a
// program of the suite can be (with the component runtime every one of them loads).
#include <cstdio>

#ifdef WITH_RUNTIME
#include <rtl/ustring.hxx>
#endif

int main(int argc, char**) {
#ifdef WITH_RUNTIME
  // One call into the runtime, so that it is loaded and set up as in any program of the suite.
  if (rtl::OUString(u"suite").getLength() != 5) return 1;
#endif
  return std::fflush(stdout) + (argc > 100);
}
