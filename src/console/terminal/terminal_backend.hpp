// The real terminal: its terminfo entry read, its modes set, the screen model
// shown through the painter (the one writer of the terminal), the keys read and
// decoded (pastes bracketed, keys typed while the terminal is too small
// dropped, Ctrl+L a redraw of the whole screen), and the terminal given back
// on every way out.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "console/backend.hpp"

namespace kelvoran {

class TerminalBackend : public Backend {
public:
    // Takes over the terminal; throws std::runtime_error with a message for the
    // user when standard input or output is not a terminal.
    TerminalBackend();
    // Gives the terminal back, then writes the left messages to standard error.
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void present(const Screen& screen) override;
    std::string pollKey() override;
    bool waitForKey(std::optional<double> timeoutSeconds) override;
    void discardKeys() override;
    bool waitForDevice(int fd, short events, double seconds) override;
    void beep() override;
    void startTone(int hertz, double seconds) override;
    double timeOfDay() override;
    double monotonicSeconds() override;
    void sleepSeconds(double seconds) override;
    Date today() override;
    void leaveMessage(const std::string& line) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kelvoran
