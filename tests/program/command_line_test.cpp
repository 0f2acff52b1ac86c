// The program with arguments: help, version, and the schedules as CSV, with a
// clear message and status for a missing or damaged file, no file changed.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program/command_line.hpp"
#include "support/command_run.hpp"
#include "support/data_directory.hpp"
#include "support/data_files.hpp"

namespace kelvoran {
namespace {

using testing::readFile;
using testing::writeFile;

using testing::Outcome;

// Runs the command line inside the test process and compares exit status, standard output and
// standard error with exact texts. The fixture fills a data directory with two cars; the tests
// then damage, remove or move away from those files and run commands on what is left. A command
// may enter another data directory, and the current directory, the environment and descriptor 1
// belong to the whole process, so the tests set them again before the next run or put them back.
// Where a command must leave the data alone, files() is taken before and after and compared.
Outcome run(const std::vector<std::string>& arguments) { return testing::runCommand(arguments); }

class CommandLine : public ::testing::Test {
protected:
    // The member directory is constructed before this body runs, so the relative names written
    // here land in it. FORD is entry 1 and SAAB entry 2 of the directory, the numbers that --car
    // takes.
    CommandLine() {
        writeFile("KELVORAN.CFG", testing::directoryBytes({{"FORD", "TAURUS", "1990"}, {"SAAB", "900_", "1979"}}));
        // The replacement below swaps the first item's lines for new ones. It cuts from the start
        // of the file through the first line holding 0, which is that item's cost; the 7 is the
        // length of the searched text, two line ends of 2 characters and " 0 " of 3. The new lines
        // are part name, interval, date, mileage, place and cost, so the second item still starts
        // where a reader expects it.
        std::string ford = testing::carFileBytes(900);
        // The first item: a part name with a comma, a service with a place in quotes, a cost.
        ford.replace(0, ford.find("\r\n 0 \r\n") + 7,
                     "\"Filter, air\"\r\n 30000 \r\n03-05-1990\r\n 1200 \r\nJoe's \"Main\" St\r\n 12.5 \r\n");
        writeFile("FORDTAUR.90", ford);
        // The mileage differs from the 900 in the other car, so a row taken from the wrong file
        // shows in the numbers.
        writeFile("SAAB900_.79", testing::carFileBytes(1500));
    }
    // Gives one string per file, its name and its bytes, so comparing two results notices a file
    // added, removed, renamed or rewritten.
    std::vector<std::string> files() const {
        std::vector<std::string> contents;
        for (const std::string& name : testing::files()) contents.push_back(name + ":" + readFile(name));
        return contents;
    }
    // GoogleTest builds a new fixture object for each test, so what one test removes or damages is
    // whole again in the next.
    testing::DataDirectory directory;
};

// Arguments, and the status and the output they must give.
struct Form {
    // The words after the program's name, which is not among them.
    std::vector<std::string> arguments;
    int status;
    // Both are compared whole, so an empty text means that nothing may be printed there.
    std::string out, err;
};

// Ends the message of each refused form in the table below. A data directory that cannot be
// entered also gives status 2, but without this line.
const std::string tryHelp = "Try 'kelvoran --help' for more information.\n";

// Every form of the options, accepted and refused: its status, its standard
// output and its standard error; no form changes a file.
TEST_F(CommandLine, OptionForms) {
    // No exit status means that no command was carried out and the screen program should start.
    // runCommandLine is called directly because its optional status can show this.
    EXPECT_EQ(runCommandLine({}).exitStatus, std::nullopt);
    const auto before = files();
    // These outputs of the plain spellings are the references for the table, where other spellings
    // must give the same text byte for byte.
    const std::string help = run({"--help"}).out;
    const std::string reportHelp = run({"report", "--help"}).out;
    const std::string exportHelp = run({"export", "--help"}).out;
    const std::string version = run({"--version"}).out;
    const std::string everyCar = run({"export"}).out;
    const std::string secondCar = run({"export", "--car", "2"}).out;
    const std::string overdue = run({"report", "overdue", "--car", "2", "--mileage", "5000"}).out;
    // rfind with position 0 can match only at the start, so this checks how the text begins.
    EXPECT_EQ(help.rfind("Usage: kelvoran [OPTION]...\n", 0), 0u);
    EXPECT_EQ(reportHelp.rfind("Usage: kelvoran report [OPTION]... KIND\n", 0), 0u);
    EXPECT_EQ(exportHelp.rfind("Usage: kelvoran export [OPTION]...\n", 0), 0u);
    // The pattern must match the whole text, but leaves the version number and the year open so
    // that a release does not break the test.
    EXPECT_TRUE(std::regex_match(version, std::regex("kelvoran [0-9]+\\.[0-9]+\\.[0-9]+\n"
                                                     "Copyright \\(C\\) [0-9]{4} The KELVORAN authors\\.\n"
                                                     "License MIT: <https://opensource\\.org/licenses/MIT>\\.\n"
                                                     "This is free software: you are free to change and redistribute it\\.\n"
                                                     "There is NO WARRANTY, to the extent permitted by law\\.\n")))
        << version;
    // One heading and 17 items make 18 lines. These two checks stop the test early if a reference
    // is empty or cut short, since the table would otherwise compare one failure with another and
    // pass.
    ASSERT_EQ(testing::linesOf(secondCar).size(), 18u);
    ASSERT_GT(overdue.size(), 500u);

    // An option may be shortened, as --ca for --car, but --cat is no beginning of --car and is
    // refused. Of two --car options the last counts. Options of a command are known only after its
    // name, so "--car 2 export" fails at --car. After "--" a word is an operand even if it starts
    // with dashes: "-- export" still names the command, while "export -- --car" has an operand too
    // many. A wrong option is refused even beside --help, whichever comes first.
    const Form forms[] = {
        {{"-h"}, 0, help, ""},
        {{"--he"}, 0, help, ""},
        {{"-V"}, 0, version, ""},
        {{"--vers"}, 0, version, ""},
        {{"report", "all", "-h"}, 0, reportHelp, ""},
        {{"--help", "report"}, 0, reportHelp, ""},
        {{"report", "--help", "weekly", "--bogus=1"}, 2, "", "kelvoran: unrecognized option '--bogus=1'\n" + tryHelp},
        {{"report", "--version"}, 0, version, ""},
        {{"export", "-V"}, 0, version, ""},
        {{"export", "--car=2"}, 0, secondCar, ""},
        {{"export", "--ca", "2"}, 0, secondCar, ""},
        {{"export", "--car", "1", "--car", "2"}, 0, secondCar, ""},
        {{"export", "--"}, 0, everyCar, ""},
        {{"--", "export"}, 0, everyCar, ""},
        {{"report", "--car=2", "overdue", "--mileage=5000"}, 0, overdue, ""},
        {{"report", "--mileage", "5000", "--car", "2", "--", "overdue"}, 0, overdue, ""},
        {{"--bogus"}, 2, "", "kelvoran: unrecognized option '--bogus'\n" + tryHelp},
        {{"--bogus", "--help"}, 2, "", "kelvoran: unrecognized option '--bogus'\n" + tryHelp},
        {{"-x"}, 2, "", "kelvoran: invalid option -- 'x'\n" + tryHelp},
        {{"--help=1"}, 2, "", "kelvoran: option '--help' doesn't allow an argument\n" + tryHelp},
        {{"--car", "2", "export"}, 2, "", "kelvoran: unrecognized option '--car'\n" + tryHelp},
        {{"-d"}, 2, "", "kelvoran: option requires an argument -- 'd'\n" + tryHelp},
        {{"--data-dir"}, 2, "", "kelvoran: option '--data-dir' requires an argument\n" + tryHelp},
        {{"reports"}, 2, "", "kelvoran: unknown command 'reports'\n" + tryHelp},
        {{"export", "--car"}, 2, "", "kelvoran: option '--car' requires an argument\n" + tryHelp},
        {{"export", "--car", "x"}, 2, "", "kelvoran: invalid number 'x' for '--car'\n" + tryHelp},
        {{"export", "--car="}, 2, "", "kelvoran: invalid number '' for '--car'\n" + tryHelp},
        {{"export", "--car", "99999999999"}, 2, "", "kelvoran: invalid number '99999999999' for '--car'\n" + tryHelp},
        {{"export", "--cat", "1"}, 2, "", "kelvoran: unrecognized option '--cat'\n" + tryHelp},
        {{"export", "--mileage", "1"}, 2, "", "kelvoran: unrecognized option '--mileage'\n" + tryHelp},
        {{"export", "2"}, 2, "", "kelvoran: extra operand '2'\n" + tryHelp},
        {{"export", "--", "--car"}, 2, "", "kelvoran: extra operand '--car'\n" + tryHelp},
        {{"report"}, 2, "", "kelvoran: missing KIND after 'report'\n" + tryHelp},
        {{"report", "--car", "1"}, 2, "", "kelvoran: missing KIND after 'report'\n" + tryHelp},
        {{"report", "weekly"}, 2, "",
         "kelvoran: unknown report kind 'weekly' (extended, configuration, overdue or all)\n" + tryHelp},
        {{"report", "all", "overdue"}, 2, "", "kelvoran: extra operand 'overdue'\n" + tryHelp},
        {{"report", "all", "--mileage", "5k"}, 2, "", "kelvoran: invalid number '5k' for '--mileage'\n" + tryHelp},
    };
    for (const Form& form : forms) {
        std::string shown;
        for (const std::string& argument : form.arguments) shown += " " + argument;
        // Names the failing form in the message, since the checks below share their lines among
        // the whole table.
        SCOPED_TRACE("kelvoran" + shown);
        const Outcome outcome = run(form.arguments);
        EXPECT_EQ(outcome.status, form.status);
        EXPECT_EQ(outcome.out, form.out);
        EXPECT_EQ(outcome.err, form.err);
    }
    // A single comparison after the loop is enough to cover all the forms, because nothing in
    // between puts a changed file back.
    EXPECT_EQ(files(), before);
}

// The program's help lists every command and option on a line of its own, the
// exit statuses, the environment and where to read more; a command's help lists its options.
TEST_F(CommandLine, HelpListsEveryCommandAndOption) {
    const std::string help = run({"--help"}).out;
    // The order matters: the check of the report's help further down picks lines from here by
    // index.
    const std::vector<std::string> programLines = {
        "  -d, --data-dir=DIR    data files in DIR (default: the directory that",
        "                        KELVORAN_DATA_DIR names, else the current one)",
        "  -h, --help            show this help (after a command: its own) and exit",
        "  -V, --version         show the version and exit",
        "  report KIND           a report on standard output, as in the report file",
        "      --car=N           for entry N of the directory (default 1)",
        "      --mileage=M       at mileage M (default: the latest odometer reading)",
        "  export                the schedules as CSV (UTF-8, CR LF) on standard output",
        "      --car=N           of entry N of the directory only (default: every car)",
        "Exit status:",
        "  2      wrong arguments, or a data directory that cannot be entered",
        "  255    an error ended the screen program (its message stays in the terminal)",
        "Environment:",
        "  KELVORAN_DATA_DIR     the data directory where no -d is given (unless empty)",
    };
    // getline drops the line end and gives no empty line after the final one, so the last element
    // is the last line of text.
    const auto linesOf = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    const std::vector<std::string> lines = linesOf(help);
    for (const std::string& line : programLines) {
        // Compares whole lines, so the indentation and the column of the descriptions count too.
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    EXPECT_NE(help.find("man kelvoran"), std::string::npos);
    EXPECT_NE(help.find("README.md"), std::string::npos);
    // Where to report bugs, last, in the program's help and each command's.
    for (const std::string& text : {help, run({"due", "--help"}).out}) {
        // A command's help must close with this line as well; due stands for the commands here.
        const std::string last = linesOf(text).back();
        EXPECT_TRUE(std::regex_match(last, std::regex("Report bugs at <https://[^ >]+>\\."))) << last;
    }

    const std::string reportHelp = run({"report", "--help"}).out;
    const std::vector<std::string> reportLines = linesOf(reportHelp);
    // The report's own options and the options every command takes.
    for (const std::string& line : {programLines[5], programLines[6], programLines[0], programLines[1], programLines[3]}) {
        EXPECT_NE(std::find(reportLines.begin(), reportLines.end(), line), reportLines.end()) << line;
    }
    EXPECT_NE(reportHelp.find("KIND is extended, configuration, overdue or all.\n"), std::string::npos);
    // The export takes no mileage, so its help must not offer one; the table of forms checks that
    // the option is refused there.
    EXPECT_EQ(run({"export", "--help"}).out.find("--mileage"), std::string::npos);
    // 79 characters leave the last column of an 80-column terminal free, so no line wraps.
    for (const std::string& text : {help, reportHelp}) {
        for (const std::string& line : linesOf(text)) EXPECT_LE(line.size(), 79u) << line;
    }
}

// The shell's completion offers for an operand only words the command takes,
// and the cars the directory lists; it changes no file.
TEST_F(CommandLine, CompletionOffersWhatTheCommandsTake) {
    const auto before = files();
    // In the calls of this test the number is the position of the word being completed, counted
    // from 0 at the command: in "report" and "" the empty word is 1, and after "export --car" it
    // is 2.
    const Outcome kinds = run({"__complete", "1", "report", ""});
    EXPECT_EQ(kinds.status, 0);
    EXPECT_EQ(kinds.out, "words\nextended\nconfiguration\noverdue\nall\n");
    // Skips the heading "words" and runs the report with each kind offered, so completion cannot
    // offer a kind that the command refuses.
    for (const std::string& kind : testing::linesOf(kinds.out.substr(kinds.out.find('\n') + 1))) {
        EXPECT_EQ(run({"report", kind}).status, 0) << kind;
    }
    // The value of --car is completed from the directory, whose two entries give 1 and 2.
    EXPECT_EQ(run({"__complete", "2", "export", "--car", ""}).out, "words\n1\n2\n");
    // With the value attached, the answer is the whole word and not just the number, as it
    // replaces what was typed.
    EXPECT_EQ(run({"__complete", "1", "export", "--car=2"}).out, "words\n--car=2\n");
    EXPECT_EQ(files(), before);
}

TEST_F(CommandLine, ExportWritesEveryCarAsCsvAndChangesNothing) {
    const auto before = files();
    const Outcome all = run({"export"});
    EXPECT_EQ(all.status, 0);
    const std::vector<std::string> lines = testing::linesOf(all.out);
    // One heading, then 17 items for each of the two cars: 35 lines.
    ASSERT_EQ(lines.size(), 1u + 2 * 17);
    EXPECT_EQ(lines[0], "Make,Model,Year,Item,Part name,Interval,Last mileage,Next service mileage,Last date,Place,Cost");
    // The comma puts the part name in quotes, and the quotes inside the place are doubled. The
    // next service mileage is the interval plus the last one, 30000 + 1200 = 31200, and the cost
    // has four decimals.
    EXPECT_EQ(lines[1], "FORD,TAURUS,1990,1,\"Filter, air\",30000,1200,31200,03-05-1990,\"Joe's \"\"Main\"\" St\",12.5000");
    // An item without a service keeps its columns: date and place are empty, the cost is 0.0000.
    EXPECT_EQ(lines[2], "FORD,TAURUS,1990,2,PCV Filter,50000,900,50900,,,0.0000");
    EXPECT_EQ(lines[18], "SAAB,900_,1979,1,Air Filter,30000,1500,31500,,,0.0000");
    // The last row needs its line end too, which a list of lines would not show.
    EXPECT_EQ(all.out.substr(all.out.size() - 2), "\r\n");

    const Outcome second = run({"export", "--car", "2"});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(testing::linesOf(second.out).size(), 18u);
    // A car exported alone gives the same row as among the others.
    EXPECT_EQ(testing::linesOf(second.out)[1], lines[18]);
    EXPECT_EQ(files(), before);
}

TEST_F(CommandLine, MissingOrDamagedFilesAreNamed) {
    const Outcome noCar = run({"export", "--car", "3"});
    EXPECT_EQ(noCar.status, 1);
    EXPECT_EQ(noCar.err, "kelvoran: there is no car 3 in the directory (it lists 2)\n");

    // The first 100 bytes stop short of the 17 items, so the reader runs out of input partway.
    writeFile("SAAB900_.79", testing::carFileBytes(1500).substr(0, 100));
    // Taken after the file is cut, so the comparison shows that the failed export left the damaged
    // file as it was.
    const auto before = files();
    const Outcome damaged = run({"export"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err, "kelvoran: SAAB900_.79: damaged: Input past end of file\n");
    EXPECT_EQ(files(), before);

    std::filesystem::remove("FORDTAUR.90");
    // Asks for car 1 alone, so that the message is about the missing file and not the damaged one
    // of car 2.
    EXPECT_EQ(run({"export", "--car", "1"}).err, "kelvoran: FORDTAUR.90: not found\n");
    std::filesystem::remove("KELVORAN.CFG");
    const Outcome noDirectory = run({"export"});
    EXPECT_EQ(noDirectory.status, 1);
    EXPECT_EQ(noDirectory.err, "kelvoran: KELVORAN.CFG: not found\n");
    // A failure before the first row must not leave a heading on standard output.
    EXPECT_EQ(noDirectory.out, "");
}

// A file that cannot be opened (a directory in its place) is named with the
// host's error by every command, not called damaged; each keeps its status.
TEST_F(CommandLine, AFileThatCannotBeOpenedIsNotCalledDamaged) {
    // The error is the same for these commands but the status is not: due gives 2 where the others
    // give 1.
    const struct {
        const char* file;
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {"SAAB900_.79", {"export"}, 1}, {"SAAB900_.79", {"report", "all", "--car", "2"}, 1},
        {"SAAB900_.79", {"due"}, 2},    {"KELVORAN.CFG", {"history", "--car", "1"}, 1},
        {"KELVORAN.CFG", {"due"}, 2},   {"KELVORAN.CFG", {"report", "overdue"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.arguments.front());
        // The bytes are kept and written back at the end of the round, so each case starts with
        // one broken name and the rest whole.
        const std::string bytes = readFile(c.file);
        std::filesystem::remove(c.file);
        // The name exists but cannot be read as a file, which tells this error apart from "not
        // found" and "damaged".
        std::filesystem::create_directory(c.file);
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.err, "kelvoran: " + std::string(c.file) + ": Path/File access error\n");
        std::filesystem::remove(c.file);
        writeFile(c.file, bytes);
    }
}

// --data-dir, in each of its forms, before or after the command, makes every
// command read the data there, whatever the current directory; messages name
// the directory's files. A directory that cannot be entered is one line, status 2.
TEST_F(CommandLine, DataDirectory) {
    const std::string data = directory.path().string();
    // Taken while the data directory is still the current one, as the reference for the runs from
    // elsewhere.
    const std::string everyCar = run({"export"}).out;
    const std::string overdue = run({"report", "overdue", "--mileage", "5000"}).out;
    // With neither option nor variable, the data directory is the current one.
    EXPECT_TRUE(std::filesystem::equivalent(runCommandLine({}).data.name(), data));
    testing::DataDirectory elsewhere;
    // The option is given apart, attached, shortened to --data, after the command, and once on
    // both sides of it.
    const std::vector<std::vector<std::string>> exports = {
        {"-d", data, "export"}, {"-d" + data, "export"}, {"--data-dir", data, "export"},
        {"--data-dir=" + data, "export"}, {"export", "-d", data}, {"--data=" + data, "export", "--data-dir", data},
    };
    for (const std::vector<std::string>& arguments : exports) {
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        // Goes back before each run, because the run before it entered the data directory and the
        // next would then succeed even if it ignored the option.
        std::filesystem::current_path(elsewhere.path());
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, everyCar);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.dataDirectory, data);
    }
    std::filesystem::current_path(elsewhere.path());
    EXPECT_EQ(run({"report", "overdue", "--data-dir", data, "--mileage", "5000"}).out, overdue);
    // Relative to the current directory; and the screen program enters it too.
    std::filesystem::current_path(directory.path().parent_path());
    // Only the last part of the path is given, which can be found just from the parent directory
    // entered above.
    EXPECT_EQ(run({"-d", directory.path().filename(), "export"}).out, everyCar);
    std::filesystem::current_path(elsewhere.path());
    EXPECT_EQ(runCommandLine({"--data-dir", data}).exitStatus, std::nullopt);
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), data));
    // Nothing may have been written to the directory the commands were started from.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));

    std::filesystem::remove(directory.path() / "FORDTAUR.90");
    // A slash at the end of the given name must not be doubled in the message.
    for (const std::string& given : {data, data + "/"}) {
        const Outcome missing = run({"-d", given, "export"});
        EXPECT_EQ(missing.status, 1);
        EXPECT_EQ(missing.err, "kelvoran: " + data + "/FORDTAUR.90: not found\n");
    }

    std::filesystem::current_path(elsewhere.path());
    const std::string none = data + "/none", file = data + "/SAAB900_.79";
    // An empty -d is a name that does not exist and is refused, whereas an empty variable counts
    // as not set. With --help the directory is never needed, so a bad one does no harm.
    const Form refused[] = {
        {{"-d", none, "export"}, 2, "", "kelvoran: the data directory '" + none + "' does not exist\n"},
        {{"-d", none}, 2, "", "kelvoran: the data directory '" + none + "' does not exist\n"},
        {{"report", "all", "--data-dir", file}, 2, "", "kelvoran: the data directory '" + file + "' is not a directory\n"},
        {{"-d", ""}, 2, "", "kelvoran: the data directory '' does not exist\n"},
        {{"-d", none, "--help"}, 0, run({"--help"}).out, ""},
    };
    for (const Form& form : refused) {
        SCOPED_TRACE(form.arguments[1]);
        const Outcome outcome = run(form.arguments);
        EXPECT_EQ(outcome.status, form.status);
        EXPECT_EQ(outcome.out, form.out);
        EXPECT_EQ(outcome.err, form.err);
        // A refused directory, or help, leaves the process where it was.
        EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), elsewhere.path()));
    }
}

