// Whole runs over the status screen, the update selection and the overdue
// report (to the screen and to the disk): where the car has a time interval an
// item due by date is marked and reported; where it has none, every frame and
// report byte is as without INTERVALS.CSV.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;

const std::string header = "Car file,Item,Part name,Months\r\n";
const std::string reportFile = "FORDTAUR.RPT";

struct Seen {
    std::vector<ScreenImage> frames;
    std::string report;
    std::string row(std::size_t frame, int r) const {
        std::string text;
        for (int c = 1; c <= Screen::columns; ++c) text += static_cast<char>(frames.at(frame).at(r, c).code);
        return text;
    }
};

// The Ford of 900 miles at 1500 (its coolant check overdue by 350), on
// 12-01-2026: its status screen, F5 moved down to item 14 and left, the
// overdue report on the disk and then on the screen.
class DateMarks : public ::testing::Test {
protected:
    Seen session(const std::optional<std::string>& intervals, const std::string& brakeFluidDate,
                 const std::string& mileage = "1500") {
        std::filesystem::remove("HISTORY.CSV");
        std::filesystem::remove(reportFile);
        testing::writeFile("KELVORAN.CFG", testing::directoryBytes({{"FORD", "TAURUS", "1990"}}));
        std::vector<std::string> lines = testing::linesOf(testing::carFileBytes(900));
        lines.at(6 * 13 + 2) = brakeFluidDate;
        std::string car;
        for (const std::string& line : lines) car += line + "\r\n";
        testing::writeFile("FORDTAUR.90", car);
        std::filesystem::remove("INTERVALS.CSV");
        if (intervals) testing::writeFile("INTERVALS.CSV", *intervals);

        MemoryBackend backend;
        backend.keysAfterRender = true;
        backend.recordFrames = true;
        backend.date = {2026, 12, 1};
        Console console{backend};
        testing::FakeHostFiles host{backend};
        ProgramContext program{console, host, PrinterSettings{testing::printerFile}};
        for (const std::string& key : {std::string(" "), keys::enter, mileage, keys::enter})
            backend.type(key);
        backend.press(keys::f5);
        for (int i = 1; i < 14; ++i) backend.press(keys::down);
        backend.press(keys::escape);
        for (const std::string& key : {keys::f9, keys::f7, std::string("d"), keys::f9, keys::f7, std::string("s"),
                                       std::string(" "), std::string(" ")})
            backend.press(key);
        try {
            runProgram(program);
        } catch (const KeysExhausted&) {
        }
        Seen seen;
        for (const MemoryBackend::Frame& frame : backend.frames) seen.frames.push_back(frame.image);
        seen.report = testing::readFile(reportFile);
        return seen;
    }
    testing::DataDirectory directory;
};

bool sameCells(const Seen& a, const Seen& b) {
    if (a.frames.size() != b.frames.size()) return false;
    for (std::size_t i = 0; i < a.frames.size(); ++i)
        if (a.frames[i].cells != b.frames[i].cells) return false;
    return true;
}

TEST_F(DateMarks, OtherCarsRowsChangeNoFrameAndNoReportByte) {
    const Seen without = session(std::nullopt, "05-31-2026");
    const Seen others = session(header + "FORDTAUR.91,14,Brake fluid,6\r\nSAAB900_.79,14,Brake fluid,6\r\n", "05-31-2026");
    ASSERT_GT(without.frames.size(), 20u);
    EXPECT_TRUE(sameCells(without, others));
    EXPECT_EQ(others.report, without.report);
    EXPECT_NE(without.report.find("Engine Coolant check"), std::string::npos);
}

// Its brake fluid changed on 05-31-2026 every 6 months: due 11-30-2026, and
// overdue on 12-01 with 7500 miles to go.
TEST_F(DateMarks, ItemDueByDateIsMarkedAndReported) {
    const Seen seen = session(header + "FORDTAUR.90,14,Brake fluid,6\r\n", "05-31-2026");
    // The status screen once the mileage is typed, then F5 on item 14.
    const auto status = std::find_if(seen.frames.begin(), seen.frames.end(), [](const ScreenImage& image) {
        return image.at(19, 1).code == '1' && image.at(24, 3).code == 'F';
    });
    ASSERT_NE(status, seen.frames.end());
    const std::size_t first = static_cast<std::size_t>(status - seen.frames.begin());
    EXPECT_EQ(seen.row(first, 19), rowWith({{1, "11-30-2026"}, {12, "Brake fluid"}, {35, "    900"}, {44, "   8400"},
                                            {53, "   6900"}, {63, "05-31-2026"}}));
    EXPECT_EQ(status->at(19, 1).attribute, 0x0C);
    EXPECT_EQ(status->at(19, 12).attribute, 0x0E);
    EXPECT_EQ(status->at(19, 58).attribute, 0x0F);
    EXPECT_EQ(status->at(18, 1).code, ' ');
    const auto highlighted = std::find_if(seen.frames.begin(), seen.frames.end(), [](const ScreenImage& image) {
        return image.at(19, 12).attribute == 0x9E;  // blinking yellow on the highlight's blue
    });
    ASSERT_NE(highlighted, seen.frames.end());
    EXPECT_EQ(highlighted->at(19, 1).attribute, 0x0C) << "the date stays on black";

    const std::vector<std::string> lines = testing::linesOf(seen.report);
    ASSERT_GE(lines.size(), 16u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.begin() + 16),
              (std::vector<std::string>{
                  "Engine Coolant check   900     $0.00     -350" + std::string(18, ' '),
                  "",
                  "Brake fluid            900     $0.00      6900     05-31-2026  ",
                  std::string(51, ' ') + "due by date 11-30-2026",
                  std::string(31, ' ') + "======",
                  "Total                          $0.00",
                  std::string(80, '='),
                  "End of Report",
              }));
}

// Due by date alone (at 1000 miles nothing is past its miles): never "All
// Maintenance up to date".
TEST_F(DateMarks, DueByDateAloneIsNotUpToDate) {
    EXPECT_NE(session(std::nullopt, "05-31-2026", "1000").report.find("All Maintenance up to date"), std::string::npos);
    const Seen seen = session(header + "FORDTAUR.90,14,Brake fluid,6\r\n", "05-31-2026", "1000");
    EXPECT_EQ(seen.report.find("All Maintenance up to date"), std::string::npos);
    EXPECT_NE(seen.report.find("Brake fluid            900     $0.00      7400     05-31-2026  \r\n" + std::string(51, ' ') +
                               "due by date 11-30-2026\r\n"),
              std::string::npos);
}

TEST_F(DateMarks, DamagedFileIsSaidInTheReport) {
    const Seen seen = session("Car file,Item\r\n", "05-31-2026");
    EXPECT_NE(seen.report.find("INTERVALS.CSV: damaged: its first line is not the header; the time intervals are not "
                               "counted.\r\n"),
              std::string::npos);
    EXPECT_EQ(testing::readFile("INTERVALS.CSV"), "Car file,Item\r\n");
}

}  // namespace
}  // namespace kelvoran
