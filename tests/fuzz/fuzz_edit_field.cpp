// The field editor over arbitrary key sequences, fields of any width at any
// place on a row: the text keeps its width, and nothing is drawn outside the
// field and the cell after it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/keys.hpp"
#include "editing/field_editor.hpp"
#include "errors/errors.hpp"
#include "files/host_files.hpp"
#include "support/memory_backend.hpp"

using namespace kelvoran;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    MemoryBackend backend;
    Console console(backend);
    ProgramContext program(console, systemHostFiles());
    Screen& screen = program.screen;
    const int row = data[0] % 24 + 1;
    const int column = data[1] % 80 + 1;
    const auto width = static_cast<std::int16_t>(data[2] % 40 + 1);
    program.state.deletePrefixArmed = (data[3] & 1) != 0;
    for (std::size_t i = 4; i < size; ++i) {
        if (data[i] == 0 && i + 1 < size)
            backend.press(keys::extended(data[++i]));
        else
            backend.press(std::string(1, static_cast<char>(data[i])));
    }
    const Screen before = screen;
    std::string text = std::string(static_cast<std::size_t>(data[3] >> 1) % 50, 'x');
    try {
        for (;;) {
            screen.moveCursor(row, column);
            std::int16_t direction = 0;
            const std::string edited = editField(program, text, width, direction);
            if (edited.size() != static_cast<std::size_t>(width) || text != edited) __builtin_trap();
            if (direction < -1 || direction > 1) __builtin_trap();
        }
    } catch (const KeysExhausted&) {
    } catch (const RunError& error) {
        // A field that does not fit its row is refused before anything is drawn.
        if (error.number() != err::illegalFunctionCall || column + width <= 80) __builtin_trap();
    }
    for (int r = 1; r <= Screen::rows; ++r)
        for (int c = 1; c <= Screen::columns; ++c)
            if ((r != row || c < column || c > column + width) && !(screen.cell(r, c) == before.cell(r, c)))
                __builtin_trap();
    return 0;
}
