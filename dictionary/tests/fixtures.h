// Where the generated dictionaries lie, as paths the code under test takes.
#pragma once

#include <string>

namespace lexitest {

// The engine builds its paths with "\" as the suite's Windows code does; the file layer turns
// them back into "/" on Linux.
inline std::string EnginePath(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// A path of the Linux build folder; under Wine it is reached through drive Z:.
inline std::string HostPath(const std::string& path) {
#ifdef _WIN32
  return "Z:" + EnginePath(path);
#else
  return EnginePath(path);
#endif
}

inline std::string Fixture(const std::string& relative) { return HostPath(std::string(LEXIDICT_FIXTURES) + "/" + relative); }
inline std::string TestData(const std::string& relative) { return HostPath(std::string(LEXIDICT_TEST_DATA) + "/" + relative); }

}  // namespace lexitest
