#include "console/terminal/glyph_table.hpp"

#include <langinfo.h>

#include <climits>
#include <cwchar>
#include <string_view>
#include <utility>

#include "text/cp437.hpp"
#include "text/utf8.hpp"

namespace kelvoran {

namespace {

// In the locale's encoding, "?" where it has none.
std::string localeBytes(wchar_t glyph) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t length = std::wcrtomb(bytes, glyph, &state);
    return length == static_cast<std::size_t>(-1) ? std::string("?") : std::string(bytes, length);
}

}  // namespace

GlyphTable::GlyphTable() {
    // The first code of each glyph, through a small table by glyph (no code
    // shows the glyph 0, which marks a free place).
    std::array<std::pair<wchar_t, std::uint8_t>, 512> firstByGlyph{};
    const bool utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
    for (int code = 0; code < 256; ++code) {
        auto glyph = static_cast<wchar_t>(cp437Glyph(static_cast<std::uint8_t>(code)));
        if (::wcwidth(glyph) != 1) glyph = L'?';
        std::size_t place = static_cast<std::size_t>(glyph) * 31 % firstByGlyph.size();
        while (firstByGlyph[place].first != 0 && firstByGlyph[place].first != glyph) {
            place = (place + 1) % firstByGlyph.size();
        }
        if (firstByGlyph[place].first == 0) firstByGlyph[place] = {glyph, static_cast<std::uint8_t>(code)};
        sameAs_[code] = firstByGlyph[place].second;
        bytes_[code] = utf8 ? utf8Bytes(static_cast<char32_t>(glyph)) : localeBytes(glyph);
    }
}

}  // namespace kelvoran
