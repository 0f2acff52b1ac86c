// The one place that reads the terminal's terminfo entry and TERM: its control
// strings (as the terminal is to get them, padding included), its parameterised
// strings expanded on demand, its flags and numbers, the cursor shapes (from
// the entry, or for terminals known to take them), the bell, and the
// sequences its keys send. Nothing here writes to the terminal.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvoran {

// Whether a parameterised string prints a parameter as text (%s, %l, with or
// without a width): given the number the program passes, the terminfo layer
// would read it as the address of a text. A string for numbers that does so
// is taken as the terminal's lack of the capability.
bool printsText(std::string_view parameterised);

class TerminalCodes {
public:
    // Reads the entry of the terminal type `term` (null: $TERM) for the terminal
    // on `descriptor`; throws std::runtime_error with a message for the user
    // where there is no usable entry.
    explicit TerminalCodes(const char* term = nullptr, int descriptor = 1);
    ~TerminalCodes();
    TerminalCodes(const TerminalCodes&) = delete;
    TerminalCodes& operator=(const TerminalCodes&) = delete;

    // Empty where the terminal has none.
    struct Strings {
        std::string carriageReturn, lineFeed, right, left, up;
        // The normal look: whole, and its rendition alone (without the normal
        // character set, which nothing here leaves) for use once a whole one
        // has been sent.
        std::string normal, normalRendition;
        std::string colourReset;  // the terminal's own colours
        std::string underlineOff;  // only where it leaves the rest of the look alone
        std::string bold, blink, reverse, underline;
        std::string eraseToEnd, clear;
        std::string cursorVisible, cursorInvisible;
        std::string blockCursor, underlineCursor, normalCursor;
        std::string enterAlternate, leaveAlternate;  // the screen of a full-screen program
        std::string keypadOn, keypadOff;             // the keys' application forms
        std::string insertOff, wrapOn;
        std::string audibleBell, visibleBell;
    };
    const Strings& strings() const { return strings_; }

    // Parameterised strings (0-based rows and columns); "" where the terminal
    // has none, or where its string gives nothing for the value (a move of
    // nothing is no move). Each is worked out once and kept.
    const std::string& address(int row, int column) const;
    const std::string& column(int column) const;
    const std::string& row(int row) const;
    const std::string& right(int count) const;
    const std::string& left(int count) const;
    const std::string& up(int count) const;
    const std::string& down(int count) const;
    const std::string& foreground(int colour) const;
    const std::string& background(int colour) const;
    const std::string& eraseCharacters(int count) const;
    const std::string& scrollRegion(int top, int bottom) const;

    // The terminal type, as TERM or the caller named it.
    const std::string& name() const { return name_; }
    // The screen is drawn by moving the cursor: without an address of every
    // cell of the picture there is no drawing.
    bool canAddress() const { return cup_ != nullptr; }
    // Whether an erase leaves blanks in the current background colour.
    bool backgroundErase() const { return backgroundErase_; }
    // Whether writing the terminal's last column wraps at once (no "xenl"
    // delay): on the last row that would scroll.
    bool lastColumnWraps() const { return lastColumnWraps_; }
    // The number of colours, 0 where the terminal sets none.
    int colours() const { return colours_; }
    // The visibility strings also set the cursor's shape (the Linux console).
    bool visibilitySetsShape() const { return linuxConsole_; }
    // The Linux console sets the pitch and length of its bell.
    bool tunedBell() const { return linuxConsole_; }
    // The size the entry gives, for a terminal that cannot be asked (never
    // LINES and COLUMNS: the environment may be another terminal's).
    int entryRows() const { return rows_; }
    int entryColumns() const { return columns_; }

    // Each key's sequence and its scan code.
    const std::vector<std::pair<std::string, int>>& keys() const { return keys_; }

private:
    enum class Parameterised {
        address, column, row, right, left, up, down, foreground, background, erase, region, kinds
    };
    const std::string& expanded(Parameterised which, const char* text, int first, int second = 0) const;
    void readStrings();
    void dropUnusable();
    void readCursorShapes(const std::string& term);
    void readKeys();

    std::string name_;
    void* entry_ = nullptr;  // the terminfo entry, as the terminfo layer keeps it
    Strings strings_;
    const char* cup_ = nullptr;
    const char* hpa_ = nullptr;
    const char* vpa_ = nullptr;
    const char* cuf_ = nullptr;
    const char* cub_ = nullptr;
    const char* cuu_ = nullptr;
    const char* cud_ = nullptr;
    const char* setaf_ = nullptr;
    const char* setab_ = nullptr;
    const char* ech_ = nullptr;
    const char* csr_ = nullptr;
    bool backgroundErase_ = false;
    bool lastColumnWraps_ = false;
    bool linuxConsole_ = false;
    int colours_ = 0;
    int rows_ = 24;
    int columns_ = 80;
    std::vector<std::pair<std::string, int>> keys_;
    mutable std::array<std::vector<std::string>, static_cast<std::size_t>(Parameterised::kinds)> expansions_;
    mutable std::vector<std::vector<std::string>> pairs_[2];  // address and region, by first then second
};

}  // namespace kelvoran
