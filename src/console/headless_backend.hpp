// A backend for work without a terminal (the command-line reports and the
// export): nothing is shown, no key ever comes, the clock is the system's.
#pragma once

#include "console/backend.hpp"

namespace kelvoran {

class HeadlessBackend : public Backend {
public:
    void present(const Screen&) override {}
    std::string pollKey() override { return ""; }
    // Nothing can answer: a wait for a key is a fault of the caller.
    bool waitForKey(std::optional<double> timeoutSeconds) override;
    void discardKeys() override {}
    bool waitForDevice(int fd, short events, double seconds) override;
    void beep() override {}
    void startTone(int, double) override {}
    double timeOfDay() override;
    double monotonicSeconds() override;
    void sleepSeconds(double) override {}
    Date today() override;
    void leaveMessage(const std::string&) override {}
};

}  // namespace kelvoran
