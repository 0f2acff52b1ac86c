// The terminal's own control strings (from its terminfo entry, through
// ncurses' terminfo layer) and the cheapest way to reach a cell or a look with
// them. The painter builds its incremental updates from these.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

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

// Where the terminal's cursor is, 0-based; -1 where it is not known (a column
// after the last one has been written is not: terminals differ in where it is).
struct CursorPlace {
    int row = -1;
    int column = -1;
};

class TerminalCodes {
public:
    // Reads the entry of the terminal ncurses was started on.
    TerminalCodes();

    // Whether updates can be built from these: the cursor can be addressed,
    // attributes ended, and the last column written without a wrap.
    bool canMoveSafely() const;
    // The look without the attributes this terminal cannot show.
    Look possible(Look look) const;
    // Appends the fewest bytes the terminal offers to go from `from` to the cell.
    void move(std::string& out, CursorPlace from, int row, int column) const;
    // Appends what turns the look `from` (unknown: nullptr) into `to`.
    void setLook(std::string& out, const Look* from, const Look& to) const;
    // Erases from the cursor to the end of its row in the current look, where
    // the terminal can do it so that the cells come out as blanks of `look`.
    bool canEraseToEnd(const Look& look) const;
    // Whether an erase in the look leaves blanks of that look.
    bool erasesIn(const Look& look) const;
    void eraseToEnd(std::string& out) const;
    // Clears the screen in the current look (erased as eraseToEnd erases) and
    // homes the cursor; false where the terminal cannot.
    bool clearScreen(std::string& out) const;
    void showCursor(std::string& out, bool visible) const;
    // Erases `count` cells from the cursor on, as eraseToEnd erases, leaving
    // the cursor; false where the terminal cannot.
    bool eraseCharacters(std::string& out, int count) const;

private:
    enum class Parameterised { address, column, row, right, left, up, down, foreground, background, erase, kinds };
    const std::string& expanded(Parameterised which, const char* text, int first, int second = 0) const;
    int columnMove(std::string* out, int fromColumn, int toColumn) const;

    const char* cup_;
    const char* hpa_;
    const char* vpa_;
    const char* cuf_;
    const char* cub_;
    const char* cuu_;
    const char* cud_;
    std::string carriageReturn_, lineFeed_, right_, left_, up_;
    bool lineFeedReturns_ = false;  // the tty turns a line feed into CR LF
    // The normal look: whole, and once a whole one has been sent, its rendition
    // alone (without the normal character set, which nothing here leaves).
    std::string normal_, normalRendition_, colourReset_, underlineOff_;
    std::string bold_, blink_, reverse_, underline_;
    const char* foreground_;
    const char* background_;
    std::string eraseLine_, clear_;
    bool backgroundErase_ = false;
    std::string visible_, invisible_;
    const char* eraseCharacters_;
    mutable std::array<std::vector<std::string>, static_cast<std::size_t>(Parameterised::kinds)> expansions_;
    mutable std::vector<std::vector<std::string>> addresses_;
};

}  // namespace kelvoran
