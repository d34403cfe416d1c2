/*
 * Runs mksetupmedium for the tests and turns its failure into an exception carrying its error
 * output.
 */
#include "harness.hxx"

#include <stdexcept>

namespace harness {

void BuildMedium(const std::string& folder, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {folder};
  args.insert(args.end(), extra.begin(), extra.end());
  Result r = Run(BinFolder() + "/mksetupmedium", args);
  if (r.code != 0) throw std::runtime_error("mksetupmedium failed: " + r.err);
}

IMPL_LINK(Step, Run, void*, ) {
  // An empty function throws std::bad_function_call here.
  run();
  return 0;
}

}  // namespace harness
