// The child of the process tests: writes what it was started with to the file named by
// SUITE_ECHO_OUT, one "key hex" line each (hex of the UTF-8 bytes, so nothing is ambiguous),
// and exits with 7 (8 when its standard output broke off).
// With SUITE_ECHO_REPLACE=file it instead rewrites that file for ever, 3 MiB of "b" and 2 MiB
// of "a" by turns, for the tests that kill a writer in the middle.
#include <tools/initext.hxx>
#include <vos/process.hxx>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>


namespace {

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex.empty() ? "-" : hex;
}

}  // namespace

int main() {
  if (const char* target = std::getenv("SUITE_ECHO_REPLACE")) {
    const std::string first(2 << 20, 'a'), second(3 << 20, 'b');
    for (int i = 0;; ++i) tools::ReplaceFileAtomically(std::filesystem::u8path(target), i % 2 ? first : second);
  }
  const char* out = std::getenv("SUITE_ECHO_OUT");
  if (!out) return 2;
  std::FILE* file = std::fopen(out, "wb");
  if (!file) return 3;
  vos::StartupInfo info;
  for (sal_uInt32 i = 0; i < info.getCommandArgCount(); ++i) {
    rtl::OUString argument;
    info.getCommandArg(i, argument);
    std::fprintf(file, "arg %s\n", Hex(argument.toUtf8()).c_str());
  }
  std::u16string cwd = std::filesystem::current_path().u16string();
  std::fprintf(file, "cwd %s\n", Hex(rtl::OUString(cwd.data(), sal_Int32(cwd.size())).toUtf8()).c_str());
  const char* value = std::getenv("SUITE_ECHO_VALUE");
  std::fprintf(file, "value %s\n", Hex(value ? value : "").c_str());
  std::fprintf(file, "gone %d\n", std::getenv("SUITE_ECHO_GONE") == nullptr);
  std::fclose(file);
  // SUITE_ECHO_STDOUT=n: n bytes on standard output, for the tests that read it.
  if (const char* count = std::getenv("SUITE_ECHO_STDOUT")) {
    std::string block(4096, 'x');
    for (long left = std::atol(count); left > 0; left -= long(block.size()))
      if (std::fwrite(block.data(), 1, std::min<size_t>(block.size(), size_t(left)), stdout) == 0) return 8;
    std::fflush(stdout);
  }
  return 7;
}
