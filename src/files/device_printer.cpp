/*
 * Appends printer output to a path through HostFiles, opening it at construction and again at the
 * next put when no descriptor is held.
 */
#include "files/device_printer.hpp"

#include "files/host_files.hpp"

namespace kelvoran {

DevicePrinter::DevicePrinter(HostFiles& files, const PrinterSettings& settings, PrinterFault& lastFault)
    : PrinterTarget(files, settings, lastFault) {
    connect();
}

DevicePrinter::~DevicePrinter() { disconnect(); }

void DevicePrinter::connect() {
    if (fd_ >= 0) return;
    if (const int error = files_.openAppend(*settings_.path, fd_); error != 0) {
        fd_ = -1;
        fault(PrinterFault::Cause::notOpened, error);
    }
}

void DevicePrinter::put(std::string_view bytes) {
    connect();
    if (!send(fd_, bytes)) fault();
}

void DevicePrinter::finish() {
    if (finished_) return;
    // Set before the close, so that a close that faults is not tried again by a later finish.
    finished_ = true;
    if (fd_ < 0) return;
    const int error = files_.close(fd_);
    fd_ = -1;
    if (error != 0) fault(PrinterFault::Cause::notClosed, error);
}

void DevicePrinter::disconnect() {
    // The result is dropped here; finish is what reports a failed close.
    if (fd_ >= 0) files_.close(fd_);
    fd_ = -1;
}

}  // namespace kelvoran
