#include "console/terminal/terminal_backend.hpp"

#include <stdexcept>

namespace kelvoran {

struct TerminalBackend::State {};

TerminalBackend::TerminalBackend() { throw std::runtime_error("kelvoran: the terminal backend is not ready yet"); }
TerminalBackend::~TerminalBackend() = default;
void TerminalBackend::present(const Screen&) {}
std::string TerminalBackend::pollKey() { return {}; }
bool TerminalBackend::waitForKey(std::optional<double>) { return false; }
void TerminalBackend::discardKeys() {}
void TerminalBackend::beep() {}
void TerminalBackend::startTone(int, double) {}
double TerminalBackend::timeOfDay() { return 0; }
double TerminalBackend::monotonicSeconds() { return 0; }
void TerminalBackend::sleepSeconds(double) {}
Date TerminalBackend::today() { return {}; }
void TerminalBackend::leaveMessage(const std::string&) {}

}  // namespace kelvoran
