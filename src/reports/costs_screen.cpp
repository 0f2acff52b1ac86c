/*
 * Draws a car's service costs as a bar chart over the status screen and switches between bars per
 * item and bars per year. costsScreen reads the figures once into a Shown, then loops: draw the
 * chart and key line, wait for a key, change the view or leave. Both views are reduced to a list
 * of ChartLine, so one routine scales and draws them. A HistoryError or IntervalsError while
 * loading does not end the screen. BottomRow saves row 25 when constructed, so it must be made
 * before that row is blanked.
 */
#include "reports/costs_screen.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console/keys.hpp"
#include "core/car_identity.hpp"
#include "core/colour_roles.hpp"
#include "core/cost_summary.hpp"
#include "core/screen_text.hpp"
#include "core/status_screen.hpp"
#include "files/intervals_file.hpp"
#include "files/units_file.hpp"
#include "reports/money_text.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

// Rows 6 to 22. drawChart takes one line per row by index, so each view must supply at least 17
// lines.
constexpr int firstRow = 6, rowsShown = 17;
constexpr int bandFirst = 3, bandLast = 79;
// The fields must not overlap: number in columns 3 to 4, name 6 to 27, money 29 to 38, bar 40 to
// 79.
constexpr int numberColumn = 3, nameColumn = 6, nameRoom = 22;
constexpr int moneyColumn = 29, moneyRoom = 10;
constexpr int barColumn = 40, barRoom = 40;
// The window of "ahead", in the car's unit, as `kelvoran costs` has it by default.
constexpr std::int64_t aheadWithin = 3000;
constexpr std::uint8_t paidGlyph = 219, configuredGlyph = 177;  // full block, medium shade

enum class View { byItem, byYear };

// What the screen shows, read once when it is entered.
struct Shown {
    DistanceUnit unit = DistanceUnit::miles;
    CarCosts costs;
    std::optional<Ahead> ahead;     // none where INTERVALS.CSV cannot be read
    std::optional<std::string> trouble;  // the history could not be read
    int thisYear = 0;
};

Shown shownCosts(ProgramContext& program) {
    Shown shown;
    shown.unit = shownUnit(program.files, historyCarFile(program.state.car));
    shown.thisYear = program.console.today().year;
    try {
        // Loaded before the look ahead, so an error from loadAhead leaves these totals in place.
        // If this load itself fails, costs stays as constructed and ahead stays empty.
        shown.costs = loadCarCosts(program);
        shown.ahead = loadAhead(program, aheadWithin, std::nullopt);
    } catch (const HistoryError& error) {
        shown.trouble = error.what();
    } catch (const IntervalsError&) {
        // The totals stand without what is due ahead.
    }
    return shown;
}

// Row 25 is blank while the screen is up, and comes back as it was.
class BottomRow {
public:
    static constexpr int row = 25;
    explicit BottomRow(Screen& screen) : screen_(screen) {
        for (int column = 1; column <= Screen::columns; ++column) saved_.push_back(screen.cell(row, column));
    }
    void blank() {
        useColours(screen_, colours::page);
        for (int column = 1; column <= Screen::columns; ++column) screen_.putCell(row, column, ' ');
    }
    void restore() {
        const int foreground = screen_.foreground(), background = screen_.background();
        for (int column = 1; column <= Screen::columns; ++column) {
            const Cell& cell = saved_[static_cast<std::size_t>(column - 1)];
            // The attribute byte holds the foreground in bits 0 to 3, the background in bits 4 to
            // 6 and blink in bit 7, which is passed on as 16 added to the foreground: 0x9E becomes
            // foreground 30 on background 1.
            screen_.setColours((cell.attribute & 0x0F) + ((cell.attribute & 0x80) != 0 ? 16 : 0), (cell.attribute >> 4) & 7);
            screen_.putCell(row, column, cell.code);
        }
        screen_.setColours(foreground, background);
    }

private:
    Screen& screen_;
    std::vector<Cell> saved_;
};

void drawTotals(Screen& screen, const CurrentCar& car, const Shown& shown, View view) {
    useColours(screen, colours::page);
    for (int row = 1; row <= 3; ++row) writeCell(screen, row, 1, blanks(Screen::columns), Screen::columns);
    writeCentred(screen, 1, view == View::byItem ? "Costs by Item" : "Costs by Year");
    writeCentred(screen, 2, cutTo("Car: " + car.make + ", " + car.model + ", " + car.year, Screen::columns));
    const CostAmount& total = shown.costs.total();
    std::string line = "Spent: " + moneyText(total.total()) + " (" + moneyText(total.configured) + " configured)";
    const std::optional<Money> per = shown.costs.perThousand();
    line += "  Per 1,000 " + std::string(distanceWord(shown.unit)) + ": " + (per ? moneyText(*per) : "-");
    if (shown.ahead) line += "  Ahead: " + moneyText(shown.ahead->configured);
    writeCentred(screen, 3, cutTo(line, Screen::columns));
}