// KELVORAN_DATA_DIR set for the length of a test, as it was afterwards.
class DataDirectoryVariable {
public:
    explicit DataDirectoryVariable(const std::string& value) {
        // Copies the old value into a string before setenv runs, since the pointer from getenv may
        // not outlive the change.
        if (const char* old = std::getenv(name)) previous_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was not set is removed again and not left empty, so later tests see the
    // environment they would have had.
    ~DataDirectoryVariable() {
        if (previous_)
            ::setenv(name, previous_->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // A copy would restore the variable a second time, at the end of its own life.
    DataDirectoryVariable(const DataDirectoryVariable&) = delete;
    DataDirectoryVariable& operator=(const DataDirectoryVariable&) = delete;

private:
    static constexpr const char* name = "KELVORAN_DATA_DIR";
    // Empty when the variable was not set, which differs from being set to an empty text.
    std::optional<std::string> previous_;
};

// KELVORAN_DATA_DIR is the data directory where --data-dir gives none, for
// every command and the screen program, named in messages as a given one is;
// an empty one is none; one that cannot be entered is named with the variable.
TEST_F(CommandLine, DataDirectoryFromTheEnvironment) {
    const std::string data = directory.path().string();
    const std::string everyCar = run({"export"}).out;
    // Creating this directory also enters it, so the two files written next go there and not to
    // the fixture's.
    testing::DataDirectory elsewhere;
    writeFile("KELVORAN.CFG", testing::directoryBytes({{"SAAB", "900_", "1979"}}));
    writeFile("SAAB900_.79", testing::carFileBytes(1500));
    const std::string elsewhereCar = run({"export"}).out;
    // If both exports were equal, the cases below could not tell which directory was read.
    ASSERT_NE(elsewhereCar, everyCar);
    const std::string none = data + "/none", file = data + "/SAAB900_.79";
    struct Case {
        std::string variable;
        std::vector<std::string> arguments;
        int status;
        std::string out, err, entered;  // entered: where the process is afterwards
    };
    const std::string elsewhereName = elsewhere.path().string();
    // The option wins over the variable, even over one that names no directory. An empty variable
    // leaves the current directory in use, and a bad one stops the screen program as well as the
    // commands, but not --help.
    const Case cases[] = {
        {data, {"export"}, 0, everyCar, "", data},
        {data, {"due", "--car", "2"}, 0, "Nothing is overdue.\n", "", data},
        {data, {"-d", elsewhereName, "export"}, 0, elsewhereCar, "", elsewhereName},
        {none, {"export", "--data-dir=" + data}, 0, everyCar, "", data},
        {"", {"export"}, 0, elsewhereCar, "", elsewhereName},
        {none, {"export"}, 2, "", "kelvoran: the data directory '" + none + "' from KELVORAN_DATA_DIR does not exist\n",
         elsewhereName},
        {none, {}, 2, "", "kelvoran: the data directory '" + none + "' from KELVORAN_DATA_DIR does not exist\n",
         elsewhereName},
        {file, {"due"}, 2, "", "kelvoran: the data directory '" + file + "' from KELVORAN_DATA_DIR is not a directory\n",
         elsewhereName},
        {none, {"--help"}, 0, run({"--help"}).out, "", elsewhereName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("KELVORAN_DATA_DIR='" + c.variable + "' " + (c.arguments.empty() ? "" : c.arguments[0]));
        std::filesystem::current_path(elsewhere.path());
        // Lives for one round, so the old value is back before the next case sets its own.
        const DataDirectoryVariable variable(c.variable);
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), c.entered));
    }

    // The screen program enters it and names it as given (its lock's message
    // does); a missing file is named in it.
    std::filesystem::current_path(elsewhere.path());
    // Stays set until the test ends, so the report run further down finds its data through it too.
    const DataDirectoryVariable variable(data);
    const CommandLineOutcome screenProgram = runCommandLine({});
    EXPECT_EQ(screenProgram.exitStatus, std::nullopt);
    EXPECT_EQ(screenProgram.data.name(), data);
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), data));
    std::filesystem::remove(directory.path() / "FORDTAUR.90");
    std::filesystem::current_path(elsewhere.path());
    const Outcome missing = run({"report", "all"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "kelvoran: " + data + "/FORDTAUR.90: not found\n");
}

