// The number reader over arbitrary text, and the rounding into each kind.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "errors/errors.hpp"
#include "text/numbers.hpp"

using namespace kelvoran;

// Reads a number from the input bytes and rounds it into three kinds, trapping when the end
// position lies beyond the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t end = 0;
    const long double value = readNumber(text, end);
    if (end > text.size()) __builtin_trap();
    for (int kind = 0; kind < 3; ++kind) {
        try {
            if (kind == 0) toInt16(value);
            if (kind == 1) toInt32(value);
            if (kind == 2) toMoney(value);
        } catch (const RunError& error) {
            // Any value may be too large for a kind, so overflow is the one error accepted.
            if (error.number() != err::overflow) __builtin_trap();
        }
    }
    return 0;
}
