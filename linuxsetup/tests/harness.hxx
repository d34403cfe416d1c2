// What the installer's tests share beyond the common Linux test harness: media built by
// mksetupmedium (which puts the program and its texts on them).
#pragma once

#include <posixtest.hxx>

namespace harness {

using namespace posixtest;

// Builds a medium with mksetupmedium.
void BuildMedium(const std::string& folder, const std::vector<std::string>& extra = {});

}  // namespace harness
