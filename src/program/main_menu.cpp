// The main menu loop under the status screen.
#include <string_view>

#include "program/main_menu.hpp"

#include "console/keys.hpp"
#include "core/history_recording.hpp"
#include "core/status_screen.hpp"
#include "core/colour_roles.hpp"
#include "core/screen_text.hpp"
#include "core/help_screen.hpp"
#include "core/invalid_key_tones.hpp"
#include "errors/errors.hpp"
#include "directory/car_file.hpp"
#include "directory/directory_screen.hpp"
#include "editing/configuration_editor.hpp"
#include "editing/due_dates_screen.hpp"
#include "editing/maintenance_update.hpp"
#include "reports/costs_screen.hpp"
#include "reports/print_menu.hpp"

namespace kelvoran {

namespace {

constexpr std::string_view menuKeyLine =
    "{F1}=HELP  {F3}=CONFIGURE  {F5}=UPDATE  {F7}=DIRECTORY  {F9}=PRINT  {ESC}=QUIT ";
// The braces and the trailing space count towards the 79, so a new wording of another length stops
// the build.
static_assert(menuKeyLine.size() == 79);

void drawMenuKeyLine(Screen& screen) {
    // Column 1 is blanked in the colours the last screen left.
    screen.moveCursor(24, 1);
    screen.padToColumn(2);
    drawKeyLine(screen, 24, 2, menuKeyLine);
    // Leaves the page colours set for whatever is drawn next.
    useColours(screen, colours::page);
}

// Runs the screen of one function key to its end. Help and configuration are followed by a redraw
// of the status screen here; F4 and F6 work although the key line does not name them.
void dispatchExtended(ProgramContext& program, int scanCode) {
    switch (scanCode) {
    case scan::f1:
        showHelpScreen(program);
        showStatusScreen(program);
        break;
    case scan::f3:
        // Saves only when the editor returns true; the status screen is drawn again either way.
        if (configurationEditor(program)) saveRecordedWork(program);
        showStatusScreen(program);
        break;
    case scan::f4:
        dueDatesScreen(program);
        break;
    case scan::f5:
        updateSelection(program);
        saveRecordedWork(program);  // also when nothing was updated
        break;
    case scan::f6: costsScreen(program); break;
    case scan::f7:
        // The car file is saved before the directory screen opens, without the history step of
        // saveRecordedWork.
        saveCarFile(program);
        directoryScreen(program);
        break;
    case scan::f9:
        printMenu(program);
        break;
    default:  // other keys do nothing
        break;
    }
}

}  // namespace

// The order matters: if saveCarFile throws, the history step is not reached.
void saveRecordedWork(ProgramContext& program, HistoryNotice notice) {
    saveCarFile(program);
    // The services stored on F5 follow the car file that holds them into the history.
    if (recordSavedServices(program, notice) == HistoryOutcome::toldNow) showStatusScreen(program);
}

// The key line is drawn anew on each pass, as the screen just left may have covered it. Escape
// leaves by an exception, which keeps the promise of [[noreturn]]; a plain key sounds the tones,
// while an extended key without a case stays silent.
void mainMenuLoop(ProgramContext& program) {
    for (;;) {
        drawMenuKeyLine(program.screen);
        const std::string key = program.console.waitKey();
        if (key == keys::escape) throw ProgramEnd::quit();
        if (keys::isExtended(key))
            dispatchExtended(program, keys::scanCodeOf(key));
        else
            invalidKeyTones(program);
    }
}

}  // namespace kelvoran
