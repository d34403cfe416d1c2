// What the installer's tests share beyond the common Linux test harness: the program placed
// as a medium carries it, and media built by mksetupmedium.
#pragma once

#include <posixtest.hxx>

namespace harness {

using namespace posixtest;

// Puts the built program and its texts into `folder`, as a medium carries them.
void PlaceProgram(const std::string& folder);
// Builds a medium with mksetupmedium.
void BuildMedium(const std::string& folder, const std::vector<std::string>& extra = {});

}  // namespace harness
