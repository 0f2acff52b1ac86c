#include "directory/directory_screen.hpp"

#include <algorithm>
#include <string>

#include "console/keys.hpp"
#include "errors/errors.hpp"
#include "text/text_ops.hpp"
#include "core/screen_text.hpp"
#include "core/colour_roles.hpp"
#include "core/status_screen.hpp"
#include "core/error_route.hpp"
#include "directory/add_car.hpp"
#include "directory/delete_car.hpp"
#include "directory/car_file.hpp"
#include "directory/directory_file.hpp"
#include "directory/mileage_entry.hpp"

namespace kelvoran {

namespace {

constexpr int firstListRow = 7;

const std::string cursorKeyLine = blanks(13) + character(24) + "=Cursor Up  " + character(25) +
                                  "=Cursor down  {ENTER}=Accept  {ESC}=Quit" + blanks(13);
const std::string editKeyLine = blanks(17) + "{INS}=Create New Car  {DEL}=Delete Existing Car" + blanks(16);

std::string padded(const std::string& text, int width) {
    const std::string cut = leftPart(text, 10);
    return cut + blanks(width - static_cast<int>(cut.size()));
}

std::string listLineOf(const DirectoryEntry& entry) {
    return padded(entry.make, 15) + padded(entry.model, 15) + entry.year;
}

// Centred on its row. The year is not cut, and a typed year can make the line
// wider than the screen: it is shown from column 1 up to column 80, so that
// neither a column left of the screen nor a wrap into the next row stops the list.
// As glyphs, so that a control code in a hand-made directory file cannot act.
void writeListLineAt(Screen& screen, int row, const std::string& line) {
    const std::string shown = line.substr(0, Screen::columns);
    const int column = std::max<int>(1, centreColumn(shown));
    writeCell(screen, row, column, shown, Screen::columns + 1 - column);
}

// The whole screen, as after Insert or Delete.
void drawScreen(ProgramContext& program) {
    Screen& screen = program.screen;
    CarDirectory& directory = program.state.directory;
    useColours(screen, colours::directoryPage);
    screen.clearWindow();
    drawDirectoryKeys(program);
    useColours(screen, colours::directoryPage);
    writeCentred(screen, 2, "Directory of Vehicles");
    writeAt(screen, 5, 23, "Make");
    writeAt(screen, 5, 38, "Model");
    writeAt(screen, 5, 53, "Year");
    writeAt(screen, 6, 23, "----");
    writeAt(screen, 6, 38, "-----");
    writeAt(screen, 6, 53, "----");
    for (int i = 1; i <= directory.count; ++i) {
        std::string& line = directory.listLine.at(i - 1);
        line = listLineOf(program.state.entry(i));
        writeListLineAt(screen, firstListRow + i - 1, line);
    }
}

void writeListLine(ProgramContext& program, int entry, Colours look) {
    const std::string& line = program.state.directory.listLine.at(entry - 1);
    useColours(program.screen, look);
    writeListLineAt(program.screen, entry + firstListRow - 1, line);
}

// Enter: the chosen car is loaded, given its mileage and shown.
void chooseCar(ProgramContext& program, int entry) {
    ProgramState& state = program.state;
    const DirectoryEntry& chosen = state.entry(entry);
    state.car.make = chosen.make;
    state.car.model = chosen.model;
    state.car.year = chosen.year;
    loadCarFile(program);
    enterCurrentMileage(program);
    showStatusScreen(program);
}

// One visit of the screen: what is drawn and highlighted.
struct Visit {
    bool listDrawn = false;
    int highlighted = 1;
    int previous = 1;  // the entry to draw back in the normal colours
};

// The cursor keys move the highlight round the list; Insert and Delete change
// the directory, after which the whole screen is drawn again.
void actOnExtendedKey(ProgramContext& program, Visit& visit, int scanCode) {
    const int count = program.state.directory.count;
    visit.previous = visit.highlighted;
    if (scanCode == scan::down && count > 0) {
        visit.highlighted = visit.highlighted % count + 1;
    } else if (scanCode == scan::up && count > 0) {
        visit.highlighted = visit.highlighted == 1 ? count : visit.highlighted - 1;
    } else if (scanCode == scan::insert) {
        visit.listDrawn = false;
        addCar(program);
        loadDirectory(program);
    } else if (scanCode == scan::del) {
        visit.listDrawn = false;
        deleteCar(program, visit.highlighted);
    }
}

}  // namespace

void drawDirectoryKeys(ProgramContext& program) {
    Screen& screen = program.screen;
    screen.moveCursor(25, 1);
    useColours(screen, colours::keyLine);
    // The second line does not fit on row 25: the line end before it scrolls
    // the text window, which puts it on row 24 or, with a window reaching row
    // 25, moves the first line up to row 24.
    screen.writeText(cursorKeyLine);
    screen.writeText(editKeyLine);
}

void directoryScreen(ProgramContext& program) {
    const std::int16_t& count = program.state.directory.count;
    Visit visit;
    for (;;) {
        if (!visit.listDrawn) {
            drawScreen(program);
            visit = Visit{true, 1, 1};
        }
        if (count > 0) {
            writeListLine(program, visit.previous, colours::directoryPage);
            writeListLine(program, visit.highlighted, colours::selectedCar);
        }
        const std::string key = program.console.waitKey();
        try {
            if (keys::isExtended(key)) actOnExtendedKey(program, visit, keys::scanCodeOf(key));
            if (key == keys::escape) throw ProgramEnd::quit();
            if (key == keys::enter) {
                if (count > 0) {
                    chooseCar(program, visit.highlighted);
                    return;
                }
                // An empty list has nothing to choose: the user may add a car.
                visit.listDrawn = false;
                addCar(program);
                loadDirectory(program);
            }
        } catch (const BackToDirectory&) {
            // The add-car form for a missing file was left without a car.
            visit.listDrawn = false;
        }
    }
}

}  // namespace kelvoran
