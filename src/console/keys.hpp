// The key texts that one key read returns, by name: one character for an
// ordinary key, or code 0 and the scan code for a function or cursor key.
#pragma once

#include <string>
#include <string_view>

namespace kelvoran {

// Scan codes of the extended keys.
namespace scan {
inline constexpr int f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63;
inline constexpr int f6 = 64, f7 = 65, f8 = 66, f9 = 67, f10 = 68;
inline constexpr int f11 = 133, f12 = 134;
inline constexpr int home = 71, up = 72, pageUp = 73, left = 75, right = 77;
inline constexpr int end = 79, down = 80, pageDown = 81, insert = 82, del = 83;
inline constexpr int shiftTab = 15;
inline constexpr int ctrlLeft = 115, ctrlRight = 116, ctrlEnd = 117, ctrlPageDown = 118;
inline constexpr int ctrlHome = 119, ctrlPageUp = 132;
}  // namespace scan

namespace keys {

// The key text of an extended key.
inline std::string extended(int scanCode) { return {'\0', static_cast<char>(scanCode)}; }
// Code 0 followed by one scan code.
inline bool isExtended(std::string_view key) { return key.size() == 2 && key[0] == '\0'; }
// The scan code of an extended key; 0 for any other key text.
inline int scanCodeOf(std::string_view key) {
    return isExtended(key) ? static_cast<unsigned char>(key[1]) : 0;
}

inline const std::string enter = "\r";
inline const std::string escape = "\x1b";
inline const std::string backspace = "\b";
inline const std::string tab = "\t";
inline const std::string ctrlC = "\x03";
inline const std::string ctrlQ = "\x11";
inline const std::string ctrlY = "\x19";
// The suspend key: the terminal backend acts on it, no screen ever reads it.
inline const std::string ctrlZ = "\x1a";
// The redraw key: the terminal backend draws the whole screen again, no screen
// ever reads it.
inline const std::string ctrlL = "\x0c";
// A typed character that code page 437 cannot hold (the terminal decodes it):
// code 0 alone, which no other key gives. Where typing is refused it is refused.
inline const std::string untypable(1, '\0');

inline const std::string f1 = extended(scan::f1), f2 = extended(scan::f2), f3 = extended(scan::f3),
                         f4 = extended(scan::f4), f5 = extended(scan::f5), f6 = extended(scan::f6),
                         f7 = extended(scan::f7), f8 = extended(scan::f8), f9 = extended(scan::f9),
                         f10 = extended(scan::f10);
inline const std::string up = extended(scan::up), down = extended(scan::down), left = extended(scan::left),
                         right = extended(scan::right), home = extended(scan::home), end = extended(scan::end),
                         pageUp = extended(scan::pageUp), pageDown = extended(scan::pageDown),
                         insert = extended(scan::insert), del = extended(scan::del),
                         ctrlLeft = extended(scan::ctrlLeft), ctrlRight = extended(scan::ctrlRight),
                         ctrlEnd = extended(scan::ctrlEnd);

}  // namespace keys

}  // namespace kelvoran