void drawHeadings(Screen& screen, View view, Money largest) {
    const std::string legend = character(paidGlyph) + "=Paid  " + character(configuredGlyph) + "=Configured price";
    const std::string scale = "Full bar: " + moneyText(largest);
    const bool items = view == View::byItem;
    // Starting at column 34, the five letters of Spent and Total end at 38, above the end of the
    // right-aligned sums. c_str() points into legend and scale, named locals that outlast the
    // drawing call.
    const Heading upper[] = {{nameColumn, items ? "Maintenance" : "Service"}, {moneyColumn + 5, "Spent"},
                             {barColumn, legend.c_str()}};
    const Heading lower[] = {{nameColumn, items ? "Item/Parts" : "Year"}, {moneyColumn + 5, "Total"},
                             {barColumn, scale.c_str()}};
    drawHeadingBands(screen, bandFirst, bandLast, upper, lower);
}

// One line of the chart: its label and its sum.
struct ChartLine {
    std::string number, name;
    CostAmount amount;
};

std::vector<ChartLine> chartLines(const ProgramState& state, const Shown& shown, View view) {
    std::vector<ChartLine> lines;
    if (view == View::byItem) {
        for (int i = 1; i <= itemCount; ++i)
            lines.push_back({std::to_string(i), trimRight(state.item(i).partName), shown.costs.item(i)});
        return lines;
    }
    for (const CostGroup& year : shown.costs.years(shown.thisYear - rowsShown + 1, shown.thisYear))
        lines.push_back({"", std::to_string(year.key), year.amount});
    return lines;
}

void drawChart(ProgramContext& program, const Shown& shown, View view) {
    Screen& screen = program.screen;
    const std::vector<ChartLine> lines = chartLines(program.state, shown, view);
    // The scale is per view: item bars and year bars each have their own largest sum, which the
    // heading names.
    Money largest;
    for (const ChartLine& line : lines) largest = std::max(largest, line.amount.total());
    drawTotals(screen, program.state.car, shown, view);
    drawHeadings(screen, view, largest);
    useColours(screen, colours::page);
    for (int r = 0; r < rowsShown; ++r) {
        const int row = firstRow + r;
        const ChartLine& line = lines[static_cast<std::size_t>(r)];
        // Clears what the status screen or the other view left, since a shorter bar would not
        // cover a longer one.
        writeCell(screen, row, 1, blanks(Screen::columns), Screen::columns);
        writeCell(screen, row, numberColumn, blanks(2 - std::min<int>(2, static_cast<int>(line.number.size()))) + line.number, 2);
        writeCell(screen, row, nameColumn, line.name, nameRoom);
        const std::string money = moneyText(line.amount.total());
        // Padded on the left to end at column 38: $412.50 has 7 characters and gets 3 blanks. The
        // min keeps the count from going below zero when a sum is longer than 10.
        writeCell(screen, row, moneyColumn, blanks(moneyRoom - std::min<int>(moneyRoom, static_cast<int>(money.size()))) + money,
                  moneyRoom);
        // Paid cells come first: 12 paid and 5 configured fill columns 40 to 51 with full blocks
        // and 52 to 56 with shade.
        const BarCells cells = barOf(line.amount, largest, barRoom);
        for (int c = 0; c < cells.paid + cells.configured; ++c)
            screen.putCell(row, barColumn + c, c < cells.paid ? paidGlyph : configuredGlyph);
    }
    writeCell(screen, 23, 1, blanks(Screen::columns), Screen::columns);
    // The trouble goes first, because totals left empty by a failed load would otherwise read as a
    // history without costs.
    if (shown.trouble)
        writeCentred(screen, 23, cutTo(*shown.trouble, Screen::columns));
    else if (shown.costs.total() == CostAmount{})
        writeCentred(screen, 23, "No service of this car with a cost is in the history.");
}

// 79 characters from column 1, as the other screens' key lines.
void drawKeys(Screen& screen, View view) {
    // Codes 27 and 26 are the left and right arrows of code page 437. The line names the view a
    // press leads to, not the one shown.
    const std::string line = blanks(9) + character(27) + "/" + character(26) + "=" +
                             (view == View::byItem ? "By Year" : "By Item") + "  {ESC}=Back";
    drawKeyLine(screen, 24, 1, fittedTo(line, Screen::columns - 1));
    useColours(screen, colours::page);
}

}  // namespace

void costsScreen(ProgramContext& program) {
    Screen& screen = program.screen;
    BottomRow bottom(screen);
    // Read before row 25 is blanked, so an exception here leaves that row as it was.
    const Shown shown = shownCosts(program);
    View view = View::byItem;
    bottom.blank();
    for (;;) {
        drawChart(program, shown, view);
        drawKeys(screen, view);
        std::string key;
        do key = program.console.waitKey();
        while (key != keys::escape && !(keys::isExtended(key) && (keys::scanCodeOf(key) == scan::left ||
                                                                 keys::scanCodeOf(key) == scan::right)));
        if (key == keys::escape) break;
        view = view == View::byItem ? View::byYear : View::byItem;
    }
    // Redrawn before row 25 is restored, so the saved row stands whatever this call draws there.
    showStatusScreen(program);
    bottom.restore();  // the main menu draws its key line again
}

}  // namespace kelvoran
