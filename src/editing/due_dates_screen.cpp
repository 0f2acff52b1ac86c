#include "editing/due_dates_screen.hpp"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "console/keys.hpp"
#include "core/car_identity.hpp"
#include "core/car_intervals.hpp"
#include "core/colour_roles.hpp"
#include "core/due_dates.hpp"
#include "core/schedule_table.hpp"
#include "core/screen_text.hpp"
#include "core/status_screen.hpp"
#include "editing/field_editor.hpp"
#include "files/history_file.hpp"
#include "files/units_file.hpp"
#include "text/cp437.hpp"
#include "text/date.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

// The table stands on the status screen's rows, item i on row i + 5, under
// bands from column 1 to 79; the mark of a renamed item in column 1.
constexpr int bandFirst = 1, bandLast = 79;
constexpr int markColumn = 1;
namespace column {
constexpr TableCell part{2, 22};
constexpr TableCell last{32, 10};
constexpr TableCell source{43, 8};
constexpr TableCell due{52, 10};
constexpr TableCell estimated{63, 10};
constexpr TableCell first{74, 6};
}  // namespace column
// The months right-aligned under their heading (columns 25 to 30), and edited there.
constexpr int monthsField = 26, monthsWidth = 3;
constexpr int basisRow = 2, troubleRow = 3, noteRow = 23, hintRow = 25;
constexpr long soonDays = 30;  // today and the 30th day after it included

enum class Urgency { later, soon, past };

Urgency urgencyOf(const Date& date, const Date& today) {
    const long days = dayNumber(date) - dayNumber(today);
    if (days < 0) return Urgency::past;
    return days <= soonDays ? Urgency::soon : Urgency::later;
}

int colourOf(Urgency urgency) {
    switch (urgency) {
        case Urgency::past: return colours::overdueDate;
        case Urgency::soon: return colours::dueSoon;
        case Urgency::later: break;
    }
    return colours::tableText;
}

// What the screen shows and changes: INTERVALS.CSV and the history read once,
// when it is entered; the dates worked out again after each change.
struct DueDatesView {
    std::string carFile;  // as INTERVALS.CSV and the history name the car
    DistanceUnit unit = DistanceUnit::miles;  // the word beside its distances
    TimeIntervals intervals;
    std::vector<IntervalRow> rowsAsRead;  // a save is needed once they differ
    bool intervalsReadable = true;        // else the months cannot be changed
    std::optional<std::string> trouble;   // why, for row 3
    CarReadings readings;
    std::optional<std::string> historyTrouble;
    CarDueDates dates;
    int item = 1;  // highlighted
};

void workOut(const ProgramContext& program, DueDatesView& view) {
    view.dates = carDueDates(program.state, view.intervals.rowsOf(view.carFile), view.readings, view.dates.today);
}

// A damaged or unreadable INTERVALS.CSV is told of first and left as it is.
DueDatesView loadView(ProgramContext& program) {
    DueDatesView view;
    view.carFile = historyCarFile(program.state.car);
    view.dates.today = program.console.today();
    view.unit = shownUnit(program.files, view.carFile);
    try {
        if (std::optional<TimeIntervals> intervals = readIntervals(program.files)) view.intervals = std::move(*intervals);
    } catch (const IntervalsError& error) {
        tellIntervalsTrouble(program, error);
        view.intervalsReadable = false;
        view.trouble = utf8ToCp437(error.what());
    }
    view.rowsAsRead = view.intervals.rows();
    try {
        // Every item's source is shown: the history's service days of all of them.
        view.readings = readCarReadings(program.files, {view.carFile}, readingsWanted(program.state, nullptr),
                                        view.dates.today).at(view.carFile);
    } catch (const HistoryError& error) {
        view.historyTrouble = utf8ToCp437(error.what());
    }
    workOut(program, view);
    return view;
}

std::string basisLine(const DueDatesView& view) {
    const std::string by = "Estimated by " + std::string(distanceWord(view.unit));
    if (view.historyTrouble) return by + ": none, " + *view.historyTrouble;
    const DrivingRate& rate = view.dates.rate;
    if (!rate.known) return by + ": " + rate.basis();
    char perDay[32];
    std::snprintf(perDay, sizeof perDay, "%.1f", rate.milesPerDay);
    return by + " at " + std::string(perDay) + " " + std::string(distanceWord(view.unit)) + " a day, " + rate.basis();
}

void drawHeadings(Screen& screen, DistanceUnit unit) {
    static constexpr Heading upper[] = {{2, "Maintenance"}, {25, "Every"}, {32, "Last"},   {43, "Date"},
                                        {52, "Due by"},     {63, "Estimated"}, {74, "First"}};
    // "km" as the unit is written, in the cell "Miles" stands in.
    const char* const by = unit == DistanceUnit::kilometres ? "by km" : "by Miles";
    const Heading lower[] = {{2, "Item/Parts"}, {25, "Months"}, {32, "Service"}, {43, "From"},
                             {52, "Date"},       {63, by},       {74, ""}};
    drawHeadingBands(screen, bandFirst, bandLast, upper, lower);
}

