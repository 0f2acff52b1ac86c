// "LPT1": the printer, a file or device that output is appended to, or the
// system's print spooler. Every fault is error 25, so that the printer dialogue
// runs and the step is tried again.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "files/channel_target.hpp"

namespace kelvoran {

class HostFiles;

struct PrinterSettings {
    // KELVORAN_PRINTER: a file or device path that printer output is appended to.
    std::optional<std::string> path;
    // Used when no path is set: the spooler command the output is piped to.
    std::string spoolerCommand = "lp";

    static PrinterSettings fromEnvironment();
};

class PrinterTarget final : public ByteTarget {
public:
    // The printer is reached at once: one that cannot be reached raises error 25.
    PrinterTarget(HostFiles& files, const PrinterSettings& settings);
    ~PrinterTarget() override;
    PrinterTarget(const PrinterTarget&) = delete;
    PrinterTarget& operator=(const PrinterTarget&) = delete;

    void finish() override;

    // The printer prints 80 columns to a line: text that reaches past the last
    // column goes on at the start of the next line of paper.
    static constexpr int paperColumns = 80;

protected:
    void put(std::string_view bytes) override;
    long long columnAfter(long long column) const override;

private:
    void connect();
    void disconnectSpooler();

    HostFiles& files_;
    PrinterSettings settings_;
    int fd_ = -1;
    pid_t spooler_ = -1;
};

}  // namespace kelvoran
