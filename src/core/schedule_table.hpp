// The schedule table on rows 6 to 22, item i on row i + 5: where its cells
// stand, and its row as the status screen and the update selection draw it.
#pragma once

#include "console/screen.hpp"
#include "core/colour_roles.hpp"
#include "core/due_dates.hpp"
#include "core/program_state.hpp"

namespace kelvoran {

struct TableCell {
    int column;  // where the cell begins
    int room;    // the columns it fills before its neighbour begins
};

// From left to right. The configuration editor draws its own cells over these
// and puts the cost over the last update.
namespace scheduleColumn {
inline constexpr TableCell part{12, 23};
inline constexpr TableCell lastMileage{35, 9};
inline constexpr TableCell next{44, 9};
inline constexpr TableCell toGo{53, 10};
inline constexpr TableCell date{63, 18};  // to the right edge
// Left of the name, blank on every car without a time interval: the due
// date by months (mm-dd-yyyy), column 11 kept blank before the name.
inline constexpr TableCell dueByDate{1, 10};
}  // namespace scheduleColumn

inline constexpr int firstItemRow = 6;
inline constexpr int tableBackground = colours::page.background;
constexpr int rowOfItem(int number) { return number + firstItemRow - 1; }

// Item number's row from the name to the date on the background, without a
// line end. The name is yellow when the item is overdue, by miles or by date,
// blinking on any background but the table's black; negative miles to go are
// red. dates: the item's due dates where its car has a time interval, else
// nullptr; an item with months then shows its due date left of its name on
// the table's black, red once past, or "unknown" without a last service date.
void drawScheduleRow(Screen& screen, const ProgramState& state, int number, int background,
                     const ItemDueDates* dates = nullptr);

}  // namespace kelvoran