// 79 characters from column 1, as the other key lines. Without Enter where
// INTERVALS.CSV cannot be read: the months cannot be changed.
void drawKeys(Screen& screen, bool changeable) {
    const std::string line = blanks(9) + character(24) + "=Up  " + character(25) + "=Down  " +
                             (changeable ? "{ENTER}=Change Months  " : "") + "{ESC}=Back";
    drawKeyLine(screen, 24, 1, fittedTo(line, Screen::columns - 1));
    useColours(screen, colours::page);
}

const char* sourceText(DateSource source) {
    switch (source) {
        case DateSource::carFile: return "car file";
        case DateSource::history: return "history";
        case DateSource::unknown: break;
    }
    return "unknown";
}

struct FirstRule {
    std::string text;
    Urgency urgency;
};

// Which rule comes first, and how near it is. An item past its miles is
// past by miles whatever the estimate says.
FirstRule firstRule(const MaintenanceItem& item, const ItemDueDates& dates, const Date& today, DistanceUnit unit) {
    const std::string distance(distanceWord(unit));
    const bool pastMiles = isOverdue(item);
    if (pastMiles && !dates.overdueByDate) return {distance, Urgency::past};
    switch (dates.first()) {
        case FirstDue::byDate: return {"date", urgencyOf(*dates.dueDate, today)};
        case FirstDue::byMiles: return {distance, pastMiles ? Urgency::past : urgencyOf(*dates.estimated, today)};
        case FirstDue::none: break;
    }
    return {"", Urgency::later};
}

void writeIn(Screen& screen, int row, TableCell cell, const std::string& text, int foreground, int background) {
    screen.setColours(foreground, background);
    writeCell(screen, row, cell.column, text, cell.room);
}

std::string dateOrBlank(const std::optional<Date>& date) { return date ? dateText(*date) : ""; }

void drawRow(Screen& screen, const ProgramState& state, const DueDatesView& view, int number, bool highlighted) {
    const int background = highlighted ? colours::selectedItemBackground : tableBackground;
    const int row = rowOfItem(number);
    const MaintenanceItem& item = state.item(number);
    const ItemDueDates& dates = view.dates.item(number);
    const Date& today = view.dates.today;
    screen.setColours(colours::tableText, background);
    writeCell(screen, row, 1, blanks(Screen::columns), Screen::columns);
    if (dates.renamed) writeCell(screen, row, markColumn, "*", 1);
    const bool overdue = isOverdue(item) || dates.overdueByDate;
    const int nameColour = !overdue                    ? colours::tableText
                           : background == tableBackground ? colours::overdueName
                                                           : colours::overdueNameHighlighted;
    writeIn(screen, row, column::part, item.partName, nameColour, background);
    const std::string months = dates.months > 0 ? std::to_string(dates.months) : "";
    writeIn(screen, row, {monthsField, monthsWidth}, blanks(monthsWidth - static_cast<int>(months.size())) + months,
            colours::tableText, background);
    writeIn(screen, row, column::last, dateOrBlank(dates.lastDate), colours::tableText, background);
    writeIn(screen, row, column::source, sourceText(dates.source), colours::tableText, background);
    if (dates.months > 0) {
        const int colour = dates.dueDate ? colourOf(urgencyOf(*dates.dueDate, today)) : colours::tableText;
        writeIn(screen, row, column::due, dates.dueDate ? dateText(*dates.dueDate) : "unknown", colour, background);
    }
    if (dates.estimated)
        writeIn(screen, row, column::estimated, dateText(*dates.estimated), colourOf(urgencyOf(*dates.estimated, today)),
                background);
    const FirstRule first = firstRule(item, dates, today, view.unit);
    writeIn(screen, row, column::first, first.text, colourOf(first.urgency), background);
    useColours(screen, colours::page);
}

// Row 23 tells what the highlighted item's row cannot: the name its months
// were set for, or a date in its car file that does not read as one.
void drawNote(Screen& screen, const ProgramState& state, const DueDatesView& view) {
    const MaintenanceItem& item = state.item(view.item);
    const ItemDueDates& dates = view.dates.item(view.item);
    std::string note;
    if (dates.renamed) {
        note = "* Its months were set for \"" + utf8ToCp437(dates.intervalPartName) + "\"; Enter keeps them for this name";
    } else if (dates.source != DateSource::carFile && !trimRight(item.lastDate).empty()) {
        note = "Its date \"" + trimRight(item.lastDate) + "\" is not a date: " +
               (dates.source == DateSource::history ? "the day of its last service in the history"
                                                    : "no service of it in the history");
    }
    useColours(screen, colours::page);
    writeCell(screen, noteRow, 1, blanks(Screen::columns), Screen::columns);
    if (!note.empty()) writeCentred(screen, noteRow, cutTo(note, Screen::columns));
}

