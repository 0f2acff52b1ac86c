// The printer dialogue in a whole run: the sliding message and its hold, a
// printer that comes online, a step that faults and is printed again, Escape
// giving the printer up, a printer that takes nothing, a spooler that refuses
// a job, and a signal while the printer is waited for.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "program/run_program.hpp"
#include "reports/printer_dialogue.hpp"

#include "reports/reports.hpp"
#include "support/program_fixture.hpp"
#include "support/run_error.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;
using Frame = MemoryBackend::Frame;

const std::string message = "The Printer is NOT ONLINE..Please correct and press a key to continue.         ";
const std::string mainKeyRow = rowWith({{2, "{F1}=HELP  {F3}=CONFIGURE  {F5}=UPDATE  {F7}=DIRECTORY  {F9}=PRINT  {ESC}=QUIT "}});
const std::string printer(printerDestination);

// Step k of a slide: the first k characters of the message, ending at column 80.
std::string slideRow(int k) { return std::string(80 - k, ' ') + message.substr(0, k); }

class PrinterDialogue : public testing::ReportFixture {
protected:
    PrinterDialogue() { haveCarOnDisk(); }
    // The frames from the first step of the first slide on.
    std::vector<Frame> dialogueFrames() const {
        const auto& all = backend.frames;
        const auto first = std::find_if(all.begin(), all.end(), [](const Frame& f) { return f.row(24) == slideRow(1); });
        return {first, all.end()};
    }
    std::string printed() const { return testing::readFile(testing::printerFile); }
};

// Offline until 17 s: the first slide is held until a key at 8.4 s, the second
// runs through its hold of one second, and a key in the third finds the printer
// online; the report then arrives once.
TEST_F(PrinterDialogue, SlidesHoldsAndPrintsOnceThePrinterIsOnline) {
    host.onlineAt = 17.0;
    pressAll({keys::f9, keys::f7, "p"});
    backend.pressAt(8.4, "k");
    backend.pressAt(17.45, "k");
    EXPECT_EQ(run(), -1);

    const auto frames = dialogueFrames();
    ASSERT_EQ(frames.size(), 2 * 80 + 2 + 1u) << "two slides with their holds, two steps, the status screen";
    EXPECT_DOUBLE_EQ(frames[0].at, 0.0);
    for (int k = 1; k <= 79; ++k) {
        ASSERT_EQ(frames[k - 1].row(24), slideRow(k)) << k;
        ASSERT_NEAR(frames[k - 1].at, (k - 1) * 0.1, 1e-9) << k;
    }
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(frames[78].image.at(24, c).attribute, 0x4F) << c;
    // The hold shows the whole message; the key during it ends the dialogue, and
    // the printer, still offline, brings it back at once.
    EXPECT_EQ(frames[79].row(24), " " + message);
    EXPECT_NEAR(frames[79].at, 7.9, 1e-9);
    EXPECT_EQ(frames[80].row(24), slideRow(1));
    EXPECT_NEAR(frames[80].at, 8.4, 1e-9);
    // Without a key the hold lasts a second, then the message slides in again.
    EXPECT_EQ(frames[159].row(24), " " + message);
    EXPECT_NEAR(frames[159].at, 16.3, 1e-9);
    EXPECT_EQ(frames[160].row(24), slideRow(1));
    EXPECT_NEAR(frames[160].at, 17.3, 1e-9);
    EXPECT_EQ(frames[161].row(24), slideRow(2));
    // The key is seen at the third step, which then draws nothing.

    EXPECT_EQ(row(24), mainKeyRow);
    const std::string arrived = printed();
    EXPECT_EQ(arrived, reportOn(overdueReport, printer));
}

// The interval of the first row faults: after the key that whole step runs
// again, so the part name comes out twice and the report goes on.
TEST_F(PrinterDialogue, TheFailedStepIsPrintedAgain) {
    host.faultOn = " 100000 ";
    pressAll({keys::f9, keys::f5, "p"});
    backend.pressAt(0.35, "k");
    EXPECT_EQ(run(), -1);
    ASSERT_FALSE(dialogueFrames().empty());
    const std::string arrived = printed();

    std::string expected = reportOn(configurationReport, printer);
    const std::string sent = "Item 1" + std::string(16, ' ');
    const std::size_t row = expected.find(sent + " 100000 ");
    ASSERT_NE(row, std::string::npos);
    expected.insert(row + sent.size(), "Item 1\r\n" + std::string(22, ' '));
    EXPECT_EQ(arrived, expected);
    EXPECT_EQ(testing::linesOf(arrived)[7], std::string(80, '=') + sent + "Item 1");
}

