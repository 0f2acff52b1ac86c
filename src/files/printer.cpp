/*
 * Pushes bytes to a descriptor until all are taken or the stall time runs out, and turns trouble
 * into a kept cause and a device error. send only keeps the cause and returns false; fault() lets
 * go of the printer and raises. openPrinter picks the device path when one is set, else the
 * spooler.
 */
#include "files/printer.hpp"

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "errors/errors.hpp"
#include "files/device_printer.hpp"
#include "files/device_wait.hpp"
#include "files/host_files.hpp"
#include "files/spooler_printer.hpp"

namespace kelvoran {

PrinterSettings PrinterSettings::fromEnvironment() {
    PrinterSettings settings;
    const char* path = std::getenv("KELVORAN_PRINTER");
    // An empty variable counts as unset, which leaves the spooler in use.
    if (path != nullptr && *path != '\0') settings.path = path;
    return settings;
}

PrinterTarget::PrinterTarget(HostFiles& files, const PrinterSettings& settings, PrinterFault& lastFault)
    : files_(files),
      settings_(settings),
      waits_(settings.waits ? *settings.waits : plainDeviceWait()),
      lastFault_(lastFault) {}

long long PrinterTarget::columnAfter(long long column) const {
    // 80 stays 80, 81 becomes 1 and 160 becomes 80.
    return column > paperColumns ? (column - 1) % paperColumns + 1 : column;
}

bool PrinterTarget::send(int fd, std::string_view bytes) {
    using Clock = std::chrono::steady_clock;
    auto lastTaken = Clock::now();
    while (!bytes.empty()) {
        std::size_t taken = 0;
        const int error = files_.writeNow(fd, bytes, taken);
        if (taken > 0) {
            bytes.remove_prefix(taken);
            // Any progress restarts the stall time, so a slow printer is not at fault.
            lastTaken = Clock::now();
            continue;
        }
        if (error != EAGAIN) {
            keep(PrinterFault::Cause::notWritten, error);
            return false;
        }
        // Counted from the last byte taken: with 5 seconds allowed and 3.5 gone, the wait gets
        // 1.5, and waking without progress does not extend it.
        const double left =
            settings_.stallSeconds - std::chrono::duration<double>(Clock::now() - lastTaken).count();
        if (left <= 0 || !waits_.waitForDevice(fd, POLLOUT, left)) {
            keep(PrinterFault::Cause::stalled, 0);
            return false;
        }
    }
    return true;
}

void PrinterTarget::fault() {
    disconnect();
    raiseError(err::deviceFault);
}

void PrinterTarget::fault(PrinterFault::Cause cause, int errnoValue) {
    // The cause is kept before disconnect() runs, as keep() also asks heard().
    keep(cause, errnoValue);
    fault();
}

std::unique_ptr<PrinterTarget> openPrinter(HostFiles& files, const PrinterSettings& settings,
                                           PrinterFault& lastFault) {
    if (settings.path) return std::make_unique<DevicePrinter>(files, settings, lastFault);
    return std::make_unique<SpoolerPrinter>(files, settings, lastFault);
}

}  // namespace kelvoran
