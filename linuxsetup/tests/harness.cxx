#include "harness.hxx"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace harness {

void PlaceProgram(const std::string& folder) {
  fs::create_directories(folder + "/resource");
  fs::copy_file(BinFolder() + "/setup", folder + "/setup", fs::copy_options::overwrite_existing);
  // The runtime library too: another user may not reach the build folder.
  fs::copy_file(BinFolder() + "/libsuite_uno.so", folder + "/libsuite_uno.so", fs::copy_options::overwrite_existing);
  for (const auto& entry : fs::directory_iterator(BinFolder() + "/resource")) {
    std::string name = entry.path().filename().string();
    if (name.rfind("set", 0) == 0)
      fs::copy_file(entry.path(), folder + "/resource/" + name, fs::copy_options::overwrite_existing);
  }
}

void BuildMedium(const std::string& folder, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {folder};
  args.insert(args.end(), extra.begin(), extra.end());
  Result r = Run(BinFolder() + "/mksetupmedium", args);
  if (r.code != 0) throw std::runtime_error("mksetupmedium failed: " + r.err);
}

}  // namespace harness
