#include "editing/configuration_editor.hpp"

#include <cmath>
#include <optional>
#include <string>

#include "console/keys.hpp"
#include "core/colour_roles.hpp"
#include "core/schedule_table.hpp"
#include "core/screen_text.hpp"
#include "editing/field_editor.hpp"
#include "files/text_items.hpp"
#include "text/numbers.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

// The editable cells: the interval left of the table, the part, and the cost
// over the last update. Their room reaches up to the next cell, so that the
// overflow form of a large number stays inside its own cell.
constexpr int intervalColumn = 2, intervalRoom = 10;
constexpr int partColumn = scheduleColumn::part.column, partRoom = scheduleColumn::part.room;
constexpr int costColumn = scheduleColumn::lastMileage.column, costRoom = scheduleColumn::lastMileage.room;
constexpr int intervalWidth = 8, partWidth = 23, costWidth = 6;
// The intervals whose text fits their field, so that they can be offered again.
constexpr long double leastInterval = -9999999, mostInterval = 99999999;

constexpr char upArrow = 24, downArrow = 25, leftAngles = '\xAE', rightAngles = '\xAF';

struct Selection {
    int item = 1;
    int column = intervalColumn;
    int previousItem = 1;
};

std::string intervalCell(const MaintenanceItem& item) { return numericPicture("########", std::int64_t{item.interval}); }
std::string costCell(const MaintenanceItem& item) { return numericPicture("$$###.##", item.cost); }

void drawKeyLines(Screen& screen) {
    drawKeyLine(screen, 24, 1,
                blanks(13) + upArrow + "=Cursor Up  " + downArrow + "=Cursor down  " + leftAngles + "=Left column  " +
                    rightAngles + "=Right column" + blanks(10));
    drawKeyLine(screen, 25, 1, blanks(27) + "{ENTER}=Edit     {ESC}=Quit" + blanks(26));
}

// Over the status screen's band: interval left of the item, cost over the last update.
void drawHeadings(Screen& screen) {
    useColours(screen, colours::headingBand);
    writeCell(screen, 4, 2, " Mileage  ", 10);
    writeCell(screen, 5, 2, "Interval  ", 10);
    writeCell(screen, 4, 36, "  Part", 6);
    writeCell(screen, 5, 36, "  Cost  ", 8);
}

// The text cut or padded to the cell's room.
void writeFitted(Screen& screen, int row, TableCell cell, const std::string& text) {
    writeCell(screen, row, cell.column, fittedTo(text, cell.room), cell.room);
}

// The editable cells in white, the figures of the moment the editor opened in grey.
void drawItemRow(ProgramContext& program, int number) {
    Screen& screen = program.screen;
    const MaintenanceItem& item = program.state.item(number);
    const int row = rowOfItem(number);
    useColours(screen, colours::page);
    writeCell(screen, row, intervalColumn, intervalCell(item), intervalRoom);
    writeCell(screen, row, partColumn, trimRight(item.partName), partRoom);
    writeCell(screen, row, costColumn, fittedTo(costCell(item), costRoom), costRoom);
    useColours(screen, colours::fixedFigures);
    writeFitted(screen, row, scheduleColumn::next, numericPicture("#######", nextServiceMileage(item)));
    writeFitted(screen, row, scheduleColumn::toGo, numericPicture("#######", milesToGo(item, program.state.car.currentMileage)));
    writeCell(screen, row, scheduleColumn::date.column, item.lastDate, scheduleColumn::date.room);
}

void unhighlight(ProgramContext& program, int number) {
    Screen& screen = program.screen;
    const MaintenanceItem& item = program.state.item(number);
    const int row = rowOfItem(number);
    useColours(screen, colours::page);
    writeCell(screen, row, intervalColumn, fittedTo(intervalCell(item), intervalRoom), intervalRoom);
    writeCell(screen, row, partColumn, fittedTo(item.partName, partRoom), partRoom);
    writeCell(screen, row, costColumn, fittedTo(costCell(item), costRoom), costRoom);
}

void highlight(ProgramContext& program, const Selection& selection) {
    Screen& screen = program.screen;
    const MaintenanceItem& item = program.state.item(selection.item);
    const int row = rowOfItem(selection.item);
    useColours(screen, colours::selectedCell);
    if (selection.column == intervalColumn) writeCell(screen, row, intervalColumn, intervalCell(item), intervalRoom);
    if (selection.column == partColumn) writeCell(screen, row, partColumn, fittedTo(item.partName, partRoom), partRoom);
    if (selection.column == costColumn) writeCell(screen, row, costColumn, costCell(item), costRoom);
}

