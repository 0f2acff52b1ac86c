// The program with arguments: help, version, and the schedules as CSV, with a
// clear message and status for a missing or damaged file, no file changed.
#include <gtest/gtest.h>

#include <csignal>

#include <string>
#include <vector>

#include "program/command_line.hpp"
#include "support/data_directory.hpp"
#include "support/data_files.hpp"

namespace kelvoran {
namespace {

using testing::readFile;
using testing::writeFile;

struct Outcome {
    int status;
    std::string out, err;
};

Outcome run(const std::vector<std::string>& arguments) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const std::optional<int> status = runCommandLine(arguments);
    std::fflush(stdout);
    Outcome outcome{status.value_or(-1), ::testing::internal::GetCapturedStdout(),
                    ::testing::internal::GetCapturedStderr()};
    return outcome;
}

class CommandLine : public ::testing::Test {
protected:
    CommandLine() {
        writeFile("KELVORAN.CFG", testing::directoryBytes({{"FORD", "TAURUS", "1990"}, {"SAAB", "900_", "1979"}}));
        std::string ford = testing::carFileBytes(900);
        // The first item: a part name with a comma, a service with a place in quotes, a cost.
        ford.replace(0, ford.find("\r\n 0 \r\n") + 7,
                     "\"Filter, air\"\r\n 30000 \r\n03-05-1990\r\n 1200 \r\nJoe's \"Main\" St\r\n 12.5 \r\n");
        writeFile("FORDTAUR.90", ford);
        writeFile("SAAB900_.79", testing::carFileBytes(1500));
    }
    std::vector<std::string> files() const {
        std::vector<std::string> contents;
        for (const std::string& name : testing::files()) contents.push_back(name + ":" + readFile(name));
        return contents;
    }
    testing::DataDirectory directory;
};

TEST_F(CommandLine, HelpVersionAndUsage) {
    EXPECT_EQ(runCommandLine({}), std::nullopt);
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: kelvoran"), std::string::npos);
    EXPECT_EQ(help.err, "");
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("kelvoran ", 0), 0u);
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--bogus"}, {"export", "--car"}, {"export", "--car", "x"}, {"export", "--cat", "1"}}) {
        const Outcome outcome = run(wrong);
        EXPECT_EQ(outcome.status, 2) << wrong.back();
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find("Usage: kelvoran"), std::string::npos);
    }
}

TEST_F(CommandLine, ExportWritesEveryCarAsCsvAndChangesNothing) {
    const auto before = files();
    const Outcome all = run({"export"});
    EXPECT_EQ(all.status, 0);
    const std::vector<std::string> lines = testing::linesOf(all.out);
    ASSERT_EQ(lines.size(), 1u + 2 * 17);
    EXPECT_EQ(lines[0], "Make,Model,Year,Item,Part name,Interval,Last mileage,Next service mileage,Last date,Place,Cost");
    EXPECT_EQ(lines[1], "FORD,TAURUS,1990,1,\"Filter, air\",30000,1200,31200,03-05-1990,\"Joe's \"\"Main\"\" St\",12.5000");
    EXPECT_EQ(lines[2], "FORD,TAURUS,1990,2,PCV Filter,50000,900,50900,,,0.0000");
    EXPECT_EQ(lines[18], "SAAB,900_,1979,1,Air Filter,30000,1500,31500,,,0.0000");
    EXPECT_EQ(all.out.substr(all.out.size() - 2), "\r\n");

    const Outcome second = run({"export", "--car", "2"});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(testing::linesOf(second.out).size(), 18u);
    EXPECT_EQ(testing::linesOf(second.out)[1], lines[18]);
    EXPECT_EQ(files(), before);
}

TEST_F(CommandLine, MissingOrDamagedFilesAreNamed) {
    const Outcome noCar = run({"export", "--car", "3"});
    EXPECT_EQ(noCar.status, 1);
    EXPECT_EQ(noCar.err, "kelvoran: there is no car 3 in the directory (it lists 2)\n");

    writeFile("SAAB900_.79", testing::carFileBytes(1500).substr(0, 100));
    const auto before = files();
    const Outcome damaged = run({"export"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err, "kelvoran: SAAB900_.79: damaged: Input past end of file\n");
    EXPECT_EQ(files(), before);

    std::filesystem::remove("FORDTAUR.90");
    EXPECT_EQ(run({"export", "--car", "1"}).err, "kelvoran: FORDTAUR.90: not found\n");
    std::filesystem::remove("KELVORAN.CFG");
    const Outcome noDirectory = run({"export"});
    EXPECT_EQ(noDirectory.status, 1);
    EXPECT_EQ(noDirectory.err, "kelvoran: KELVORAN.CFG: not found\n");
    EXPECT_EQ(noDirectory.out, "");
}

}  // namespace
}  // namespace kelvoran

#include "console/system_clock.hpp"
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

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
        const std::optional<int> status = runCommandLine(arguments);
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
    EXPECT_EQ(runCommandLine({"report", "overdue"}), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kelvoran: FORDTAUR.90: damaged: Input past end of file\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runCommandLine({"report", "weekly"}), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Usage"), std::string::npos);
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
        EXPECT_EQ(runCommandLine({"report", kind}), 1);
        std::fflush(stdout);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kelvoran: FORDTAUR.90: damaged: Overflow\n");
    }
}

}  // namespace
}  // namespace kelvoran

#include <fcntl.h>
#include <unistd.h>

namespace kelvoran {
namespace {

// Standard output on a given descriptor for the length of the command.
int statusWithOutputOn(int fd, const std::vector<std::string>& arguments) {
    std::fflush(stdout);
    const int saved = ::dup(1);
    ::dup2(fd, 1);
    const std::optional<int> status = runCommandLine(arguments);
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    return status.value_or(-1);
}

// A report into a pipe whose reader has gone ends quietly, as a program ended by
// the broken pipe does; a full disk is named as standard output's. The export too.
TEST_F(CommandLine, AReportIntoAClosedPipeOrAFullDisk) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(statusWithOutputOn(ends[1], {"report", "all"}), 128 + SIGPIPE);
    EXPECT_EQ(statusWithOutputOn(ends[1], {"export"}), 128 + SIGPIPE);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ::close(ends[1]);

    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(statusWithOutputOn(full, {"report", "all"}), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kelvoran: standard output: Disk full\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(statusWithOutputOn(full, {"export"}), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kelvoran: standard output: Disk full\n");
    ::close(full);
}

}  // namespace
}  // namespace kelvoran
