// The three reports byte for byte, in the report file and on the printer.
#include "reports/reports.hpp"

#include <climits>

#include "reports/report_frame.hpp"
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::costOf;
using testing::line;
using testing::linesOf;

// Eighty characters, the full width of a report line. The printer test searches for this exact
// length, so the shorter "======" above a total never matches it.
const std::string rule(80, '=');
// Any destination other than the printer's is also the name of the file that reportOn reads back,
// and reportOn removes that file before each report, so nothing from an earlier one is left in the
// comparison.
const std::string reportFile = "FORDTAUR.RPT";

// Each test overwrites only the items it is about. The others keep the fixture's values: interval
// 100000, last update 35000, no cost. With the car at 40000 they are due at 135000, 95000 miles
// ahead, so they fill rows in the configuration and extended reports, add nothing to a total and
// stay out of the overdue report.
class Reports : public testing::ReportFixture {
protected:
    std::vector<std::string> fileLines(void (*report)(ProgramContext&)) { return linesOf(reportOn(report, reportFile)); }
    // The lines from the first item row on (the title block, headings and rule take eight).
    std::vector<std::string> itemLines(void (*report)(ProgramContext&)) {
        // Meant for the report file only. On the printer the headings rule can share its line with
        // the first row, and then an offset of eight would skip that row. The report must have at
        // least eight lines, as the offset is not checked.
        const auto lines = fileLines(report);
        return {lines.begin() + 8, lines.end()};
    }
};

// Taking at most the lines there are makes a report that is too short fail as a plain mismatch
// instead of reading past its end.
std::vector<std::string> first(const std::vector<std::string>& lines, std::size_t n) {
    return {lines.begin(), lines.begin() + std::min(n, lines.size())};
}

const std::vector<std::string> footer = {rule, "End of Report", "\f"};

// Counts back from the end, so a test can check the total and footer without knowing how many
// lines the rows before them took.
std::vector<std::string> last(const std::vector<std::string>& lines, std::size_t n) {
    return {lines.end() - std::min(n, lines.size()), lines.end()};
}

// Only three items carry a cost or differ from the fixture: 12.50 + 0.00 + 46.25 gives the total
// of 58.75, and the other fourteen add zero.
TEST_F(Reports, ConfigurationReportFile) {
    item(1) = {"Air Filter", 30000, "", 20000, "", costOf("12.5")};
    item(2) = {"PCV Filter", 50000, "", 20000, "", Money()};
    item(3).cost = costOf("46.25");
    const auto lines = fileLines(configurationReport);
    EXPECT_EQ(first(lines, 12), (std::vector<std::string>{
                                    "",
                                    std::string(28, ' ') + "Car: FORD, TAURUS, 1990",
                                    std::string(7, ' ') + "Current Mileage: 40000  Last Mileage: 35000  Miles Traveled: 5000",
                                    std::string(23, ' ') + "Configuration Report: 12-21-2026",
                                    "",
                                    "Maintenance            Mileage        Item",
                                    "Item/Parts             Interval       Cost",
                                    rule,
                                    "Air Filter             30000          $12.50",
                                    "",
                                    "PCV Filter             50000          $0.00",
                                    "",
                                }));
    // Each item takes a row and a blank line, so the third row stands at index 8 + 2 * 2 = 12.
    // Only its cost was set; name and interval are the fixture's.
    EXPECT_EQ(lines[12], "Item 3                 100000         $46.25");
    EXPECT_EQ(last(lines, 6), (std::vector<std::string>{std::string(38, ' ') + "======",
                                                        "Total                                 $58.75", "", rule,
                                                        "End of Report", "\f"}));
    // Eight lines of heading, seventeen items of two lines each, three for the total (underline,
    // sum, blank) and three for the footer: 48. It holds only while no row is pushed onto a second
    // line.
    EXPECT_EQ(lines.size(), 8 + 17 * 2 + 3 + 3u);
    // The lines compared above have lost their line ends, so the bytes are checked here once,
    // including the line end after the form feed.
    EXPECT_TRUE(testing::readFile(reportFile).ends_with("End of Report\r\n\f\r\n"));
}

