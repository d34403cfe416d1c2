// What tests do to windows: give them input as the display would, read their pixels, save
// them as PNG, and find the X window behind a top level. Input goes through the same paths
// as the backend's (focus, the dialog's keys, the window under the mouse) and is handled
// at once, under the solar mutex.
#pragma once

#include <string>

#include <vcl/bitmap.hxx>
#include <vcl/event.hxx>
#include <vcl/font.hxx>
#include <vcl/window.hxx>

namespace vcl::test {

// A key to the top level of `w`: to its focus window, as a key press arrives.
void Key(Window& w, unsigned short code, unsigned short modifiers = 0);
// Characters typed into the top level of `w`, one key each.
void Type(Window& w, const String& text);
// A press and release of the left button at `p`, in the coordinates of `w`.
void Click(Window& w, const Point& p);
// The close box of the top level of `w`.
void CloseBox(Window& w);

// The pixels `w` shows now (the buffer of its top level, where `w` lies).
Bitmap Snapshot(const Window& w);
// A picture as an 8-bit RGB PNG file (Linux: libpng).
bool WritePng(const Bitmap& picture, const std::string& path);
// The picture in a PNG file; empty when it cannot be read.
Bitmap ReadPng(const std::string& path);

// Windows report `count` colours as the display's (GetColorCount); 0 gives the display's own.
void SetColorCount(unsigned long count);

// A font whose metrics tests can rely on: a family the toolkit always finds (DejaVu Sans,
// fonts-dejavu-core, from its file, not by fontconfig's substitution), `height` pixels.
Font PinnedFont(long height);

// Fades take `percent` of their time (100 restores it); for tests that run many of them.
void SetFadeTimeScale(long percent);

// The X window of a top level; 0 headless.
unsigned long NativeWindow(const Window& w);
// Returns once the display has shown everything pushed to it.
void Sync();

}  // namespace vcl::test
