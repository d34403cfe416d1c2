// Keyboard and mouse input as windows receive it.
#pragma once

#include <tools/string.hxx>
#include <vcl/gen.hxx>

// Key codes: the key without its modifiers; printable keys arrive as characters.
inline constexpr unsigned short KEY_RETURN = 0x0100;
inline constexpr unsigned short KEY_ESCAPE = 0x0101;
inline constexpr unsigned short KEY_TAB = 0x0102;
inline constexpr unsigned short KEY_BACKSPACE = 0x0103;
inline constexpr unsigned short KEY_SPACE = 0x0104;
inline constexpr unsigned short KEY_DELETE = 0x0105;
inline constexpr unsigned short KEY_LEFT = 0x0106;
inline constexpr unsigned short KEY_RIGHT = 0x0107;
inline constexpr unsigned short KEY_UP = 0x0108;
inline constexpr unsigned short KEY_DOWN = 0x0109;
inline constexpr unsigned short KEY_HOME = 0x010A;
inline constexpr unsigned short KEY_END = 0x010B;
// Modifier bits.
inline constexpr unsigned short KEY_SHIFT = 0x1000;
inline constexpr unsigned short KEY_CONTROL = 0x2000;  // Control
inline constexpr unsigned short KEY_ALT = 0x4000;  // Alt
// The union of the three modifier bits above (0x1000 | 0x2000 | 0x4000); KeyStroke masks with it,
// so a further modifier bit left out here would stay in the key code.
inline constexpr unsigned short KEY_MODIFIERS = 0x7000;

class KeyStroke {
 public:
  // Modifiers count only in the second argument: KeyStroke(KEY_TAB | KEY_SHIFT) masks 0x1102 down
  // to 0x0102 and leaves the modifiers at 0, so the Shift is lost.
  KeyStroke(unsigned short code = 0, unsigned short modifiers = 0) : code_(code & ~KEY_MODIFIERS), modifiers_(modifiers & KEY_MODIFIERS) {}
  // Free of modifier bits, so it can be compared with a KEY_ constant whatever else is held down.
  unsigned short GetCode() const { return code_; }
  unsigned short GetModifiers() const { return modifiers_; }
  bool IsShift() const { return modifiers_ & KEY_SHIFT; }
  bool IsControlKey() const { return modifiers_ & KEY_CONTROL; }

 private:
  unsigned short code_, modifiers_;
};

class KeyEvent {
 public:
  KeyEvent(sal_Unicode character, const KeyStroke& code) : character_(character), code_(code) {}
  sal_Unicode GetCharCode() const { return character_; }
  const KeyStroke& GetKeyCode() const { return code_; }

 private:
  sal_Unicode character_;
  KeyStroke code_;
};

// Separate bits, so one event can carry both buttons as 0x0003.
inline constexpr unsigned short MOUSE_LEFT = 0x0001;
inline constexpr unsigned short MOUSE_RIGHT = 0x0002;

class MouseEvent {
 public:
  // Not explicit, so a bare Point converts to an event with the left button.
  MouseEvent(const Point& position, unsigned short buttons = MOUSE_LEFT) : position_(position), buttons_(buttons) {}
  const Point& GetPosPixel() const { return position_; }
  unsigned short GetButtons() const { return buttons_; }
  // Tests one bit, so it also holds when the right button is set too.
  bool IsLeft() const { return buttons_ & MOUSE_LEFT; }

 private:
  Point position_;
  unsigned short buttons_;
};
