// "LPT1": the printer, a file or device that output is appended to, or the
// system's print spooler. Every fault is error 25, so that the printer dialogue
// runs and the step is tried again.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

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

class PrinterTarget final : public ByteTarget {
public:
    // The printer is reached at once: one that cannot be reached raises error 25.
    PrinterTarget(HostFiles& files, const PrinterSettings& settings);
    // Drops the printer without finishing: a spooler is stopped, so that an
    // unfinished job is never printed.
    ~PrinterTarget() override;
    PrinterTarget(const PrinterTarget&) = delete;
    PrinterTarget& operator=(const PrinterTarget&) = delete;

    // A spooler that failed during the job, refuses it or does not finish it
    // raises error 25 here and keeps the job: finishing again hands all of it
    // to a new spooler.
    void finish() override;

    // The printer prints 80 columns to a line: text that reaches past the last
    // column goes on at the start of the next line of paper.
    static constexpr int paperColumns = 80;

protected:
    void put(std::string_view bytes) override;
    long long columnAfter(long long column) const override;

private:
    bool spooled() const { return !settings_.path; }
    void connect();
    // Every byte, waiting while the printer takes none; false when it fails or
    // takes nothing for the stall time.
    bool send(std::string_view bytes);
    void endSpoolerJob();
    // Lets go of the printer after a fault (a spooler is stopped); the retried
    // step reaches it afresh.
    void disconnect();
    [[noreturn]] void fault();

    HostFiles& files_;
    PrinterSettings settings_;
    DeviceWait& waits_;
    int fd_ = -1;
    pid_t spooler_ = -1;
    int spoolerEnd_ = -1;  // readable once the spooler has ended; -1 where the host cannot tell
    // With a spooler, every byte of the job so far: a spooler that fails takes
    // the job with it, so the next one is sent all of it.
    std::string job_;
    bool failedDuringJob_ = false;
    bool finished_ = false;
};

}  // namespace kelvoran
