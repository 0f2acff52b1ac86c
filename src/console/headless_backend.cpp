#include "console/headless_backend.hpp"

#include <stdexcept>

#include "console/system_clock.hpp"

namespace kelvoran {

bool HeadlessBackend::waitForKey(std::optional<double> timeoutSeconds) {
    if (!timeoutSeconds) throw std::logic_error("a key was awaited without a terminal");
    return false;
}

double HeadlessBackend::timeOfDay() { return systemTimeOfDay(); }

double HeadlessBackend::monotonicSeconds() { return systemMonotonicSeconds(); }

Date HeadlessBackend::today() { return systemToday(); }

}  // namespace kelvoran
