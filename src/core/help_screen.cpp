// The help screen of the main menu.
#include "core/help_screen.hpp"
#include "core/colour_roles.hpp"
#include "core/screen_text.hpp"

namespace kelvoran {

namespace {

struct HelpLine {
    int row;
    const char* text;
};

// The texts start at column 10, so their leading blanks set the indent. The longest have 71
// characters and end at column 80. Rows left out, such as 5, 8 and 12, get no text.
constexpr HelpLine helpLines[] = {
    {4, "{F1} = HELP Key - Hopefully it works!"},
    {6, "{F3} = CONFIGURE - In order to make this program GLORKIER, there are 3"},
    {7, "                different fields that can be edited to fit your needs."},
    {9, "       Mileage Interval - Sets the number of miles between maintenance."},
    {10, "       Part/Element - Sets the name of the item you wish to be tracked."},
    {11, "       Part Cost - Sets the price of the item."},
    {13, "{F5} = UPDATE - When the maintenance item has been completed/corrected,"},
    {14, "                this function will update the database with the new"},
    {15, "                mileage, date, and place of update data."},
    {17, "{F7} = DIRECTORY - Loads a car into memory.  Allows user to add/delete"},
    {18, "                   a car.  Accepts new CURRENT MILEAGE data."},
    {20, "{F9} = PRINT - Print out any or all 3 reports."},
};

}  // namespace

// Draws the page on a cleared window and returns after one key, whichever it is. Nothing here puts
// back the screen that stood before.
void showHelpScreen(ProgramContext& program) {
    Screen& screen = program.screen;
    useColours(screen, colours::helpPage);
    screen.clearWindow();
    writeCentred(screen, 2, "Main Menu Help");
    for (const HelpLine& line : helpLines) writeAt(screen, line.row, 10, line.text);
    // Column 25 lines this up under "Print out" in the row above, where "{F9} = PRINT - " takes 15
    // characters from column 10.
    writeAt(screen, 21, 25, "[Extended, Configuration, OverDue]");
    writeCentred(screen, 23, "Press any key to continue...");
    program.console.waitKey();
}

}  // namespace kelvoran