// A number takes a sign position first: a blank for 3000, the minus for -500, both in column 23. A
// name of 23 characters already fills that column, so the number moves to the next line and the
// item takes three lines instead of two.
TEST_F(Reports, ConfigurationRowsThatPushOrAdd) {
    item(1) = {"Engine Oil/Filter      ", 3000, "", 0, "", costOf("0.5")};  // 23 characters, as the editor keeps them
    // Costs keep the decimals they need beyond two, so 12.345 is not rounded in its row or in the
    // sum: 0.5 + 12.345 + 100 = 112.845.
    item(2) = {"Brakes", -500, "", 0, "", costOf("12.345")};
    item(3).cost = costOf("100");
    const auto lines = itemLines(configurationReport);
    EXPECT_EQ(first(lines, 6), (std::vector<std::string>{
                                   "Engine Oil/Filter      ",
                                   line({{23, " 3000"}, {39, "$.50"}}),
                                   "",
                                   line({{1, "Brakes"}, {23, "-500"}, {39, "$12.345"}}),
                                   "",
                                   line({{1, "Item 3"}, {23, " 100000"}, {39, "$100.00"}}),
                               }));
    // The last six lines are the underline, the total, a blank and the three of the footer, so
    // index 1 is the total however many rows were pushed.
    EXPECT_EQ(last(lines, 6)[1], line({{1, "Total"}, {39, "$112.845"}}));
}

// Next update is last update plus interval, and miles to go is that less the current 40000: 20000
// + 30000 = 50000 leaves 10000, while 20000 + 15000 = 35000 leaves -5000. The second place is cut
// after 16 characters, at column 79.
TEST_F(Reports, ExtendedReportFile) {
    item(1) = {"Air Filter", 30000, "03-14-1990", 20000, "Main St Garage", Money()};
    item(2) = {"Belt Tension", 15000, "12-01-1994", 20000, "Quick Lube Center of Town", Money()};
    const auto lines = fileLines(extendedReport);
    EXPECT_EQ(first(lines, 11), (std::vector<std::string>{
                                    "",
                                    std::string(28, ' ') + "Car: FORD, TAURUS, 1990",
                                    std::string(7, ' ') + "Current Mileage: 40000  Last Mileage: 35000  Miles Traveled: 5000",
                                    std::string(26, ' ') + "Extended Report: 12-21-2026",
                                    "",
                                    "Maintenance            Last     Next      Miles    Last Date   Place",
                                    "Item/Parts             Update   Update    to go    Updated     Updated",
                                    rule,
                                    "Air Filter             20000    50000     10000    03-14-1990  Main St Garage",
                                    "",
                                    "Belt Tension           20000    35000    -5000     12-01-1994  Quick Lube Cente",
                                }));
    // Item 17 is untouched, so it shows the fixture's figures. Its empty date still takes ten
    // columns and two blanks follow, which makes the row 63 characters long. This report has no
    // total, so the footer comes right after the last item.
    EXPECT_EQ(last(lines, 5), (std::vector<std::string>{line({{1, "Item 17"}, {24, "35000"}, {33, "135000"}, {43, "95000"}, {52, ""}}) + std::string(12, ' '),
                                                        "", rule, "End of Report", "\f"}));
    EXPECT_EQ(lines.size(), 8 + 17 * 2 + 3u);
}

