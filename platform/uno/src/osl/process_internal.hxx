// What the two process backends share: the command line store and the rule by which a
// program's environment changes apply to the inherited one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "osl/process.h"

namespace osl::detail {

// The command line without the program name, as the system has it.
void systemCommandArgs(std::vector<rtl::OUString>& args);
// The command line from what main was given (or from the system where that says more).
void givenCommandArgs(int argc, char** argv, std::vector<rtl::OUString>& args);

// Applies `changes` ("NAME=value" sets a variable, a bare "NAME" removes it, an empty name
// is passed over) to `env`, a list of "NAME=value" entries. A name ends at the first '='
// from `nameFrom` on; `sameName(entry, name)` tells whether an entry is that variable's by
// the system's rule.
template <class String, class SameName>
void applyEnvironmentChanges(std::vector<String>& env, const std::vector<String>& changes, std::size_t nameFrom,
                             SameName sameName) {
    for (const String& entry : changes) {
        const std::size_t eq = entry.find(typename String::value_type('='), nameFrom);
        const String name = entry.substr(0, eq);
        if (name.empty()) continue;
        std::erase_if(env, [&](const String& x) { return sameName(x, name); });
        if (eq != String::npos) env.push_back(entry);
    }
}

}  // namespace osl::detail
