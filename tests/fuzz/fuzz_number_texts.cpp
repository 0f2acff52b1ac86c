// Number texts and the numeric pictures over arbitrary values: never more than
// the field or the overflow form, never anything but the picture's characters.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "errors/errors.hpp"
#include "text/numbers.hpp"

using namespace kelvoran;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    std::int64_t value;
    std::memcpy(&value, data, sizeof value);
    const Money money = Money::fromUnits(value);
    const std::string plain = numberText(value);
    if (printItem(value) != plain + " ") __builtin_trap();
    numberText(money);
    for (const char* picture : {"#######", "########"}) {
        const std::string text = numericPicture(picture, value);
        if (text.size() < std::strlen(picture) || (text.size() > std::strlen(picture) && text[0] != '%')) __builtin_trap();
    }
    const std::string cost = numericPicture("$$###.##", money);
    if (cost.size() < 8) __builtin_trap();
    try {
        numericPicture(std::string(reinterpret_cast<const char*>(data) + 8, size - 8), value);
    } catch (const RunError& error) {
        if (error.number() != err::illegalFunctionCall) __builtin_trap();
    }
    return 0;
}
