/*
 * Waits on one descriptor with poll against a fixed end time, so that interrupted waits resume
 * with only what is left.
 */
#include "files/device_wait.hpp"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace kelvoran {

namespace {

class PlainDeviceWait final : public DeviceWait {
public:
    bool waitForDevice(int fd, short events, double seconds) override {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        pollfd watched{fd, events, 0};
        for (;;) {
            // Rounded up so that a fraction of a millisecond still waits, and held at 0 below,
            // since poll takes a negative timeout as no limit.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            const int ready = ::poll(&watched, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
            if (ready > 0) return true;
            if (ready == 0 || errno != EINTR) return false;
        }
    }
};

}  // namespace

DeviceWait& plainDeviceWait() {
    static PlainDeviceWait wait;
    return wait;
}

}  // namespace kelvoran
