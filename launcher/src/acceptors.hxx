// The office's connection acceptors, one per accept string of the command line, the start
// options or an "ACCEPT" event. They stay inactive until start-up is complete.
#pragma once

#include <vector>

#include <dez/ada/vivu/uno/Any.hxx>
#include <rtl/ustring.hxx>

namespace desktop {

// Starts an acceptor for each line of `acceptString` that has none yet (two "-accept="
// options arrive as two lines). A line whose acceptor cannot be made is not registered, so
// a later start tries again.
void startAcceptor(const rtl::OUString& acceptString);
// Forgets the acceptor of each line; a line "all" (exactly) forgets every one.
void removeAcceptor(const rtl::OUString& acceptString);
// Once: lets the acceptors started so far take connections, and those started later from
// their start. An acceptor that refuses is dropped, so that an "ACCEPT" can try it again.
void enableAcceptors();
// Calls initialize(arguments) on every acceptor in the order of their strings; those that
// throw are dropped.
void initializeAcceptors(const dez::ada::vivu::uno::Sequence<dez::ada::vivu::uno::Any>& arguments);
void clearAcceptors();
// The accept strings started and not removed, in their order.
std::vector<rtl::OUString> acceptorStrings();

// For tests: an empty registry, not yet enabled, as at the start of a process.
void resetAcceptorsForTesting();

}  // namespace desktop
