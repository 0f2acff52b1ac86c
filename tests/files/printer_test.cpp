// The printer: a path appended to at each write, the paper's margin, the
// settings from the environment, the spooler, and the cause each fault keeps.
#include "files/printer.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "errors/errors.hpp"
#include "files/channels.hpp"
#include "support/channels_fixture.hpp"
#include "support/run_error.hpp"

namespace kelvoran {
namespace {

namespace fs = std::filesystem;
using testing::HostCall;

using testing::runErrorOf;

// Sends text through channels opened on LPT1 and checks what reaches a printer path or a spooler
// script, and which fault is kept when something fails. A path gets its bytes at each write, so
// its faults show at the open or the write. A spooler gets a job that is settled at the close, so
// faults after its start show there, and the channel stays open until it is discarded or a close
// succeeds.
class PrinterTest : public testing::ChannelsFixture {};

TEST_F(PrinterTest, PrinterPathIsAppendedToAtEachWrite) {
    putFile("printer.out", "earlier\n");
    Channels channels(screen_, files_, PrinterSettings{(directory_.path() / "printer.out").string()});
    channels.open("Lpt1", 1, ChannelMode::writing);
    channels.write(1, std::string(100, 'p'));
    // Read before the close, since each write must already be in the file. The 100 characters pass
    // column 80 without a line end being put in.
    EXPECT_EQ(fileBytes("printer.out"), "earlier\n" + std::string(100, 'p'));
    channels.endLine(1);
    EXPECT_EQ(fileBytes("printer.out"), "earlier\n" + std::string(100, 'p') + "\r\n");
    channels.close(1);

    // Reading from the printer is a wrong mode, not a device fault, so the kept fault stays at its
    // default.
    EXPECT_EQ(runErrorOf([&] { channels.open("LPT1", 1, ChannelMode::reading); }), err::badFileMode);
    EXPECT_EQ(channels.printerFault(), PrinterFault{});
    files_.failOn(HostCall::write, EIO);
    // The open succeeds although writes now fail, because opening writes nothing.
    channels.open("LPT1", 1, ChannelMode::writing);
    EXPECT_EQ(runErrorOf([&] { channels.write(1, "x"); }), err::deviceFault);
    EXPECT_EQ(channels.printerFault(), (PrinterFault{PrinterFault::Cause::notWritten, EIO}));
    channels.close(1);

    // The folder is missing, so the file cannot be created; the failed open leaves channel 1
    // closed.
    Channels nowhere(screen_, files_, PrinterSettings{(directory_.path() / "no" / "printer").string()});
    EXPECT_EQ(runErrorOf([&] { nowhere.open("LPT1", 1, ChannelMode::writing); }), err::deviceFault);
    EXPECT_FALSE(nowhere.isOpen(1));
    EXPECT_EQ(nowhere.printerFault(), (PrinterFault{PrinterFault::Cause::notOpened, ENOENT}));
}

// The printer's margin starts a new line of paper after column 80, so a pad
// after a full line counts from the new line; a file has no margin.
TEST_F(PrinterTest, PrinterCountsItsColumnFromTheNewLineAfterAFullOne) {
    Channels channels(screen_, files_, PrinterSettings{(directory_.path() / "printer.out").string()});
    // On the printer, 80 signs fill a line and "Air Filter" ends at column 10, so the pad to 23 is
    // 12 spaces. Of the 84 dashes, 57 fill columns 24 to 80 and 27 go on the next line, leaving 2
    // spaces before column 30.
    const auto writeRow = [&](int number) {
        channels.write(number, std::string(80, '='));
        channels.write(number, "Air Filter");
        channels.padToColumn(number, 23);
        channels.write(number, "x");
        channels.write(number, std::string(84, '-'));  // from column 24 on to column 28 of the next line
        channels.padToColumn(number, 30);
        channels.write(number, "y", true);
    };
    channels.open("LPT1", 1, ChannelMode::writing);
    writeRow(1);
    channels.close(1);
    EXPECT_EQ(fileBytes("printer.out"), std::string(80, '=') + "Air Filter" + std::string(12, ' ') + "x" +
                                            std::string(84, '-') + "  y\r\n");
    // In a file the count runs on: after 90 characters the column is 91, already past 23, so the
    // pad starts a new line with 22 spaces. After the dashes it is 108, past 30, hence another
    // line end and 29 spaces.
    channels.open("REPORT.RPT", 1, ChannelMode::writing);
    writeRow(1);
    channels.close(1);
    EXPECT_EQ(fileBytes("REPORT.RPT"), std::string(80, '=') + "Air Filter\r\n" + std::string(22, ' ') + "x" +
                                           std::string(84, '-') + "\r\n" + std::string(29, ' ') + "y\r\n");
}

// The environment belongs to the whole process, so the last step unsets the variable and leaves
// nothing for later tests.
TEST(PrinterSettings, ComeFromTheEnvironmentWithAnEmptyPathCountingAsUnset) {
    ::setenv("KELVORAN_PRINTER", "/dev/usb/lp0", 1);
    EXPECT_EQ(PrinterSettings::fromEnvironment().path, "/dev/usb/lp0");
    ::setenv("KELVORAN_PRINTER", "", 1);
    EXPECT_EQ(PrinterSettings::fromEnvironment().path, std::nullopt);
    ::unsetenv("KELVORAN_PRINTER");
    EXPECT_EQ(PrinterSettings::fromEnvironment().path, std::nullopt);
    EXPECT_EQ(PrinterSettings::fromEnvironment().spoolerCommand, "lp");
}

// Adds a shell script that plays the spooler. Each call of spooler() rewrites the script and
// replaces printer_ whole, with no printer path set, so it must come before the Channels that is
// given printer_.
class SpoolerTest : public PrinterTest {
protected:
    // A spooler command that runs body as a shell script.
    std::string spooler(const std::string& body) {
        const std::string path = (directory_.path() / "spooler").string();
        putFile(path, "#!/bin/sh\n" + body + "\n");
        // Without the execute permission the script could not be started as a command.
        fs::permissions(path, fs::perms(0755));
        PrinterSettings settings;
        settings.spoolerCommand = path;
        printer_ = settings;
        return path;
    }
    PrinterSettings printer_;
};

TEST_F(SpoolerTest, PipesThePrinterOutputToTheSpooler) {
    spooler("cat > spooled.out");
    Channels channels(screen_, files_, printer_);
    channels.open("LPT1", 1, ChannelMode::writing);
    channels.write(1, "Report", true);
    channels.write(1, std::int64_t{42}, true);
    // The close ends the spooler's input and waits for it to finish, so the output can be read
    // straight after. The number is printed with a space on either side.
    channels.close(1);
    EXPECT_EQ(fileBytes("spooled.out"), "Report\r\n 42 \r\n");
}

TEST_F(SpoolerTest, SpoolerFailuresRaiseDeviceFault) {
    PrinterSettings missing;
    missing.spoolerCommand = "kelvoran-no-such-spooler";
    Channels noSpooler(screen_, files_, missing);
    EXPECT_EQ(runErrorOf([&] { noSpooler.open("LPT1", 1, ChannelMode::writing); }), err::deviceFault);
    EXPECT_FALSE(noSpooler.isOpen(1));
    // A command that cannot be found faults at the open, before any output is written.
    EXPECT_EQ(noSpooler.printerFault(), (PrinterFault{PrinterFault::Cause::notStarted, ENOENT}));

    // A spooler that goes away breaks the pipe; the job's end says so.
    spooler("exit 0");
    Channels gone(screen_, files_, printer_);
    gone.open("LPT1", 1, ChannelMode::writing);
    // A mebibyte is more than a pipe holds by default, so it cannot all sit unread in the pipe.
    // Even so the write raises nothing, and the broken pipe is reported by the close.
    gone.write(1, std::string(1 << 20, 'x'));
    EXPECT_EQ(runErrorOf([&] { gone.close(1); }), err::deviceFault);
    EXPECT_EQ(gone.printerFault(), (PrinterFault{PrinterFault::Cause::notWritten, EPIPE}));
    gone.discard(1);

    // This script reads the whole job and then exits with 3, so the pipe never breaks; the exit
    // status alone makes it a refusal, kept as EIO and not as 3.
    spooler("cat > /dev/null; exit 3");
    Channels refusing(screen_, files_, printer_);
    refusing.open("LPT1", 1, ChannelMode::writing);
    refusing.write(1, "x");
    EXPECT_EQ(runErrorOf([&] { refusing.close(1); }), err::deviceFault);
    EXPECT_EQ(refusing.printerFault(), (PrinterFault{PrinterFault::Cause::refused, EIO}));
    // A refused close keeps the channel open so that the job can be tried again. The second close
    // meets the same refusal, and discard is what finally frees the channel.
    EXPECT_TRUE(refusing.isOpen(1));
    EXPECT_EQ(runErrorOf([&] { refusing.close(1); }), err::deviceFault);
    refusing.discard(1);
    EXPECT_FALSE(refusing.isOpen(1));
}

}  // namespace
}  // namespace kelvoran
