// The printer that takes nothing (a FIFO nobody reads, a full one, a spooler
// that never reads or never ends), the waits for it ending at once when the
// program ends, and a refused job reaching the next spooler whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/screen.hpp"
#include "errors/errors.hpp"
#include "files/channels.hpp"
#include "files/device_wait.hpp"
#include "support/data_directory.hpp"
#include "support/fake_host_files.hpp"
#include "support/run_error.hpp"

namespace kelvoran {
namespace {

namespace fs = std::filesystem;
using testing::HostCall;
using testing::runErrorOf;

constexpr double stall = 0.3;

double secondsTaken(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A process that has ended and been reaped is gone; one left running is not.
bool gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

class PrinterFaults : public ::testing::Test {
protected:
    ~PrinterFaults() override {
        for (const int fd : held_) ::close(fd);
    }
    std::string path(const std::string& name) const { return (directory_.path() / name).string(); }

    // A spooler command that runs body as a shell script.
    PrinterSettings spooler(const std::string& body) {
        testing::writeFile("spooler", "#!/bin/sh\n" + body + "\n");
        fs::permissions("spooler", fs::perms(0755));
        return settings(std::nullopt, path("spooler"));
    }
    PrinterSettings settings(std::optional<std::string> printerPath, std::string command = "lp") {
        PrinterSettings s{std::move(printerPath), std::move(command)};
        s.stallSeconds = stall;
        return s;
    }
    PrinterSettings fifoNobodyReads() {
        EXPECT_EQ(::mkfifo("printer.fifo", 0600), 0);
        return settings(path("printer.fifo"));
    }
    // A reader holds the FIFO open and never reads; a writer filled it.
    PrinterSettings fullFifo() {
        const PrinterSettings s = fifoNobodyReads();
        held_.push_back(::open("printer.fifo", O_RDONLY | O_NONBLOCK));
        const int writer = ::open("printer.fifo", O_WRONLY | O_NONBLOCK);
        const std::string block(4096, 'f');
        while (::write(writer, block.data(), block.size()) > 0) {
        }
        ::close(writer);
        return s;
    }

    testing::DataDirectory directory_;
    Screen screen_;
    testing::FakeHostFiles files_;  // knows the last spooler it started
    std::vector<int> held_;
};

enum class Step { open, write, close };

// What takes nothing faults after the stall time (nobody at a FIFO at once,
// as a missing printer does); a spooler that stalls is stopped.
TEST_F(PrinterFaults, APrinterThatTakesNothingIsAFault) {
    const std::string beyondAPipe(1 << 20, 'x');
    const struct {
        const char* what;
        std::function<PrinterSettings()> printer;
        Step faultsAt;
        bool spooled;
        PrinterFault fault;
    } cases[] = {
        {"a FIFO that nobody reads", [&] { return fifoNobodyReads(); }, Step::open, false,
         {PrinterFault::Cause::notOpened, ENXIO}},
        {"a FIFO whose reader never reads", [&] { return fullFifo(); }, Step::write, false,
         {PrinterFault::Cause::stalled, 0}},
        // A spooler prints a whole job or nothing: its fault shows at the end.
        {"a spooler that never reads", [&] { return spooler("exec sleep 600"); }, Step::close, true,
         {PrinterFault::Cause::stalled, 0}},
        {"a spooler that never ends",
         [&] { return spooler("cat > /dev/null; exec sleep 600"); }, Step::close, true,
         {PrinterFault::Cause::notEnded, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("printer.fifo");
        Channels channels(screen_, files_, c.printer());
        int error = 0;
        const double taken = secondsTaken([&] {
            error = runErrorOf([&] { channels.open("LPT1", 1, ChannelMode::writing); });
            if (error == 0) error = runErrorOf([&] { channels.write(1, beyondAPipe); });
            if (error == 0) error = runErrorOf([&] { channels.close(1); });
        });
        EXPECT_EQ(error, err::deviceFault);
        EXPECT_EQ(channels.printerFault(), c.fault);
        EXPECT_EQ(channels.isOpen(1), c.faultsAt != Step::open);
        if (c.faultsAt == Step::open) {
            EXPECT_LT(taken, stall);
        } else {
            EXPECT_GE(taken, stall);
            EXPECT_LT(taken, stall + 1.0);
        }
        if (c.spooled) {
            EXPECT_TRUE(gone(files_.spooler)) << "the stalled spooler is stopped";
        }
    }
}

// Stands for the terminal, whose waits throw the program's end when a signal comes.
class SignalDuringTheWait final : public DeviceWait {
public:
    bool waitForDevice(int, short, double) override {
        ++waits;
        throw ProgramEnd::bySignal(SIGTERM);
    }
    int waits = 0;
};

// Every wait for the printer is the program's own: the end of the program
// comes through it at once, and a spooler left behind is stopped.
TEST_F(PrinterFaults, TheProgramEndsAtOnceFromEveryWait) {
    const struct {
        const char* what;
        std::function<PrinterSettings()> printer;
        bool spooled;
    } cases[] = {
        {"a FIFO whose reader never reads", [&] { return fullFifo(); }, false},
        {"a spooler that never reads", [&] { return spooler("exec sleep 600"); }, true},
        {"a spooler that never ends",
         [&] { return spooler("cat > /dev/null; exec sleep 600"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("printer.fifo");
        SignalDuringTheWait signal;
        PrinterSettings printer = c.printer();
        printer.stallSeconds = 60;
        printer.waits = &signal;
        Channels channels(screen_, files_, printer);
        int status = 0;
        const double taken = secondsTaken([&] {
            try {
                channels.open("LPT1", 1, ChannelMode::writing);
                channels.write(1, std::string(1 << 20, 'x'));
                channels.close(1);
            } catch (const ProgramEnd& end) {
                status = end.status;
            }
        });
        EXPECT_EQ(status, 128 + SIGTERM);
        EXPECT_EQ(signal.waits, 1);
        EXPECT_LT(taken, 1.0);
        channels.discardAll();
        if (c.spooled) {
            EXPECT_TRUE(gone(files_.spooler));
        }
    }
}

// A spooler that refuses the first job (before reading it or after) and takes
// the next: the step that met the refusal is retried, as the printer dialogue
// does, and the job it takes holds the whole output once, as a printer file
// gets it.
TEST_F(PrinterFaults, ARefusedJobGoesWholeToTheNextSpooler) {
    const std::string beyondAPipe(200000, 'b');
    const struct {
        const char* what;
        const char* refusal;
        bool large;
        bool watched;
    } cases[] = {
        {"refused before reading", "exit 1", false, true},
        {"refused after reading", "cat > /dev/null; exit 1", false, true},
        {"refused before reading, more than a pipe holds", "exit 1", true, true},
        {"refused after reading, more than a pipe holds", "cat > /dev/null; exit 1", true, true},
        {"refused after reading, by a host that cannot watch the spooler", "cat > /dev/null; exit 1", false, false},
    };
    const auto writeJob = [&](Channels& channels, bool large, int& faults) {
        const auto step = [&](const std::function<void()>& body) {
            if (runErrorOf(body) == err::deviceFault) {
                ++faults;
                body();
            }
        };
        step([&] { channels.open("LPT1", 1, ChannelMode::writing); });
        step([&] { channels.write(1, "Car: FORD, TAURUS, 1990", true); });
        step([&] { channels.padToColumn(1, 20); });
        step([&] { channels.write(1, std::int64_t{35000}, true); });
        if (large) step([&] { channels.write(1, beyondAPipe, true); });
        step([&] { channels.write(1, "End of Report", true); });
        step([&] { channels.close(1); });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"refused", "spooled.out", "printer.out"}) fs::remove(name);
        int faults = 0;
        Channels toFile(screen_, files_, settings(path("printer.out")));
        writeJob(toFile, c.large, faults);
        ASSERT_EQ(faults, 0);

        files_.failOn(HostCall::watch, c.watched ? 0 : ENOSYS);
        Channels spooled(screen_, files_,
                         spooler(std::string("if [ -e refused ]; then cat > spooled.out; else : > refused; ") +
                                 c.refusal + "; fi"));
        writeJob(spooled, c.large, faults);
        EXPECT_EQ(faults, 1);
        EXPECT_FALSE(spooled.isOpen(1));
        EXPECT_EQ(testing::readFile("spooled.out"), testing::readFile("printer.out"));
    }
}

}  // namespace
}  // namespace kelvoran
