// The errors the toolkit hands to Application::HandleException: the major type in the high
// byte, a detail in the low byte.
#pragma once

inline constexpr unsigned short EXC_MINORTYPE = 0x00FF;
inline constexpr unsigned short EXC_MAJORTYPE = 0xFF00;

inline constexpr unsigned short EXC_SYSTEM = 0x0100;         // a crash signal or structured exception
inline constexpr unsigned short EXC_DISPLAY = 0x0200;        // the connection to the display is lost
inline constexpr unsigned short EXC_USER = 0x0400;           // raised by the program itself
inline constexpr unsigned short EXC_RSCNOTLOADED = 0x0500;   // a resource file could not be loaded

namespace vcl::test {
// Makes the toolkit report an error of the given major type the way it would for real: a
// real access violation for EXC_SYSTEM, the display-loss path for EXC_DISPLAY, and the
// toolkit's own reports for the others. For tests only.
void TriggerException(unsigned short majorType);
}  // namespace vcl::test
