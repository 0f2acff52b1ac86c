// The printer as the system's print spooler (lp when no path is set): the
// output piped to it as one job, which its end makes whole. A spooler prints
// a whole job or nothing, so the job is kept until the spooler has taken it.
#pragma once

#include <sys/types.h>

#include <string>

#include "files/printer.hpp"

namespace kelvoran {

class SpoolerPrinter final : public PrinterTarget {
public:
    // Starts the spooler: one that cannot be started raises error 25.
    SpoolerPrinter(HostFiles& files, const PrinterSettings& settings, PrinterFault& lastFault);
    // Drops the job unfinished: the spooler is stopped, so that a cut job is
    // never printed.
    ~SpoolerPrinter() override;

    // A spooler that failed during the job, refuses it or does not finish it
    // raises error 25 here and keeps the job: finishing again hands all of it
    // to a new spooler.
    void finish() override;

protected:
    // A spooler that fails here is stopped and the job kept; the job's end
    // reports the fault, so that each step is still sent once.
    void put(std::string_view bytes) override;

    std::string heard() override;

private:
    void connect();
    void disconnect() override;

    pid_t spooler_ = -1;
    int fd_ = -1;          // the spooler's input
    int errors_ = -1;      // the spooler's error output
    std::string said_;     // the start of it, read so far
    int spoolerEnd_ = -1;  // readable once the spooler has ended; -1 where the host cannot tell
    // Every byte of the job so far: a spooler that fails takes the job with
    // it, so the next one is sent all of it.
    std::string job_;
    bool failedDuringJob_ = false;
    bool finished_ = false;
};

}  // namespace kelvoran