// The closing rule, "End of Report" and the form feed line are one step: a fault
// in any of them prints the whole footer again from its rule.
TEST_F(PrinterDialogue, TheFooterIsPrintedAgainFromItsRule) {
    const std::string rule(80, '=');
    const struct {
        const char* faultOn;
        std::string sentBefore;
    } cases[] = {
        {"End of Report\r\n", rule},
        {"\f\r\n", rule + "End of Report\r\n"},
    };
    const std::string footer = rule + "End of Report\r\n\f\r\n";
    const std::string whole = reportOn(configurationReport, printer);
    ASSERT_TRUE(whole.ends_with(footer));
    const std::string beforeFooter = whole.substr(0, whole.size() - footer.size());
    armErrorRoute(program);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faultOn);
        host.faultOn = c.faultOn;
        backend.pressAt(backend.monotonicSeconds() + 0.35, "k");
        EXPECT_EQ(reportOn(configurationReport, printer), beforeFooter + c.sentBefore + footer);
        EXPECT_TRUE(host.faultOn.empty()) << "the fault was met";
    }
}

// Escape gives the printer up for the set: nothing more of it is sent, the status
// screen comes back, and the next set prints as usual.
TEST_F(PrinterDialogue, EscapeGivesThePrinterUpForTheSet) {
    host.faultOn = " 100000 ";
    pressAll({keys::f9, keys::f9, "p"});
    backend.pressAt(0.35, keys::escape);
    pressAll({keys::f9, keys::f7, "p"});
    EXPECT_EQ(run(), -1);
    const std::string arrived = printed();
    EXPECT_EQ(row(1), rowWith({{29, "Car: FORD, TAURUS, 1990"}}));
    EXPECT_EQ(row(24), mainKeyRow);

    const std::string configuration = reportOn(configurationReport, printer);
    const std::string expected = reportOn(extendedReport, printer) +
                                 configuration.substr(0, configuration.find(" 100000 ")) +
                                 reportOn(overdueReport, printer);
    EXPECT_EQ(arrived, expected);
}

TEST_F(PrinterDialogue, EscapeLeavesAPrinterThatNeverComesOnline) {
    host.onlineAt = 1e9;
    pressAll({keys::f9, keys::f5, "p"});
    backend.pressAt(0.25, keys::escape);
    EXPECT_EQ(run(), -1);
    EXPECT_FALSE(dialogueFrames().empty());
    EXPECT_EQ(row(24), mainKeyRow);
    EXPECT_FALSE(program.channels.isOpen(reportChannel));
    EXPECT_EQ(testing::files(), (std::vector<std::string>{"FORDTAUR.90", "HISTORY.CSV", "KELVORAN.CFG"}));
}

// A spooler that refuses the job is told by the dialogue; the program goes on.
TEST_F(PrinterDialogue, ASpoolerThatRefusesTheJobIsReported) {
    ProgramContext spooled(console, host, PrinterSettings{std::nullopt, "cat"});
    host.failOnce(testing::HostCall::wait, EIO);  // the spooler refuses the job
    pressAll({keys::f9, keys::f5, "p"});
    backend.pressAt(0.25, "k");
    int status = 0;
    try {
        status = runProgram(spooled);
    } catch (const KeysExhausted&) {
        status = -1;
    }
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(dialogueFrames().empty());
    EXPECT_EQ(row(24), mainKeyRow);
    EXPECT_FALSE(spooled.channels.isOpen(reportChannel));
}

// Only the print menu takes the printer being given up; anywhere else the fault
// ends the run like any other that is not recovered.
TEST_F(PrinterDialogue, GivingUpElsewhereStopsWithTheFault) {
    armErrorRoute(program);
    backend.pressAt(0.25, keys::escape);
    backend.pressLater("k");
    EXPECT_EQ(runWithLastGuard(program, [&] { retrying(program, printerRecovery, [] { raiseError(err::deviceFault); }); }), 1);
    EXPECT_TRUE(screenShows(" 25 in line 0 "));
    EXPECT_TRUE(screenShows("STOP in module KELVORAN"));
}

