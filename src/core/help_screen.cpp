// The help screen of the main menu.
#include <string>

#include "core/screens.hpp"

namespace kelvoran {

namespace {

struct HelpLine {
    int row;
    const char* text;
};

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

void showHelpScreen(Program& program) {
    Screen& screen = program.screen;
    screen.setColours(15, 7);
    screen.clearWindow();
    const std::string title = "Main Menu Help";
    screen.moveCursor(2, centreColumn(title));
    screen.writeText(title);
    for (const HelpLine& line : helpLines) {
        screen.moveCursor(line.row, 10);
        screen.writeText(line.text);
    }
    screen.moveCursor(21, 25);
    screen.writeText("[Extended, Configuration, OverDue]");
    const std::string prompt = "Press any key to continue...";
    screen.moveCursor(23, centreColumn(prompt));
    screen.writeText(prompt);
    program.console.waitKey();
}

}  // namespace kelvoran
