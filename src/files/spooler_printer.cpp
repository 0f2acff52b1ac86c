#include "files/spooler_printer.hpp"

#include <poll.h>

#include <utility>

#include "errors/errors.hpp"
#include "files/device_wait.hpp"
#include "files/host_files.hpp"

namespace kelvoran {

SpoolerPrinter::SpoolerPrinter(HostFiles& files, const PrinterSettings& settings, PrinterFault& lastFault)
    : PrinterTarget(files, settings, lastFault) {
    connect();
}

SpoolerPrinter::~SpoolerPrinter() { disconnect(); }

void SpoolerPrinter::connect() {
    if (fd_ >= 0) return;
    said_.clear();
    if (const int error = files_.spawnSpooler(settings_.spoolerCommand, fd_, errors_, spooler_); error != 0) {
        fd_ = -1;
        errors_ = -1;
        spooler_ = -1;
        fault(PrinterFault::Cause::notStarted, error);
    }
    if (files_.watchSpooler(spooler_, spoolerEnd_) != 0) spoolerEnd_ = -1;
}

void SpoolerPrinter::put(std::string_view bytes) {
    job_ += bytes;
    if (spooler_ >= 0 && !send(fd_, bytes)) {
        disconnect();
        failedDuringJob_ = true;
    }
}

void SpoolerPrinter::finish() {
    if (finished_) return;
    if (spooler_ < 0) {
        // The user hears of a spooler that failed before the next one is tried.
        if (std::exchange(failedDuringJob_, false)) raiseError(err::deviceFault);
        connect();
        if (!send(fd_, job_)) fault();
    }
    // The end of its input tells the spooler that the job is whole.
    files_.close(fd_);
    fd_ = -1;
    if (spoolerEnd_ >= 0 && !waits_.waitForDevice(spoolerEnd_, POLLIN, settings_.stallSeconds))
        fault(PrinterFault::Cause::notEnded);
    const int error = files_.waitSpooler(spooler_);
    spooler_ = -1;
    if (error != 0) fault(PrinterFault::Cause::refused, error);
    disconnect();
    job_.clear();
    finished_ = true;
}

namespace {
// Far more than a line of a message: what a spooler says is never held whole.
constexpr std::size_t mostHeard = 1024;
}  // namespace

std::string SpoolerPrinter::heard() {
    if (errors_ >= 0 && said_.size() < mostHeard && said_.find('\n') == std::string::npos)
        files_.readNow(errors_, said_, mostHeard - said_.size());
    std::string line = said_.substr(0, said_.find('\n'));
    if (line.ends_with('\r')) line.pop_back();
    return line;
}

void SpoolerPrinter::disconnect() {
    // Stopped before its input ends, a spooler never takes a cut job for whole.
    if (spooler_ >= 0) files_.stopSpooler(spooler_);
    spooler_ = -1;
    if (fd_ >= 0) files_.close(fd_);
    fd_ = -1;
    if (spoolerEnd_ >= 0) files_.close(spoolerEnd_);
    spoolerEnd_ = -1;
    if (errors_ >= 0) files_.close(errors_);
    errors_ = -1;
}

}  // namespace kelvoran
