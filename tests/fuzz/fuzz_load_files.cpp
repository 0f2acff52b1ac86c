// A directory file and a car file of arbitrary bytes loaded through the program
// with the error route armed: the outcome is a loaded schedule or an error
// routed to its stop, never anything else, and neither file changes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/error_route.hpp"
#include "directory/car_file.hpp"
#include "directory/directory_file.hpp"
#include "files/host_files.hpp"
#include "program/run_program.hpp"
#include "support/data_directory.hpp"
#include "support/memory_backend.hpp"

using namespace kelvoran;

namespace {

// One data directory for the whole run, emptied for every input.
const kelvoran::testing::DataDirectory& dataDirectory() {
    static const kelvoran::testing::DataDirectory directory;
    return directory;
}

void empty() {
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dataDirectory();
    empty();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The directory file, a NUL, the car file.
    const std::size_t split = bytes.find('\0');
    const std::string directoryBytes = bytes.substr(0, split);
    const std::string carBytes = split == std::string::npos ? "" : bytes.substr(split + 1);
    kelvoran::testing::writeFile("KELVORAN.CFG", directoryBytes);

    MemoryBackend backend;
    Console console(backend);
    ProgramContext program(console, systemHostFiles());
    backend.pressLater("k");  // the end-of-program prompt
    bool loaded = false;
    std::string carName;
    try {
        const int status = runGuarded(program, [&] {
            loadDirectory(program);
            if (program.state.directory.count < 1) return;
            const DirectoryEntry& entry = program.state.entry(1);
            program.state.car = {entry.make, entry.model, entry.year};
            carName = carFileNameOf(entry);
            if (!isPlainFileName(carName)) return;
            kelvoran::testing::writeFile(carName, carBytes);
            loadCarFile(program);
            loaded = true;
        });
        // Every error is routed to a stop once armed, which ends with status 1
        // and leaves its message; nothing else ends the run.
        if (status != 0 && status != 1) __builtin_trap();
        if (status == 1 && (loaded || backend.leftMessages.empty() ||
                            backend.leftMessages[0].find("stopped by error") == std::string::npos))
            __builtin_trap();
    } catch (const KeysExhausted&) {
        // A car file the directory names under another spelling is missing:
        // the add-car form waits for keys. That is the route's recovery at work.
    }
    if (kelvoran::testing::readFile("KELVORAN.CFG") != directoryBytes) __builtin_trap();
    if (!carName.empty() && isPlainFileName(carName) && std::filesystem::exists(carName) &&
        kelvoran::testing::readFile(carName) != carBytes)
        __builtin_trap();
    return 0;
}
