// A stand-in of the remote-control test library for the launcher's tests: it writes each
// call to the marker file. Built once with its two functions and once without
// (LAUNCHER_MODULE_BARE).
#include "marker.hxx"

#ifndef LAUNCHER_MODULE_BARE
MODULE_EXPORT void CreateRemoteControl() { Mark("create"); }
MODULE_EXPORT void DestroyRemoteControl() { Mark("destroy"); }
#endif
