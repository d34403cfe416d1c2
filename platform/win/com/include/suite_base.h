// What a widl header generated from an IDL that imports suite_base.idl includes: the real
// Windows declarations of the same types and interfaces.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <oaidl.h>
#include <ocidl.h>
