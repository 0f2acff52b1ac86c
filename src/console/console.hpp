// The screen model with its backend: keys, tones and the clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/backend.hpp"
#include "console/screen.hpp"
#include "files/device_wait.hpp"

namespace kelvoran {

// The program renders only here, as it is about to wait (waitKey, waitForKey,
// sleep, a tone after a tone) or where a message must be seen before work
// (showNow): screens draw into the model and never repaint.
class Console : public DeviceWait {
public:
    explicit Console(Backend& backend);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    Screen& screen() { return screen_; }
    Backend& backend() { return backend_; }

    // The key text of the next waiting key, or "" at once.
    std::string readKey();
    // Renders, then blocks until a key arrives and returns it.
    std::string waitKey();
    // Renders, then blocks until a key waits or the time passes; the key stays waiting.
    bool waitForKey(double seconds);
    // Renders, then sleeps.
    void sleep(double seconds);
    // Renders, then waits for a device (the printer) as the backend does.
    bool waitForDevice(int fd, short events, double seconds) override;
    // Renders without a wait: a message that announces work is seen before the
    // work starts, however long it takes until the next wait.
    void showNow();

    void beep();
    // Duration in ticks of the 18.2-per-second clock. Waits for the tone before
    // to end; dropped when a key waits or arrives meanwhile.
    void playTone(int hertz, double ticks);
    double timeOfDay();
    Date today();

    // The end-of-program prompt: "Hit any key to return to system", a short pause,
    // earlier keys dropped, one key.
    void endOfProgramPrompt();

private:
    Backend& backend_;
    Screen screen_;
    double toneEnd_ = 0;
};

}  // namespace kelvoran