std::string withoutBlankSign(std::string text) {
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

// The field editor over the value's text at the cursor. A text too long for the
// field is offered cut; when it comes back as it went in there is nothing to
// store, so that opening a cell never changes its value by itself.
std::optional<std::string> editedText(ProgramContext& program, const std::string& value, int width) {
    const std::string offered = fittedTo(value, width);
    std::string text = offered;
    std::int16_t direction = 0;  // Up and Down end the edit like Enter
    editField(program, text, static_cast<std::int16_t>(width), direction);
    if (value.size() > static_cast<std::size_t>(width) && text == offered) return std::nullopt;
    return text;
}

std::optional<std::int32_t> intervalFrom(const std::string& text) {
    const long double value = roundHalfEven(readNumber(text));
    if (!(value >= leastInterval && value <= mostInterval)) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Costs whose text fits their field, four decimals kept.
std::optional<Money> costFrom(const std::string& text) {
    const long double value = readNumber(text);
    if (!(std::fabs(value) < 1e7L)) return std::nullopt;
    const Money cost = toMoney(value);
    if (withoutBlankSign(numberText(cost)).size() > static_cast<std::size_t>(costWidth)) return std::nullopt;
    return cost;
}

// Stores a converted value, or keeps the old one with the refusal tone.
template <class Value>
void store(ProgramContext& program, const std::optional<std::string>& text, std::optional<Value> (*convert)(const std::string&),
           Value& field) {
    if (!text) return;
    if (const std::optional<Value> value = convert(*text))
        field = *value;
    else
        refusalTone(program.console);
}

// The cell's columns past its field, blanked in the grid's colours while the
// field is edited: the last digits of a value wider than the field would
// otherwise stand beside it and read as part of the edited number.
void blankPastField(Screen& screen, int row, int column, int width, int room) {
    useColours(screen, colours::page);
    writeCell(screen, row, column + width, blanks(room - width), room - width);
    useColours(screen, colours::selectedCell);
}

void editCell(ProgramContext& program, const Selection& selection) {
    Screen& screen = program.screen;
    MaintenanceItem& item = program.state.item(selection.item);
    const int row = rowOfItem(selection.item);
    useColours(screen, colours::selectedCell);
    if (selection.column == intervalColumn) {
        blankPastField(screen, row, intervalColumn, intervalWidth, intervalRoom);
        screen.moveCursor(row, intervalColumn);
        const auto text = editedText(program, withoutBlankSign(numberText(std::int64_t{item.interval})), intervalWidth);
        store(program, text, intervalFrom, item.interval);
    } else if (selection.column == partColumn) {
        screen.moveCursor(row, partColumn);
        // A name the car file quotes takes its apostrophes at once, so that what
        // the grid shows is what the file gives back (padding aside).
        if (const auto text = editedText(program, item.partName, partWidth)) item.partName = textItemOf(*text).text;
    } else {
        writeCell(screen, row, costColumn, "  $", 3);
        const auto text = editedText(program, withoutBlankSign(numberText(item.cost)), costWidth);
        store(program, text, costFrom, item.cost);
    }
}

void move(Selection& selection, int scanCode) {
    selection.previousItem = selection.item;
    switch (scanCode) {
    case scan::down: selection.item = selection.item % itemCount + 1; break;
    case scan::up: selection.item = selection.item == 1 ? itemCount : selection.item - 1; break;
    case scan::right:
        if (selection.column == intervalColumn) selection.column = partColumn;
        else if (selection.column == partColumn) selection.column = costColumn;
        break;
    case scan::left:
        if (selection.column == costColumn) selection.column = partColumn;
        else if (selection.column == partColumn) selection.column = intervalColumn;
        break;
    default: break;
    }
}

}  // namespace

bool configurationEditor(ProgramContext& program) {
    Screen& screen = program.screen;
    drawKeyLines(screen);
    drawHeadings(screen);
    for (int number = 1; number <= itemCount; ++number) drawItemRow(program, number);

    Selection selection;
    bool scheduleChanged = false;
    for (;;) {
        unhighlight(program, selection.previousItem);
        highlight(program, selection);
        const std::string key = program.console.waitKey();
        if (keys::isExtended(key)) {
            move(selection, keys::scanCodeOf(key));
        } else if (key == keys::enter) {
            scheduleChanged = true;
            editCell(program, selection);
            program.state.scheduleUnsaved = true;
            // The field leaves its own cells behind ("  $" and six places reach one
            // column past the cost's picture): the row is drawn afresh.
            selection.previousItem = selection.item;
        } else if (key == keys::escape) {
            break;
        }
    }
    return scheduleChanged;
}

}  // namespace kelvoran
