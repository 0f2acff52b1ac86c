// What each colour pair of the screens stands for. A screen names the role,
// never the numbers, so that two screens meaning the same look cannot drift
// apart; a look that only one screen has is named after what it is there.
#pragma once

#include "console/palette.hpp"
#include "console/screen.hpp"

namespace kelvoran {

struct Colours {
    int foreground;
    int background;
};

inline void useColours(Screen& screen, Colours pair) { screen.setColours(pair.foreground, pair.background); }

namespace colours {

// The house looks.
inline constexpr Colours page{palette::brightWhite, palette::black};   // text screens, the schedule table
inline constexpr Colours keyLine{palette::brightWhite, palette::red};  // key lines, and messages on their rows
inline constexpr Colours headingBand{palette::black, palette::white};  // a table's column headings

// The schedule table's foregrounds, on the background of the row.
inline constexpr int tableText = palette::brightWhite;
inline constexpr int overdueName = palette::yellow;  // an item past its interval
inline constexpr int overdueNameHighlighted = palette::yellow + palette::blink;
inline constexpr int overdueMiles = palette::lightRed;  // negative miles to go
// Left of the name, where a car has time intervals: the item's due date by
// months, and in the colour of negative miles once it has passed.
inline constexpr int dueDate = palette::brightWhite;
inline constexpr int overdueDate = palette::lightRed;
// The due-dates screen (F4): a date within the next 30 days. Not a bright
// hue, so that without colours it reads apart from the overdue marks too.
inline constexpr int dueSoon = palette::brown;

// Looks of one screen each. A background of 15 shows as white (7).
inline constexpr Colours helpPage{palette::brightWhite, palette::white};
inline constexpr Colours directoryPage{palette::brightWhite, palette::blue};
inline constexpr Colours selectedCar{palette::blue, palette::brightWhite};
inline constexpr Colours addCarForm{palette::brightWhite, palette::red};
inline constexpr Colours mileageForm{palette::blue, palette::brightWhite};
// The configuration editor: the cell chosen (and edited in place), and the
// figures it shows as they stood when it opened.
inline constexpr Colours selectedCell{palette::brightWhite, palette::green};
inline constexpr Colours fixedFigures{palette::white, palette::black};
// The update selection's row, and its form, which keeps the row's foreground.
inline constexpr int selectedItemBackground = palette::blue;
inline constexpr int updateFormBackground = palette::blue;

}  // namespace colours

}  // namespace kelvoran
