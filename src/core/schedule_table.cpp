/*
 * Draws one row of the schedule table cell by cell, in colours that tell what is overdue. The
 * order of the cells matters: each covers what overran from the one before, and writeTableCell
 * leaves the plain text colour set for the next. Miles and months are judged apart, but either one
 * marks the item's name.
 */
#include "core/schedule_table.hpp"

#include <algorithm>
#include <string>

#include "core/colour_roles.hpp"
#include "core/screen_text.hpp"
#include "text/date.hpp"
#include "text/numbers.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

// As glyphs, padded with blanks in white to the cell's room, so that a row
// drawn on another background leaves none of the old one. A number in its
// overflow form is written whole: the cell after it covers what reaches past.
void writeTableCell(Screen& screen, int row, TableCell cell, const std::string& text, int background) {
    screen.moveCursor(row, cell.column);
    writeGlyphs(screen, text);
    // The text above took the caller's colour. This one serves the padding and stays in force
    // afterwards, so a special colour lasts for one cell.
    screen.setColours(colours::tableText, background);
    // A room of 7 and 5 characters give 2 blanks. Longer text gives 0; the size becomes an int
    // first so that the difference can fall below zero.
    writeGlyphs(screen, blanks(std::max(0, cell.room - static_cast<int>(text.size()))));
}

int nameColour(const MaintenanceItem& item, const ItemDueDates* dates, int background) {
    if (!isOverdue(item) && !(dates && dates->overdueByDate)) return colours::tableText;
    return background == tableBackground ? colours::overdueName : colours::overdueNameHighlighted;
}

void drawDueByDate(Screen& screen, int row, const ItemDueDates& dates) {
    const TableCell cell = scheduleColumn::dueByDate;
    // This column keeps the table's own background even in a highlighted row.
    screen.setColours(dates.overdueByDate ? colours::overdueDate : colours::dueDate, tableBackground);
    const std::string text = dates.dueDate ? dateText(*dates.dueDate) : "unknown";
    writeCell(screen, row, cell.column, fittedTo(text, cell.room), cell.room);
}

}  // namespace

void drawScheduleRow(Screen& screen, const ProgramState& state, int number, int background,
                     const ItemDueDates* dates) {
    const MaintenanceItem& item = state.item(number);
    const int row = rowOfItem(number);
    // An item without months leaves its due date column untouched.
    if (dates && dates->months > 0) drawDueByDate(screen, row, *dates);
    screen.setColours(nameColour(item, dates, background), background);
    writeTableCell(screen, row, scheduleColumn::part, cutTo(item.partName, scheduleColumn::part.room), background);
    writeTableCell(screen, row, scheduleColumn::lastMileage, numericPicture("#######", std::int64_t{item.lastMileage}),
                   background);
    writeTableCell(screen, row, scheduleColumn::next, numericPicture("#######", nextServiceMileage(item)), background);
    const std::int64_t toGo = milesToGo(item, state.car.currentMileage);
    // At 0 miles to go the number keeps the plain colour; at -1 it takes overdueMiles.
    screen.setColours(toGo < 0 ? colours::overdueMiles : colours::tableText, background);
    writeTableCell(screen, row, scheduleColumn::toGo, numericPicture("#######", toGo), background);
    writeCell(screen, row, scheduleColumn::date.column, item.lastDate, scheduleColumn::date.room);
}

}  // namespace kelvoran
