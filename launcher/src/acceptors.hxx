// The office's connection acceptors, one per accept string of the command line or of an
// "ACCEPT" event.
#pragma once

#include <vector>

#include <rtl/ustring.hxx>

namespace desktop {

void startAcceptor(const rtl::OUString& acceptString);
// Forgets the acceptor of `acceptString`; "all" (exactly) forgets every one.
void removeAcceptor(const rtl::OUString& acceptString);
// Lets the acceptors started so far take connections (after the start-up documents).
void enableAcceptors();
void clearAcceptors();
// The accept strings started and not removed, in their order.
std::vector<rtl::OUString> acceptorStrings();

}  // namespace desktop
