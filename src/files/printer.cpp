#include "files/printer.hpp"

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "errors/errors.hpp"
#include "files/device_wait.hpp"
#include "files/host_files.hpp"

namespace kelvoran {

PrinterSettings PrinterSettings::fromEnvironment() {
    PrinterSettings settings;
    const char* path = std::getenv("KELVORAN_PRINTER");
    if (path != nullptr && *path != '\0') settings.path = path;
    return settings;
}

PrinterTarget::PrinterTarget(HostFiles& files, const PrinterSettings& settings)
    : files_(files), settings_(settings), waits_(settings.waits ? *settings.waits : plainDeviceWait()) {
    connect();
}

PrinterTarget::~PrinterTarget() { disconnect(); }

void PrinterTarget::connect() {
    if (fd_ >= 0) return;
    if (!spooled()) {
        if (files_.openAppend(*settings_.path, fd_) != 0) {
            fd_ = -1;
            raiseError(err::deviceFault);
        }
        return;
    }
    if (files_.spawnSpooler(settings_.spoolerCommand, fd_, spooler_) != 0) {
        fd_ = -1;
        spooler_ = -1;
        raiseError(err::deviceFault);
    }
    if (files_.watchSpooler(spooler_, spoolerEnd_) != 0) spoolerEnd_ = -1;
}

bool PrinterTarget::send(std::string_view bytes) {
    using Clock = std::chrono::steady_clock;
    auto lastTaken = Clock::now();
    while (!bytes.empty()) {
        std::size_t taken = 0;
        const int error = files_.writeNow(fd_, bytes, taken);
        if (taken > 0) {
            bytes.remove_prefix(taken);
            lastTaken = Clock::now();
            continue;
        }
        if (error != EAGAIN) return false;
        const double left =
            settings_.stallSeconds - std::chrono::duration<double>(Clock::now() - lastTaken).count();
        if (left <= 0 || !waits_.waitForDevice(fd_, POLLOUT, left)) return false;
    }
    return true;
}

void PrinterTarget::put(std::string_view bytes) {
    if (spooled()) {
        // A spooler prints only a whole job: one that fails is stopped and the
        // job kept, and its end reports the fault (each step then sent once).
        job_ += bytes;
        if (spooler_ >= 0 && !send(bytes)) {
            disconnect();
            failedDuringJob_ = true;
        }
        return;
    }
    connect();
    if (!send(bytes)) fault();
}

long long PrinterTarget::columnAfter(long long column) const {
    return column > paperColumns ? (column - 1) % paperColumns + 1 : column;
}

void PrinterTarget::endSpoolerJob() {
    if (spooler_ < 0) {
        // The user hears of a spooler that failed before the next one is tried.
        if (std::exchange(failedDuringJob_, false)) raiseError(err::deviceFault);
        connect();
        if (!send(job_)) fault();
    }
    // The end of its input tells the spooler that the job is whole.
    files_.close(fd_);
    fd_ = -1;
    if (spoolerEnd_ >= 0 && !waits_.waitForDevice(spoolerEnd_, POLLIN, settings_.stallSeconds)) fault();
    const int error = files_.waitSpooler(spooler_);
    spooler_ = -1;
    disconnect();
    if (error != 0) raiseError(err::deviceFault);
    job_.clear();
    finished_ = true;
}

void PrinterTarget::finish() {
    if (finished_) return;
    if (spooled()) {
        endSpoolerJob();
        return;
    }
    finished_ = true;
    if (fd_ < 0) return;
    const int error = files_.close(fd_);
    fd_ = -1;
    if (error != 0) raiseError(err::deviceFault);
}

void PrinterTarget::disconnect() {
    // Stopped before its input ends, a spooler never takes a cut job for whole.
    if (spooler_ >= 0) files_.stopSpooler(spooler_);
    spooler_ = -1;
    if (fd_ >= 0) files_.close(fd_);
    fd_ = -1;
    if (spoolerEnd_ >= 0) files_.close(spoolerEnd_);
    spoolerEnd_ = -1;
}

void PrinterTarget::fault() {
    disconnect();
    raiseError(err::deviceFault);
}

}  // namespace kelvoran
