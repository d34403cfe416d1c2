// The baseline's program: started and ended, as cheaply as a C++ program of the suite can be.
#include <cstdio>

int main() { return std::fflush(stdout); }
