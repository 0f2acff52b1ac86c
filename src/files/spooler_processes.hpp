// The print spooler's processes on the real host: each started in a process
// group of its own with its input on a pipe, watched for its end, waited for,
// and stopped with everything it started. The system's files hand their
// spooler calls here; the calls and their results are those of HostFiles.
#pragma once

#include <sys/types.h>

#include <string>

namespace kelvoran {

class SpoolerProcesses {
public:
    int spawn(const std::string& command, int& fd, int& errors, pid_t& pid);
    int watch(pid_t pid, int& fd);
    int wait(pid_t pid);
    void stop(pid_t pid);
};

}  // namespace kelvoran
