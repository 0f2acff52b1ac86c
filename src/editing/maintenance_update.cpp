#include "editing/maintenance_update.hpp"

#include <optional>
#include <string_view>
#include <vector>
#include <string>
#include <utility>

#include "console/line_input.hpp"
#include "console/keys.hpp"
#include "core/car_identity.hpp"
#include "core/history_recording.hpp"
#include "core/schedule_dates.hpp"
#include "core/schedule_table.hpp"
#include "core/screen_text.hpp"
#include "core/status_screen.hpp"
#include "editing/item_history.hpp"
#include "text/cp437.hpp"
#include "text/csv.hpp"
#include "text/date.hpp"
#include "text/numbers.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

constexpr int normalBackground = tableBackground, highlightBackground = colours::selectedItemBackground;

constexpr char upArrow = 24, downArrow = 25;

// 79 characters: column 80 keeps what the main menu's key line left there.
const std::string selectionKeys =
    blanks(9) + upArrow + "=Cursor Up  " + downArrow + "=Cursor down  {ENTER}=Change/Edit  {ESC}=Back Up        ";

// A cell put back as it was saved; the colours in force stay.
void putBack(Screen& screen, int row, int column, const Cell& cell) {
    const int foreground = screen.foreground(), background = screen.background();
    screen.setColours((cell.attribute & 0x0F) + ((cell.attribute & 0x80) != 0 ? 16 : 0), (cell.attribute >> 4) & 7);
    screen.putCell(row, column, cell.code);
    screen.setColours(foreground, background);
}

// Row 25 while the selection waits for a key: its one key beyond those of
// row 24, in the same colours; what was there before comes back for the form
// and when F5 is left.
class HintRow {
public:
    static constexpr int row = 25;
    explicit HintRow(Screen& screen) : screen_(screen) {
        for (int column = 1; column <= Screen::columns; ++column) saved_.push_back(screen.cell(row, column));
    }
    void draw() {
        const std::string hint = "{F2}=History of the highlighted item";
        drawKeyLine(screen_, row, 1, fittedTo(blanks(centreColumn(hint) - 1) + hint, Screen::columns));
    }
    // Blank while another screen (the history) stands over the selection.
    void blank() {
        useColours(screen_, colours::page);
        for (int column = 1; column <= Screen::columns; ++column) screen_.putCell(row, column, ' ');
    }
    void restore() {
        for (int column = 1; column <= Screen::columns; ++column)
            putBack(screen_, row, column, saved_[static_cast<std::size_t>(column - 1)]);
    }

private:
    Screen& screen_;
    std::vector<Cell> saved_;
};

// The status screen's row on background b, with a line end.
void drawRow(ProgramContext& program, const ScheduleDates& dates, int number, int background) {
    drawScheduleRow(program.screen, program.state, number, background, dates.item(number));
    program.screen.endLine();
}

struct Selection {
    int item = 1;
    int previousItem = 1;
};

void move(Selection& selection, int scanCode) {
    if (scanCode == scan::down) selection.item = selection.item % itemCount + 1;
    if (scanCode == scan::up) selection.item = selection.item == 1 ? itemCount : selection.item - 1;
}

// Each text written with a line end; the colons stand in column 23 and the
// values begin in column 26. Texts from the files are cut at column 80.
void writeFormLine(Screen& screen, int row, int column, const std::string& text) {
    screen.moveCursor(row, column);
    writeGlyphs(screen, text);
    screen.endLine();
}

void drawForm(ProgramContext& program, const MaintenanceItem& item) {
    Screen& screen = program.screen;
    const CurrentCar& car = program.state.car;
    screen.setColours(std::nullopt, colours::updateFormBackground);
    screen.clearWindow();
    writeFormLine(screen, 6, 20, "Car:  " + car.make + " " + car.model + " " + car.year);
    writeFormLine(screen, 7, 16, "Part(s):  " + item.partName);
    writeFormLine(screen, 8, 12, "Last Update: " + printItem(std::int64_t{item.lastMileage}) + " miles");
    writeFormLine(screen, 9, 16, "Current: " + printItem(std::int64_t{car.currentMileage}));
    writeFormLine(screen, 10, 7, "Mileage Interval: " + printItem(std::int64_t{item.interval}) + "miles");
    writeFormLine(screen, 11, 13, "Renew Date:  " + dateText(program.console.today()));
    writeFormLine(screen, 12, 8, "Place of Update: ");
}

