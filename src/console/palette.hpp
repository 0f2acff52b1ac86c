// The screen's sixteen colour numbers by name. A foreground plus blink (16 to
// 31) blinks; a background from 8 up shows as the number less 8.
#pragma once

namespace kelvoran::palette {

inline constexpr int black = 0, blue = 1, green = 2, cyan = 3, red = 4, magenta = 5, brown = 6, white = 7;
inline constexpr int grey = 8, lightBlue = 9, lightGreen = 10, lightCyan = 11, lightRed = 12, lightMagenta = 13,
                     yellow = 14, brightWhite = 15;
inline constexpr int blink = 16;

}  // namespace kelvoran::palette
