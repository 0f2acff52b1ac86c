// Numbered run-time errors and the way the program ends.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace kelvoran {

// Error numbers raised by the console, number and channel layers.
namespace err {
inline constexpr int illegalFunctionCall = 5;
inline constexpr int overflow = 6;
inline constexpr int deviceTimeout = 24;
inline constexpr int deviceFault = 25;
inline constexpr int outOfPaper = 27;
inline constexpr int badFileName = 52;
inline constexpr int fileNotFound = 53;
inline constexpr int badFileMode = 54;
inline constexpr int fileAlreadyOpen = 55;
inline constexpr int deviceIoError = 57;
inline constexpr int diskFull = 61;
inline constexpr int inputPastEnd = 62;
inline constexpr int deviceUnavailable = 68;
inline constexpr int permissionDenied = 70;
inline constexpr int diskNotReady = 71;
inline constexpr int diskMediaError = 72;
inline constexpr int pathFileAccess = 75;
inline constexpr int pathNotFound = 76;
}  // namespace err

// The message text of an error number ("Unprintable error" for unknown ones).
std::string errorMessage(int number);

// An error that stops the operation raising it; the error route decides what follows.
class RunError : public std::runtime_error {
public:
    explicit RunError(int number, std::string file = {});
    int number() const { return number_; }
    // The data file the error concerns, as the directory spells it; "" when it
    // concerns none. The channel layer names the file of the channel that raised it.
    const std::string& file() const { return file_; }

private:
    int number_;
    std::string file_;
};

[[noreturn]] void raiseError(int number);
[[noreturn]] void raiseError(int number, std::string file);

// Every way out of the program unwinds with this to the one end of the run,
// which drops the open channels, shows the end-of-program prompt when asked,
// and returns the exit status to main, which gives the terminal back.
struct ProgramEnd {
    // Escape, STOP and an error end are the program's own; a signal and Break
    // come from outside, wherever the user is.
    enum class Cause { quit, stop, error, signal, breakKey };
    Cause cause;
    int status;
    bool prompt;

    static ProgramEnd quit() { return {Cause::quit, 0, false}; }
    // The program stops only after an error it could not handle: a failure.
    static ProgramEnd stopped() { return {Cause::stop, 1, true}; }
    static ProgramEnd failed() { return {Cause::error, 255, true}; }
    static ProgramEnd bySignal(int signalNumber) { return {Cause::signal, 128 + signalNumber, false}; }
    static ProgramEnd byBreak() { return {Cause::breakKey, 0, true}; }

    // An end from outside keeps what the user has recorded and not yet saved.
    bool fromOutside() const { return cause == Cause::signal || cause == Cause::breakKey; }
};

}  // namespace kelvoran
