// The terminal key decoder over arbitrary bytes arriving at arbitrary times:
// every key it gives is one character or code 0 and a scan code.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/keys.hpp"
#include "console/terminal/key_decoder.hpp"

using namespace kelvoran;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KeyDecoder decoder;
    double now = 0;
    std::size_t i = 0;
    // Each chunk: a length byte (its top bits the pause before it), then the bytes.
    while (i < size) {
        const std::size_t length = std::min<std::size_t>(data[i] % 16, size - i - 1);
        now += (data[i] >> 4) * 0.005;
        decoder.advance(now);
        decoder.feed(std::string(reinterpret_cast<const char*>(data) + i + 1, length), now);
        i += length + 1;
        while (decoder.hasKey()) {
            const std::string key = decoder.takeKey();
            if (key.size() != 1 && !keys::isExtended(key)) __builtin_trap();
        }
    }
    if (const auto deadline = decoder.deadline()) {
        decoder.advance(*deadline + 1);
        if (decoder.deadline()) __builtin_trap();  // a deadline that never settles would keep waking the program
    }
    while (decoder.hasKey()) decoder.takeKey();
    return 0;
}