// A car file's name on standard error is UTF-8, converted from code page 437
// as the export converts its texts.
TEST_F(CommandLine, CarFileNamesInMessagesAreUtf8) {
    // In code page 437, 9A is U with diaeresis and 90 is E with acute, in UTF-8 C3 9C and C3 89.
    // The file name joins make and model in capitals with the last two digits of the year: "Caf"
    // becomes CAF and 1987 becomes .87.
    writeFile("KELVORAN.CFG", testing::directoryBytes({{"M\x9aLL", "Caf\x90", "1987"}}));
    const Outcome missing = run({"export"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "kelvoran: M\xc3\x9cLLCAF\xc3\x89.87: not found\n");
    // The file on disk keeps the code page 437 bytes in its name; the conversion is for the
    // message alone.
    writeFile("M\x9aLLCAF\x90.87", testing::carFileBytes(1500).substr(0, 100));
    EXPECT_EQ(run({"report", "all"}).err, "kelvoran: M\xc3\x9cLLCAF\xc3\x89.87: damaged: Input past end of file\n");
}

}  // namespace
}  // namespace kelvoran

#include <fcntl.h>
#include <unistd.h>

namespace kelvoran {
namespace {

// Standard output on a given descriptor for the length of the command.
int statusWithOutputOn(int fd, const std::vector<std::string>& arguments) {
    // Text still in the buffer belongs to the old output and must leave before descriptor 1
    // changes, or it would go to the given one.
    std::fflush(stdout);
    // Keeps the real standard output open under another number, so it can be put back afterwards.
    const int saved = ::dup(1);
    ::dup2(fd, 1);
    const std::optional<int> status = runCommandLine(arguments).exitStatus;
    // Flushes while descriptor 1 still points at the given output; what was left over would
    // otherwise appear on the restored one.
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    // -1 stands for no exit status, a value none of the checks expects.
    return status.value_or(-1);
}

// A report into a pipe whose reader has gone ends quietly, as a program ended by
// the broken pipe does; a full disk is named as standard output's. The export,
// the help and the version too.
TEST_F(CommandLine, AReportIntoAClosedPipeOrAFullDisk) {
    // With the reading end closed, a write to the other end fails with a broken pipe.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    ::testing::internal::CaptureStderr();
    // 128 plus the signal's number is what a shell reports for a program ended by that signal. The
    // test goes on after it, so the status is returned and the signal does not end the process.
    EXPECT_EQ(statusWithOutputOn(ends[1], {"report", "all"}), 128 + SIGPIPE);
    EXPECT_EQ(statusWithOutputOn(ends[1], {"export"}), 128 + SIGPIPE);
    EXPECT_EQ(statusWithOutputOn(ends[1], {"--help"}), 128 + SIGPIPE);
    // One capture spans the three runs, so none of them may print a message.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ::close(ends[1]);

    const int full = ::open("/dev/full", O_WRONLY);
    // /dev/full fails each write as a full disk would. Where the device is missing, the pipe
    // checks above have already run.
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(statusWithOutputOn(full, {"report", "all"}), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kelvoran: standard output: Disk full\n");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"export"}, {"--help"}, {"--version"}, {"report", "--help"}, {"export", "-V"}}) {
        // Names a run by its last argument, which differs among the five except for the two kinds
        // of --help.
        SCOPED_TRACE(arguments.back());
        ::testing::internal::CaptureStderr();
        // Even output short enough to stay in a buffer must be flushed and checked before the
        // status is decided, or the failure would go unnoticed.
        EXPECT_EQ(statusWithOutputOn(full, arguments), 1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kelvoran: standard output: Disk full\n");
    }
    ::close(full);
}

}  // namespace
}  // namespace kelvoran
