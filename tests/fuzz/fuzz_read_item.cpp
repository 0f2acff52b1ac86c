// Items of every kind read from arbitrary bytes: a text, or a number taken as
// a 16-bit, a 32-bit or a money value, chosen by the first bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "errors/errors.hpp"
#include "files/disk_file.hpp"
#include "text/numbers.hpp"

using namespace kelvoran;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t kinds = std::min<std::size_t>(data[0] % 16 + 1, size - 1);
    DiskReader reader(std::string(reinterpret_cast<const char*>(data) + 1 + kinds, size - 1 - kinds));
    for (std::size_t i = 0; i < 64; ++i) {
        const int kind = kinds == 0 ? 0 : data[1 + i % kinds] % 4;
        try {
            const std::string item = reader.readItem(kind != 0);
            if (item.size() > 32767) __builtin_trap();
            const long double value = item.empty() ? 0.0L : readNumber(item);
            if (kind == 1) toInt16(value);
            if (kind == 2) toInt32(value);
            if (kind == 3) toMoney(value);
        } catch (const RunError& error) {
            if (error.number() == err::inputPastEnd) break;
            if (error.number() != err::overflow) __builtin_trap();
        }
    }
    return 0;
}
