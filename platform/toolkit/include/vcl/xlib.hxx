// Xlib's headers for code that also uses the toolkit: X11 names some of its types as the
// toolkit names its classes, so here they are XWindow, XRegion, XFont, XTime and XKeyCode.
#pragma once

#define Window XWindow
#define Region XRegion
#define Font XFont
#define Time XTime
#define KeyCode XKeyCode
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#undef Window
#undef Region
#undef Font
#undef Time
#undef KeyCode
