// The office's connection acceptors, one per accept string of the command line.
#pragma once

#include <rtl/ustring.hxx>

namespace desktop {

void startAcceptor(const rtl::OUString& acceptString);
// Lets the acceptors started so far take connections (after the start-up documents).
void enableAcceptors();
void clearAcceptors();

}  // namespace desktop
