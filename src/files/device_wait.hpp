// How the channel layer waits for a device that takes nothing just now: the
// printer, or its spooler finishing a job. The program's own wait shows the
// screen first and, when a signal ends the program, ends at once by unwinding.
#pragma once

namespace kelvoran {

class DeviceWait {
public:
    // Blocks until fd has one of the poll events or the seconds have passed;
    // true when it has.
    virtual bool waitForDevice(int fd, short events, double seconds) = 0;

protected:
    ~DeviceWait() = default;
};

// The host's wait alone: nothing shown, signals not heard.
DeviceWait& plainDeviceWait();

}  // namespace kelvoran
