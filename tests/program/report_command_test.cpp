// kelvoran report: exactly what the Disk destination writes, at the latest
// odometer reading by default; a missing or damaged file named.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/system_clock.hpp"
#include "program/command_line.hpp"
#include "support/cars_with_history.hpp"
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::readFile;
using testing::writeFile;

// The command-line report holds exactly what the Disk destination writes for
// the same car, mileage and date, and changes no file.
class CommandLineReport : public testing::ProgramFixture {
protected:
    // The report file that F9, the kind's key and D write at this mileage.
    std::string diskReport(const std::string& kindKey, const std::string& car, const std::string& mileage) {
        backend.date = systemToday();
        backend.press(" ");
        for (int i = 1; i < std::stoi(car); ++i) backend.press(keys::down);
        backend.press(keys::enter);
        backend.type(mileage);
        pressAll({keys::enter, keys::f9, kindKey, "D", "k"});
        EXPECT_EQ(run(), -1);
        const std::string name = car == "1" ? "FORDTAUR.RPT" : "SAAB900_.RPT";
        const std::string bytes = readFile(name);
        std::filesystem::remove(name);
        // The reading typed here would be the command's default mileage.
        std::filesystem::remove("HISTORY.CSV");
        return bytes;
    }
};

TEST_F(CommandLineReport, IsTheReportFileOnStandardOutput) {
    haveCars({{"FORD", "TAURUS", "1990"}, {"SAAB", "900", "1979"}}, 900);
    struct Case {
        const char* kind;
        std::string key;
        const char *car, *mileage;
    } cases[] = {{"all", keys::f9, "1", "8400"}, {"overdue", keys::f7, "2", "1000"},
                 {"configuration", keys::f5, "1", ""}, {"extended", keys::f3, "2", "50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string disk = diskReport(c.key, c.car, c.mileage);
        ASSERT_GT(disk.size(), 500u);
        const auto before = files();
        std::vector<std::string> arguments = {"report", c.kind, "--car", c.car};
        if (*c.mileage != '\0') arguments.insert(arguments.end(), {"--mileage", c.mileage});
        ::testing::internal::CaptureStdout();
        const std::optional<int> status = runCommandLine(arguments).exitStatus;
        std::fflush(stdout);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), disk);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(files(), before);
    }
}

TEST_F(CommandLineReport, NamesAMissingOrDamagedFile) {
    haveCars({{"FORD", "TAURUS", "1990"}});
    writeFile("FORDTAUR.90", testing::carFileBytes(900).substr(0, 50));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runCommandLine({"report", "overdue"}).exitStatus, 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kelvoran: FORDTAUR.90: damaged: Input past end of file\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runCommandLine({"report", "weekly"}).exitStatus, 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kelvoran: unknown report kind 'weekly' (extended, configuration, overdue or all)\n"
              "Try 'kelvoran --help' for more information.\n");
}

// Two costs that each fit but whose total lies beyond the money range: the car
// file is named, not the standard output the total was going to.
TEST_F(CommandLineReport, ATotalBeyondTheMoneyRangeNamesTheCarFile) {
    haveCars({{"FORD", "TAURUS", "1990"}});
    std::vector<std::string> lines = testing::linesOf(testing::carFileBytes(900));
    lines[5] = lines[11] = " 900000000000000 ";
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    writeFile("FORDTAUR.90", bytes);
    for (const char* kind : {"configuration", "all"}) {
        SCOPED_TRACE(kind);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runCommandLine({"report", kind}).exitStatus, 1);
        std::fflush(stdout);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kelvoran: FORDTAUR.90: damaged: Overflow\n");
    }
}


class ReportWithHistory : public testing::CarsWithHistory {};

TEST_F(ReportWithHistory, IsAtTheLatestReadingAboveTheLastKnownMileage) {
    EXPECT_EQ(run({"report", "extended", "--car", "1"}).out, run({"report", "extended", "--car", "1", "--mileage", "9000"}).out);
    EXPECT_NE(run({"report", "extended", "--car", "1"}).out, run({"report", "extended", "--car", "1", "--mileage", "0"}).out);
    EXPECT_EQ(run({"report", "extended", "--car", "1", "--mileage", "5000"}).out.find("9000"), std::string::npos);
    // A reading below the last known mileage (1500) is stale.
    writeFile("HISTORY.CSV", testing::historyHeaderLine + "2026-01-04T10:00:00,SAAB900_.79,SAAB,900_,1979,odometer,,,1000,01-04-2026,,\r\n");
    EXPECT_EQ(run({"report", "all", "--car", "2"}).out, run({"report", "all", "--car", "2", "--mileage", "0"}).out);
}

}  // namespace
}  // namespace kelvoran
