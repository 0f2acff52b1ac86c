#include "files/printer.hpp"

#include <cstdlib>

#include "errors/errors.hpp"
#include "files/host_files.hpp"

namespace kelvoran {

PrinterSettings PrinterSettings::fromEnvironment() {
    PrinterSettings settings;
    const char* path = std::getenv("KELVORAN_PRINTER");
    if (path != nullptr && *path != '\0') settings.path = path;
    return settings;
}

PrinterTarget::PrinterTarget(HostFiles& files, const PrinterSettings& settings) : files_(files), settings_(settings) {
    connect();
}

PrinterTarget::~PrinterTarget() {
    if (fd_ < 0) return;
    if (spooler_ >= 0) {
        try {
            disconnectSpooler();
        } catch (const RunError&) {
        }
    } else {
        files_.close(fd_);
    }
}

void PrinterTarget::connect() {
    if (fd_ >= 0) return;
    const int error = settings_.path ? files_.openAppend(*settings_.path, fd_)
                                     : files_.spawnSpooler(settings_.spoolerCommand, fd_, spooler_);
    if (error != 0) {
        fd_ = -1;
        spooler_ = -1;
        raiseError(err::deviceFault);
    }
}

void PrinterTarget::disconnectSpooler() {
    files_.close(fd_);
    fd_ = -1;
    const int error = files_.waitSpooler(spooler_);
    spooler_ = -1;
    if (error != 0) raiseError(err::deviceFault);
}

void PrinterTarget::put(std::string_view bytes) {
    connect();
    if (files_.write(fd_, bytes) != 0) {
        // A spooler that went away is started again by the retried write.
        if (spooler_ >= 0) disconnectSpooler();
        raiseError(err::deviceFault);
    }
}

long long PrinterTarget::columnAfter(long long column) const {
    return column > paperColumns ? (column - 1) % paperColumns + 1 : column;
}

void PrinterTarget::finish() {
    if (fd_ < 0) return;
    if (spooler_ >= 0) {
        disconnectSpooler();
        return;
    }
    const int error = files_.close(fd_);
    fd_ = -1;
    if (error != 0) raiseError(err::deviceFault);
}

}  // namespace kelvoran