// A spooler run by a shell script in the test's directory; the printer's
// stalls are short, so that a test waits only a moment for one.
class StalledPrinter : public PrinterDialogue {
protected:
    ~StalledPrinter() override {
        if (reader_ >= 0) ::close(reader_);
    }
    PrinterSettings spooler(const std::string& body) {
        testing::writeFile("spooler", "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions("spooler", std::filesystem::perms(0755));
        return stalling({std::nullopt, (directory.path() / "spooler").string()});
    }
    PrinterSettings fifo(bool full) {
        EXPECT_EQ(::mkfifo("printer.fifo", 0600), 0);
        if (full) {
            reader_ = ::open("printer.fifo", O_RDONLY | O_NONBLOCK);
            const int writer = ::open("printer.fifo", O_WRONLY | O_NONBLOCK);
            const std::string block(4096, 'f');
            while (::write(writer, block.data(), block.size()) > 0) {
            }
            ::close(writer);
        }
        return stalling({(directory.path() / "printer.fifo").string()});
    }
    static PrinterSettings stalling(PrinterSettings settings) {
        settings.stallSeconds = stall;
        return settings;
    }
    int runWith(const PrinterSettings& settings) {
        ProgramContext printing(console, host, settings);
        try {
            return runProgram(printing);
        } catch (const KeysExhausted&) {
            return -1;
        }
    }
    // The report set as a printer file gets it, on the car as the run left it.
    std::string printedToAFile(std::initializer_list<void (*)(ProgramContext&)> reports) {
        std::string bytes;
        for (const auto report : reports) bytes += reportOn(report, printer);
        return bytes;
    }
    // The first frame that shows the printing message, and the dialogue's first.
    std::size_t frameWith(const std::string& row24) const {
        const auto& all = backend.frames;
        return std::find_if(all.begin(), all.end(), [&](const Frame& f) { return f.row(24) == row24; }) - all.begin();
    }

    static constexpr double stall = 0.2;
    // Past the welcome screen and the stall: the key answers the dialogue.
    static constexpr double keyAfter = 4.0;
    const std::string printingRow = rowWith({{22, "Printing report to the printer . . ."}});
    int reader_ = -1;
};

// A spooler that refuses the first job, before reading it or after, or that
// breaks off in the middle of a step, brings the dialogue at the end of the
// job; once it takes jobs, a key sends it the whole report set again, so that
// the job it takes holds every report, and every step of it, once.
TEST_F(StalledPrinter, ARefusedReportSetGoesWholeToTheSpoolerOnceItTakesJobs) {
    const struct {
        const char* what;
        const char* refusal;  // of the first spooler; the next ones take the job
        const char* faultOn;
    } cases[] = {
        {"refused before reading", "exit 1", ""},
        {"refused after reading", "cat > /dev/null; exit 1", ""},
        {"broken off after the part name of a row", "cat > spooled.out", " 100000 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("refused");
        backend.frames.clear();
        haveCarOnDisk();
        pressAll({keys::f9, keys::f9, "p"});
        backend.pressAt(backend.monotonicSeconds() + keyAfter, "k");
        host.faultOn = c.faultOn;
        EXPECT_EQ(runWith(spooler(std::string("if [ -e refused ]; then cat > spooled.out; else : > refused; ") +
                                  c.refusal + "; fi")),
                  -1);
        EXPECT_TRUE(host.faultOn.empty());
        EXPECT_FALSE(dialogueFrames().empty());
        EXPECT_EQ(row(24), mainKeyRow);
        EXPECT_EQ(testing::readFile("spooled.out"),
                  printedToAFile({extendedReport, configurationReport, overdueReport}));
    }
}

// A printer that takes nothing brings the dialogue: a FIFO that nobody reads at
// once, a full one and a spooler that never ends after the stall, while
// "Printing report to the printer" shows. Escape gives it up; no spooler is
// left running.
TEST_F(StalledPrinter, APrinterThatTakesNothingBringsTheDialogue) {
    const struct {
        const char* what;
        std::function<PrinterSettings()> printer;
        bool stalls;
    } cases[] = {
        {"a FIFO that nobody reads", [&] { return fifo(false); }, false},
        {"a FIFO whose reader never reads", [&] { return fifo(true); }, true},
        {"a spooler that never ends", [&] { return spooler("cat > /dev/null; exec sleep 600"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("printer.fifo");
        backend.frames.clear();
        const double start = backend.monotonicSeconds();
        haveCarOnDisk();
        pressAll({keys::f9, keys::f7, "p"});
        backend.pressAt(start + keyAfter, keys::escape);
        EXPECT_EQ(runWith(c.printer()), -1);

        const std::size_t dialogue = frameWith(slideRow(1));
        ASSERT_LT(dialogue, backend.frames.size());
        const Frame& first = backend.frames[dialogue];
        ASSERT_GT(dialogue, 0u);
        if (c.stalls) {
            // Shown once P is pressed, it stays until the dialogue, a stall later.
            const std::size_t printing = frameWith(printingRow);
            ASSERT_LT(printing, dialogue);
            for (std::size_t f = printing; f < dialogue; ++f) EXPECT_EQ(backend.frames[f].row(24), printingRow) << f;
            EXPECT_NEAR(first.at - backend.frames[printing].at, stall, 0.01);
        } else {
            EXPECT_EQ(first.at, backend.frames[dialogue - 1].at) << "no wait before the dialogue";
        }
        EXPECT_EQ(row(24), mainKeyRow);
        if (host.spooler > 0) {
            EXPECT_NE(::kill(host.spooler, 0), 0) << "the spooler is stopped";
        }
    }
}

// A signal during a wait for the printer ends the run at once with its status;
// the spooler is stopped and no file changes.
TEST_F(StalledPrinter, ASignalDuringAWaitForThePrinterEndsTheRun) {
    const struct {
        const char* what;
        std::function<PrinterSettings()> printer;
    } cases[] = {
        {"a FIFO whose reader never reads", [&] { return fifo(true); }},
        {"a spooler that never ends", [&] { return spooler("cat > /dev/null; exec sleep 600"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("printer.fifo");
        haveCarOnDisk();
        const std::string carFile = testing::readFile("FORDTAUR.90");
        pressAll({keys::f9, keys::f7, "p"});
        backend.signalInWait = SIGTERM;
        EXPECT_EQ(runWith(c.printer()), 128 + SIGTERM);
        EXPECT_EQ(backend.signalInWait, 0) << "the wait was reached";
        EXPECT_EQ(row(24), printingRow);
        EXPECT_EQ(testing::readFile("FORDTAUR.90"), carFile);
        if (host.spooler > 0) {
            EXPECT_NE(::kill(host.spooler, 0), 0) << "the spooler is stopped";
        }
    }
}

// The dialogue alone, on a program that has not started.
class PrinterNotOnline : public testing::ProgramFixture {};

// Why the printer is not online stands on row 23, which the status screen
// leaves empty, while the message slides on row 24; it goes once a key is pressed.
TEST_F(PrinterNotOnline, SaysWhyThePrinterIsNotOnline) {
    const struct {
        const char* what;
        const char* spooler;  // a script; none for a device
        const char* device;
        std::string shown;
    } cases[] = {
        {"a spooler that is not installed", nullptr, nullptr,
         "./no-spooler is not installed; set KELVORAN_PRINTER to a printer device or file"},
        {"the spooler's first line of error output",
         "cat > /dev/null; printf 'lp: Error - no default destination\\r\\nand more\\n' >&2; exit 1", nullptr,
         "lp: Error - no default destination"},
        {"a spooler that says nothing of its refusal", "cat > /dev/null; exit 1", nullptr, "./spooler refused the job"},
        {"a spooler that does not end", "cat > /dev/null; exec sleep 600", nullptr,
         "./spooler did not finish the job within 0.2 seconds"},
        {"a device that cannot be opened", nullptr, "missing/printer", "missing/printer: No such file or directory"},
        {"a FIFO that nobody reads", nullptr, "printer.fifo", "printer.fifo: No such device or address"},
    };
    ::mkfifo("printer.fifo", 0600);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrinterSettings settings{std::nullopt, "./no-spooler"};
        if (c.device != nullptr) settings.path = c.device;
        if (c.spooler != nullptr) {
            writeFile("spooler", std::string("#!/bin/sh\n") + c.spooler + "\n");
            std::filesystem::permissions("spooler", std::filesystem::perms(0755));
            settings.spoolerCommand = "./spooler";
        }
        settings.stallSeconds = 0.2;
        MemoryBackend own;
        Console ownConsole(own);
        ProgramContext printing(ownConsole, host, settings);
        const auto print = [&] {
            printing.channels.open("LPT1", 1, ChannelMode::writing);
            printing.channels.write(1, "a report", true);
            printing.channels.close(1);
        };
        EXPECT_EQ(testing::runErrorOf(print), err::deviceFault);
        printing.channels.discardAll();
        own.recordFrames = true;
        own.pressAt(own.monotonicSeconds() + 0.35, "k");
        EXPECT_TRUE(printerNotOnline(printing));
        ASSERT_FALSE(own.frames.empty());
        const auto& first = own.frames.front();
        const int column = 40 - static_cast<int>(c.shown.size() / 2);
        EXPECT_EQ(first.row(23), rowWith({{column, c.shown}}));
        EXPECT_EQ(first.image.at(23, column).attribute, 0x0F);
        EXPECT_EQ(first.row(24), slideRow(1)) << "the dialogue's own row as it was";
        own.present(printing.screen);
        EXPECT_EQ(own.rowText(23), std::string(80, ' ')) << "gone after the key";
        EXPECT_EQ(own.cell(23, column).attribute, 0x0F);
    }
}

TEST_F(PrinterNotOnline, PrinterMessageSlidesInFromTheRight) {
    backend.pressAt(7.75, "k");  // seen by the 79th step: 78 characters stand at the right edge
    printerNotOnline(program);
    EXPECT_EQ(text(24, 3, 78), message.substr(0, 78));  // the message with its nine trailing blanks
    EXPECT_EQ(text(24, 1, 2), "  ");
}

}  // namespace
}  // namespace kelvoran
