// Typed-line entry over arbitrary key sequences, anywhere on the screen: it
// returns an item, asks again, or ends the program, and never writes outside
// the screen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/line_input.hpp"
#include "console/console.hpp"
#include "errors/errors.hpp"
#include "support/memory_backend.hpp"

using namespace kelvoran;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    MemoryBackend backend;
    Console console(backend);
    Screen& screen = console.screen();
    screen.moveCursor(data[0] % 25 + 1, data[1] % 80 + 1);
    // Extended keys come as a 0 byte and the scan code, like the keyboard sends them.
    for (std::size_t i = 3; i < size; ++i) {
        if (data[i] == 0 && i + 1 < size) {
            backend.press(keys::extended(data[++i]));
        } else {
            backend.press(std::string(1, static_cast<char>(data[i])));
        }
    }
    try {
        for (;;) {
            if (data[2] % 2 == 0)
                lineInputText(console, "");
            else
                lineInputNumber(console, "? ");
        }
    } catch (const KeysExhausted&) {
    } catch (const ProgramEnd&) {
    }
    return 0;
}
