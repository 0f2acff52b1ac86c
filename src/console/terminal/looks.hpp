// How the PC's attribute bytes look on the terminal: the palette as the
// terminal's colours where it has sixteen, bright foregrounds as bold where it
// has eight, and without colours bands and highlights in reverse video.
#pragma once

#include <array>
#include <cstdint>

#include "console/screen_image.hpp"
#include "console/terminal/terminal_codes.hpp"

namespace kelvoran {

// How a cell is drawn on the terminal: colours as terminal colour numbers
// (-1 the terminal's own) and the attributes.
struct Look {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
    bool operator==(const Look&) const = default;
};

// How the palette reaches the terminal.
enum class ColourKind {
    sixteen,  // colours 8-15 exist: the palette as it is
    eight,    // bright foregrounds as bold
    none,     // a monochrome terminal, or colours refused by the user
};

ColourKind colourKindOf(const TerminalCodes& codes, bool noColour);

class Looks {
public:
    Looks(ColourKind kind, const TerminalCodes& codes);

    ColourKind kind() const { return kind_; }
    // The look of an attribute byte, as far as the terminal shows it.
    const Look& of(std::uint8_t attribute) const { return looks_[attribute]; }
    // Without colours a picture's page background is drawn plain: follows the
    // image's page (a new page changes the look of every cell).
    void followPage(const ScreenImage& image);
    // The size message: white on black, as the PC shows it.
    Look sizeMessage() const;

private:
    Look lookOf(std::uint8_t attribute) const;
    Look possible(Look look) const;
    void make();

    ColourKind kind_;
    bool bold_, blink_, reverse_, underline_;
    int page_ = 0;
    std::array<Look, 256> looks_{};
};

}  // namespace kelvoran