void drawScreen(ProgramContext& program, const DueDatesView& view) {
    Screen& screen = program.screen;
    const CurrentCar& car = program.state.car;
    useColours(screen, colours::page);
    screen.clearWindow();
    writeCentred(screen, 1,
                 cutTo("Car: " + car.make + ", " + car.model + ", " + car.year + "   Today: " + dateText(view.dates.today),
                       Screen::columns));
    writeCentred(screen, basisRow, cutTo(basisLine(view), Screen::columns));
    if (view.trouble) writeCentred(screen, troubleRow, cutTo(*view.trouble, Screen::columns));
    drawHeadings(screen, view.unit);
    for (int number = 1; number <= itemCount; ++number) drawRow(screen, program.state, view, number, false);
    drawKeys(screen, view.intervalsReadable);
}

// Blank or a whole number of 0 to 120; 0 and blank clear the months.
std::optional<int> monthsFrom(const std::string& text) {
    const std::string digits = trimLeft(trimRight(text));
    if (digits.empty()) return 0;
    if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int months = std::stoi(digits);
    if (months > mostMonths) return std::nullopt;
    return months;
}

// The field editor over the highlighted item's months. Confirming a renamed
// item's months, changed or not, keeps them for its name as it is now.
void editMonths(ProgramContext& program, DueDatesView& view) {
    Screen& screen = program.screen;
    const int number = view.item;
    const ItemDueDates& dates = view.dates.item(number);
    std::string text = fittedTo(dates.months > 0 ? std::to_string(dates.months) : "", monthsWidth);
    useColours(screen, colours::selectedCell);
    screen.moveCursor(rowOfItem(number), monthsField);
    std::int16_t direction = 0;  // Up and Down end the edit like Enter
    editField(program, text, monthsWidth, direction);
    useColours(screen, colours::page);
    const std::optional<int> months = monthsFrom(text);
    if (!months) {
        refusalTone(program.console);
        return;
    }
    if (*months == dates.months && !dates.renamed) return;
    view.intervals.set(view.carFile, number, cp437ToUtf8(trimRight(program.state.item(number).partName)), *months);
    workOut(program, view);
}

// A file that cannot be written is told of, and is then as it was.
void saveIfChanged(ProgramContext& program, const DueDatesView& view) {
    if (view.intervals.rows() == view.rowsAsRead) return;
    try {
        writeIntervals(program.files, view.intervals);
    } catch (const IntervalsError& error) {
        tellIntervalsTrouble(program, error);
    }
}

// Row 25, blank while the screen stands and put back as it was when it goes.
class BlankedRow {
public:
    BlankedRow(Screen& screen, int row) : screen_(screen), row_(row) {
        for (int column = 1; column <= Screen::columns; ++column) saved_.push_back(screen.cell(row, column));
        useColours(screen, colours::page);
        for (int column = 1; column <= Screen::columns; ++column) screen.putCell(row, column, ' ');
    }
    void restore() {
        const int foreground = screen_.foreground(), background = screen_.background();
        for (int column = 1; column <= Screen::columns; ++column) {
            const Cell& cell = saved_[static_cast<std::size_t>(column - 1)];
            screen_.setColours((cell.attribute & 0x0F) + ((cell.attribute & 0x80) != 0 ? 16 : 0),
                               (cell.attribute >> 4) & 7);
            screen_.putCell(row_, column, cell.code);
        }
        screen_.setColours(foreground, background);
    }

private:
    Screen& screen_;
    int row_;
    std::vector<Cell> saved_;
};

}  // namespace

void dueDatesScreen(ProgramContext& program) {
    Screen& screen = program.screen;
    BlankedRow hint(screen, hintRow);
    DueDatesView view = loadView(program);
    drawScreen(program, view);
    for (;;) {
        drawRow(screen, program.state, view, view.item, true);
        drawNote(screen, program.state, view);
        const std::string key = program.console.waitKey();
        if (key == keys::escape) break;
        if (key == keys::enter) {
            if (view.intervalsReadable)
                editMonths(program, view);
            else
                refusalTone(program.console);
            continue;
        }
        if (!keys::isExtended(key)) continue;
        const int scanCode = keys::scanCodeOf(key);
        if (scanCode != scan::up && scanCode != scan::down) continue;
        drawRow(screen, program.state, view, view.item, false);
        if (scanCode == scan::down) view.item = view.item % itemCount + 1;
        if (scanCode == scan::up) view.item = view.item == 1 ? itemCount : view.item - 1;
    }
    saveIfChanged(program, view);
    showStatusScreen(program);
    hint.restore();
}

}  // namespace kelvoran