// Two fields can push here. The 23-character name sends the figures to a second line, and the
// 17-character date, starting at column 52, runs to column 68, past the place's column 64, so the
// place goes to a line of its own. The eight lines are two for the first item and three for each
// of the others.
TEST_F(Reports, ExtendedRowsThatPush) {
    item(1) = {"Spark Plugs", 15000, "03-14-1990", 25000, "", Money()};  // due right now, no place
    item(2) = {"Engine Oil/Filter      ", 3000, "03-14-1990", 20000, "Main St Garage", Money()};
    item(3) = {"Coolant", 3000, "the 14th of March", 20000, "Main St Garage", Money()};
    const auto lines = itemLines(extendedReport);
    EXPECT_EQ(first(lines, 8), (std::vector<std::string>{
                                   line({{1, "Spark Plugs"}, {24, "25000"}, {33, "40000"}, {43, "0"}, {52, "03-14-1990"}}) + "  ",
                                   "",
                                   "Engine Oil/Filter      ",
                                   line({{24, "20000"}, {33, "23000"}, {42, "-17000"}, {52, "03-14-1990"}, {64, "Main St Garage"}}),
                                   "",
                                   line({{1, "Coolant"}, {24, "20000"}, {33, "23000"}, {42, "-17000"}, {52, "the 14th of March"}}),
                                   std::string(63, ' ') + "Main St Garage",
                                   "",
                               }));
    EXPECT_EQ(lines[0].size(), 63u) << "an empty place leaves blanks up to column 63";
}

// The whole file is compared, which also proves that the sixteen items not yet due leave no row.
// Unlike the configuration report, no blank line stands between the total and the closing rule.
TEST_F(Reports, OverdueReportFile) {
    item(4) = {"Fuel Filter", 15000, "03-14-1990", 20000, "Main St Garage", costOf("12.5")};
    const auto lines = fileLines(overdueReport);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "",
                         std::string(28, ' ') + "Car: FORD, TAURUS, 1990",
                         std::string(7, ' ') + "Current Mileage: 40000  Last Mileage: 35000  Miles Traveled: 5000",
                         std::string(26, ' ') + "Overdue Report: 12-21-2026",
                         "",
                         "Maintenance            Last     Part      Miles    Last Date   Place",
                         "Item/Parts             Update   Cost      to go    Updated     Updated",
                         rule,
                         "Fuel Filter            20000   $12.50    -5000     03-14-1990  Main St Garage",
                         "",
                         std::string(31, ' ') + "======",
                         "Total                          $12.50",
                         rule,
                         "End of Report",
                         "\f",
                     }));
}

TEST_F(Reports, OverdueReportWithNothingOverdue) {
    item(1) = {"Due Now", 15000, "", 25000, "", costOf("7")};  // 0 to go is not yet overdue
    const auto lines = itemLines(overdueReport);
    EXPECT_EQ(lines, (std::vector<std::string>{"", "    All Maintenance up to date as of 12-21-2026.", "", rule,
                                               "End of Report", "\f"}));
}

// The first item is over by a single mile: 24999 + 15000 - 40000 = -1. The cost of the second has
// twelve characters from column 32, ending at 43, so it covers column 42 where the miles begin and
// pushes the rest of the row down. The total keeps all four decimals: 0.5 + 123456.7891 + 12.345 =
// 123469.6341.
TEST_F(Reports, OverdueRowsThatPushOrAdd) {
    item(2) = {"One Mile Over", 15000, "03-14-1990", 24999, "Main St Garage", costOf("0.5")};
    item(5) = {"Wipers", 15000, "03-14-1990", 20000, "Main St Garage", costOf("123456.7891")};
    item(9) = {"Engine Oil/Filter      ", 15000, "03-14-1990", 20000, "Main St Garage", costOf("12.345")};
    const auto lines = itemLines(overdueReport);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "One Mile Over          24999   $.50      -1        03-14-1990  Main St Garage",
                         "",
                         "Wipers                 20000   $123456.7891",
                         line({{42, "-5000"}, {52, "03-14-1990"}, {64, "Main St Garage"}}),
                         "",
                         "Engine Oil/Filter      ",
                         line({{23, " 20000"}, {32, "$12.345"}, {42, "-5000"}, {52, "03-14-1990"}, {64, "Main St Garage"}}),
                         "",
                         std::string(31, ' ') + "======",
                         "Total                          $123469.6341",
                         rule,
                         "End of Report",
                         "\f",
                     }));
}

