#include "console/terminal/looks.hpp"

#include <algorithm>

namespace kelvoran {

namespace {

// PC colour numbers 0-7 in the terminal's (ANSI) order.
constexpr int ansiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int ansiBlack = 0, ansiWhite = 7;

constexpr int lightBackground = 7;

int backgroundOf(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }

// With eight colours a bright foreground on its own dark colour (bright white
// on white) would vanish where bold does not brighten: it takes the colour
// that stands out on that background.
int eightColourForeground(int foreground, int background) {
    if (foreground < 8 || (foreground & 7) != background) return ansiColour[foreground & 7];
    const bool lightish = background == 2 || background == 3 || background == 6 || background == 7;
    return lightish ? ansiBlack : ansiWhite;
}

// The most common background but the light one: what a monochrome terminal
// shows plain. The directory's list and the update's highlight are both bright
// white on blue, so only the page tells a highlight from the page it is on.
int pageBackground(const ScreenImage& image) {
    std::array<int, 8> counts{};
    for (const Cell& cell : image.cells) ++counts[backgroundOf(cell.attribute)];
    counts[lightBackground] = 0;
    return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

}  // namespace

ColourKind colourKindOf(const TerminalCodes& codes, bool noColour) {
    // Colours need the normal look to end them.
    if (noColour || codes.colours() <= 0 || codes.strings().normal.empty()) return ColourKind::none;
    return codes.colours() >= 16 ? ColourKind::sixteen : ColourKind::eight;
}

Looks::Looks(ColourKind kind, const TerminalCodes& codes) : kind_(kind) {
    // An attribute the normal look cannot end is never set.
    const TerminalCodes::Strings& s = codes.strings();
    const bool ends = !s.normal.empty();
    bold_ = ends && !s.bold.empty();
    blink_ = ends && !s.blink.empty();
    reverse_ = ends && !s.reverse.empty();
    underline_ = ends && !s.underline.empty();
    make();
}

void Looks::followPage(const ScreenImage& image) {
    if (kind_ != ColourKind::none) return;
    const int page = pageBackground(image);
    if (page == page_) return;
    page_ = page;
    make();
}

Look Looks::sizeMessage() const {
    if (kind_ == ColourKind::none) return {};
    return {ansiWhite, ansiBlack};
}

void Looks::make() {
    for (int attribute = 0; attribute < 256; ++attribute) {
        looks_[attribute] = possible(lookOf(static_cast<std::uint8_t>(attribute)));
    }
}

Look Looks::possible(Look look) const {
    look.bold = look.bold && bold_;
    look.blink = look.blink && blink_;
    look.reverse = look.reverse && reverse_;
    look.underline = look.underline && underline_;
    return look;
}

// Without colours: a cell on the light background, or on any other than the
// page's, in reverse video, so that bands and highlights stand out; bright
// foregrounds in bold; the bright hues (9-14, the overdue marks) underlined too,
// since bright white is the plain text of most screens.
Look Looks::lookOf(std::uint8_t attribute) const {
    const int foreground = attribute & 0x0F;
    const int background = backgroundOf(attribute);
    Look look;
    look.blink = (attribute & 0x80) != 0;
    switch (kind_) {
        case ColourKind::sixteen:
            look.foreground = ansiColour[foreground & 7] + (foreground & 8);
            look.background = ansiColour[background];
            break;
        case ColourKind::eight:
            look.bold = foreground >= 8;
            look.foreground = eightColourForeground(foreground, background);
            look.background = ansiColour[background];
            break;
        case ColourKind::none:
            look.reverse = background == lightBackground || background != page_;
            look.bold = foreground >= 8;
            look.underline = foreground >= 9 && foreground <= 14;
            break;
    }
    return look;
}

}  // namespace kelvoran