// The stored form as the history will hold it.
HistoryRecord serviceRecord(ProgramContext& program, int number) {
    const MaintenanceItem& item = program.state.item(number);
    HistoryRecord record = carHistoryRecord(program, historyEvent::service);
    record.item = std::to_string(number);
    record.partName = cp437ToUtf8(trimRight(item.partName));
    record.mileage = std::to_string(item.lastMileage);
    record.date = cp437ToUtf8(item.lastDate);
    record.place = cp437ToUtf8(item.place);
    record.cost = csvCost(item.cost);
    return record;
}

}  // namespace

void updateForm(ProgramContext& program, int number) {
    Screen& screen = program.screen;
    ProgramState& state = program.state;
    MaintenanceItem& item = state.item(number);
    drawForm(program, item);

    // Over the current mileage's digits, which an empty line stands for; a
    // wrong mileage is asked for again further down.
    screen.moveCursor(9, 26);
    const int shownDigits = static_cast<int>(printItem(std::int64_t{state.car.currentMileage}).size()) - 1;
    state.updateMileage = lineInputNumberOver(program.console, shownDigits);
    if (state.updateMileage == 0) state.updateMileage = state.car.currentMileage;
    // A quote left open keeps the blanks typed after the text; unseen here, they
    // would not survive the car file, so they go now.
    screen.moveCursor(11, 26);
    std::string date = trimRight(lineInputText(program.console, ""));
    if (date.empty()) date = dateText(program.console.today());
    screen.moveCursor(12, 26);
    std::string place = trimRight(lineInputText(program.console, ""));

    // Stored only once all three are entered: a form that a signal or Break cuts
    // short leaves the item as it was.
    storeService(program, number, state.updateMileage, std::move(date), std::move(place));
}

void storeService(ProgramContext& program, int number, std::int32_t mileage, std::string date, std::string place,
                  std::optional<Money> paid) {
    ProgramState& state = program.state;
    MaintenanceItem& item = state.item(number);
    state.updateMileage = mileage;
    item.lastDate = std::move(date);
    item.place = std::move(place);
    item.lastMileage = mileage;
    item.milesSinceService = milesSince(state.car.currentMileage, mileage);
    state.scheduleUnsaved = true;
    HistoryRecord record = serviceRecord(program, number);
    if (paid) {
        record.cost = csvCost(*paid);
        record.paid = true;
    }
    // It reaches the history once the car file holding it is saved.
    state.history.storeService(std::move(record));
}

void updateSelection(ProgramContext& program) {
    Selection selection;
    HintRow hint(program.screen);
    // Read again only where the status screen is drawn again.
    ScheduleDates dates = loadScheduleDates(program);
    for (;;) {
        drawKeyLine(program.screen, 24, 1, selectionKeys);
        hint.draw();
        drawRow(program, dates, selection.previousItem, normalBackground);
        drawRow(program, dates, selection.item, highlightBackground);
        const std::string key = program.console.waitKey();
        selection.previousItem = selection.item;
        if (keys::isExtended(key)) move(selection, keys::scanCodeOf(key));
        if (key == keys::escape) {
            hint.restore();
            drawRow(program, dates, selection.item, normalBackground);
            return;
        }
        if (keys::isExtended(key) && keys::scanCodeOf(key) == scan::f2) {
            // Column 80 of the key line keeps what the main menu left there.
            const Cell keyLineEnd = program.screen.cell(24, Screen::columns);
            hint.blank();
            showItemHistory(program, selection.item, historyCarFile(program.state.car));
            showStatusScreen(program, dates);
            putBack(program.screen, 24, Screen::columns, keyLineEnd);
        }
        if (key == keys::enter) {
            // F2 does nothing on the form: its hint goes while the form is up.
            hint.restore();
            updateForm(program, selection.item);
            dates = loadScheduleDates(program);
            showStatusScreen(program, dates);
        }
    }
}

}  // namespace kelvoran
