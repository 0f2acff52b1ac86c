/*
 * Takes the time and date from the system clock and hands device waits to the plain waiter; a
 * timed key wait returns false at once.
 */
#include "console/headless_backend.hpp"

#include <stdexcept>

#include "console/system_clock.hpp"
#include "files/device_wait.hpp"

namespace kelvoran {

bool HeadlessBackend::waitForKey(std::optional<double> timeoutSeconds) {
    // With no timeout the wait could never end, so it throws.
    if (!timeoutSeconds) throw std::logic_error("a key was awaited without a terminal");
    return false;
}

bool HeadlessBackend::waitForDevice(int fd, short events, double seconds) {
    return plainDeviceWait().waitForDevice(fd, events, seconds);
}

double HeadlessBackend::timeOfDay() { return systemTimeOfDay(); }

double HeadlessBackend::monotonicSeconds() { return systemMonotonicSeconds(); }

Date HeadlessBackend::today() { return systemToday(); }

}  // namespace kelvoran
