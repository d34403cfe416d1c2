// What the installer's tests share beyond the common Linux test harness: media built by
// mksetupmedium (which puts the program and its texts on them).
#pragma once

#include <posixtest.hxx>

#include <vcl/link.hxx>

#include <functional>

namespace harness {

using namespace posixtest;

// Builds a medium with mksetupmedium.
void BuildMedium(const std::string& folder, const std::vector<std::string>& extra = {});

// A step a test puts into the main loop (a user event's link).
struct Step {
  std::function<void()> run;
  DECL_LINK(Run, void*);
};

}  // namespace harness
