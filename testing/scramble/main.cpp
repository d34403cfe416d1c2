// scramble PASSWORD: prints the text an FTP address for the embedding control carries in place
// of PASSWORD ("ftp://" user ":" text "@" host path). Obfuscation, not protection.
#include <cstdio>
#include <string>

#include "password_scramble.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: scramble PASSWORD\n");
    return 2;
  }
  std::string scrambled, error;
  if (!ScramblePassword(argv[1], scrambled, error)) {
    std::fprintf(stderr, "scramble: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", scrambled.c_str());
  return 0;
}
