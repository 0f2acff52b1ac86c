// "LPT1": the printer, reached one of two ways: a file or device path that
// output is appended to (DevicePrinter), or the system's print spooler
// (SpoolerPrinter). Every fault is error 25, so that the printer dialogue runs
// and the step is tried again; the fault's cause is kept for telling the user.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "files/channel_target.hpp"

namespace kelvoran {

class DeviceWait;
class HostFiles;

struct PrinterSettings {
    // KELVORAN_PRINTER: a file or device path that printer output is appended to.
    std::optional<std::string> path;
    // Used when no path is set: the spooler command the output is piped to.
    std::string spoolerCommand = "lp";
    // A printer that takes no byte for this long, or a spooler that has not
    // finished its job this long after the last byte, is at fault. A working
    // one takes a whole report set at once (a pipe holds 64 KiB, a report set a
    // few), and a local spooler hands a job on well within a second: five
    // seconds is far past a healthy pause, and short enough that the user, who
    // sees only "Printing report to the printer", gets the dialogue before
    // taking the program for hung.
    double stallSeconds = 5.0;
    // The program's wait while the printer takes nothing; none: the host's own.
    DeviceWait* waits = nullptr;

    static PrinterSettings fromEnvironment();
};

// Why the printer last raised error 25.
struct PrinterFault {
    enum class Cause {
        none,
        notOpened,   // the device path could not be opened
        notStarted,  // the spooler could not be started (ENOENT: it is not installed)
        notWritten,  // a write failed (EPIPE: the spooler went away)
        stalled,     // the printer took nothing for the stall time
        notEnded,    // the spooler had not ended its job the stall time after its input
        refused,     // the spooler ended with a failure, or could not be waited for
        notClosed,   // the device failed its close
    };
    PrinterFault() = default;
    PrinterFault(Cause faultCause, int faultErrno, std::string spoolerSaid = {})
        : cause(faultCause), errnoValue(faultErrno), said(std::move(spoolerSaid)) {}

    Cause cause = Cause::none;
    int errnoValue = 0;  // the host's errno, where the cause has one
    // The spooler's first line of error output by then, without its line end;
    // "" where it wrote none, and for a device.
    std::string said;

    bool operator==(const PrinterFault&) const = default;
};

// What both ways of reaching the printer share: the paper's margin, the send
// that waits while the printer takes nothing, and the fault that is raised.
class PrinterTarget : public ByteTarget {
public:
    PrinterTarget(const PrinterTarget&) = delete;
    PrinterTarget& operator=(const PrinterTarget&) = delete;

    // The printer prints 80 columns to a line: text that reaches past the last
    // column goes on at the start of the next line of paper.
    static constexpr int paperColumns = 80;

protected:
    // Each fault's cause goes to lastFault, which outlives the target: a
    // printer that cannot be reached is never a target at all.
    PrinterTarget(HostFiles& files, const PrinterSettings& settings, PrinterFault& lastFault);

    long long columnAfter(long long column) const override;
    // Every byte to fd, waiting while the printer takes none; false, with the
    // cause kept, when it fails or takes nothing for the stall time.
    bool send(int fd, std::string_view bytes);
    // Lets go of the printer and raises error 25: for the cause kept last, or
    // for the one given.
    [[noreturn]] void fault();
    [[noreturn]] void fault(PrinterFault::Cause cause, int errnoValue = 0);
    // Lets go of whatever is held; the retried step reaches the printer afresh.
    virtual void disconnect() = 0;
    // What the printer has said of its trouble so far (PrinterFault::said).
    virtual std::string heard() { return {}; }

    HostFiles& files_;
    const PrinterSettings settings_;
    DeviceWait& waits_;

private:
    void keep(PrinterFault::Cause cause, int errnoValue) { lastFault_ = {cause, errnoValue, heard()}; }

    PrinterFault& lastFault_;
};

// The printer as the settings reach it, at once: one that cannot be reached
// raises error 25, its cause in lastFault.
std::unique_ptr<PrinterTarget> openPrinter(HostFiles& files, const PrinterSettings& settings,
                                           PrinterFault& lastFault);

}  // namespace kelvoran