// An overdue item without cost must still give a row and a total. The message that all is up to
// date depends on no item being overdue, not on the sum being zero.
TEST_F(Reports, ZeroCostsStillMakeATotal) {
    item(3) = {"Fuel Filter", 15000, "", 20000, "", Money()};
    const auto lines = itemLines(overdueReport);
    EXPECT_EQ(lines[0], line({{1, "Fuel Filter"}, {24, "20000"}, {32, "$0.00"}, {42, "-5000"}, {52, ""}}) + std::string(12, ' '));
    EXPECT_EQ(lines[3], "Total                          $0.00");
}

// On the printer a rule without line end runs straight into the next text, and
// the printer's own margin puts that text whole on the next line of paper; the
// rule with line end and every other byte are as in the report file.
TEST_F(Reports, PrinterGetsTheRulesWithoutLineEnd) {
    // The second item is due at 35000 and so overdue, which gives the overdue report a row and a
    // total to compare as well.
    item(1) = {"Air Filter", 30000, "03-14-1990", 20000, "Main St Garage", costOf("12.5")};
    item(2) = {"Fuel Filter", 15000, "03-14-1990", 20000, "Main St Garage", costOf("12.5")};
    const std::string ruleLine = rule + "\r\n";
    for (const auto report : {configurationReport, extendedReport, overdueReport}) {
        const std::string file = reportOn(report, reportFile);
        const std::string printed = reportOn(report, std::string(printerDestination));
        std::string expected = file;
        // The headings rule of the extended report ends its line everywhere.
        const std::size_t kept = report == extendedReport ? expected.find(ruleLine) + ruleLine.size() : 0;
        // Drops the two bytes of line end after each rule from the starting point on, then steps
        // over the rule itself. For the extended report the search starts behind the headings
        // rule, so only the closing rule loses its line end.
        for (std::size_t at = kept; (at = expected.find(ruleLine, at)) != std::string::npos; at += rule.size())
            expected.erase(at + rule.size(), 2);
        EXPECT_EQ(printed, expected);
    }
    const auto printed = linesOf(reportOn(configurationReport, std::string(printerDestination)));
    // Index 7 is the headings rule, now joined by the first row that the report file has at index
    // 8.
    EXPECT_EQ(printed[7], rule + "Air Filter             30000          $12.50");
    EXPECT_EQ(last(printed, 2), (std::vector<std::string>{rule + "End of Report", "\f"}));
}

// The bytes reportOn returns do not matter here; the check is that the report left no file in the
// test's directory.
TEST_F(Reports, NothingArrivesFromTheNullDevice) {
    reportOn(configurationReport, std::string(nullDestination));
    EXPECT_EQ(testing::files(), std::vector<std::string>{});
}

// The results need more than 32 bits: INT_MAX - INT_MIN = 4294967295 miles traveled, and the next
// updates are 2 * INT_MAX = 4294967294 and 2 * INT_MIN = -4294967296. The second item's miles to
// go are -4294967296 - 2147483647 = -6442450943.
TEST_F(Reports, MileagesBeyondThirtyTwoBitsAreWrittenWhole) {
    state.car.currentMileage = INT_MAX;
    state.car.lastKnownMileage = INT_MIN;
    item(1) = {"Far", INT_MAX, "", INT_MAX, "", Money()};
    item(2) = {"Back", INT_MIN, "", INT_MIN, "", Money()};
    const std::string bytes = reportOn(extendedReport, reportFile);
    // The blank or line end around each number is part of the search, so that a longer run of
    // digits does not pass for it.
    for (const char* whole : {"Miles Traveled: 4294967295\r\n", " 4294967294 ", "-4294967296 ", "-6442450943 "})
        EXPECT_NE(bytes.find(whole), std::string::npos) << whole;
}

}  // namespace
}  // namespace kelvoran
