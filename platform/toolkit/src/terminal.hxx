// How a box or an unanswered dialog shows on standard error: "[Kind] title", its texts,
// and its buttons with the chosen one in brackets.
#pragma once

#include <string>
#include <vector>

#include <tools/string.hxx>

namespace vcl::detail {

void PrintOnTerminal(const char* kind, const String& title, const std::vector<String>& texts, const std::vector<String>& buttons,
                     size_t chosen);

}  // namespace vcl::detail
