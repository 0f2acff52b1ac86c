// The printer as a file or device path (KELVORAN_PRINTER): opened for
// appending, each write handed on at once, so that a printer that goes away
// faults on the step that met it.
#pragma once

#include "files/printer.hpp"

namespace kelvoran {

class DevicePrinter final : public PrinterTarget {
public:
    // Opens the path: one that cannot be opened raises error 25.
    DevicePrinter(HostFiles& files, const PrinterSettings& settings, PrinterFault& lastFault);
    ~DevicePrinter() override;

    void finish() override;

protected:
    void put(std::string_view bytes) override;

private:
    // Opens the path again after a fault let it go.
    void connect();
    void disconnect() override;

    int fd_ = -1;
    bool finished_ = false;
};

}  // namespace kelvoran
