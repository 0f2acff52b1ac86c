#include "console/terminal/terminal_codes.hpp"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "console/keys.hpp"
#include "console/screen.hpp"

namespace kelvoran {
namespace {
constexpr int pictureRows = Screen::rows;
constexpr int pictureColumns = Screen::columns;
}  // namespace
}  // namespace kelvoran

// Last: its capability names are macros (tab, bell, lines, columns, ...).
#include <term.h>

// The terminfo layer's switch for the size (declared with the screen
// library's calls, which this program does not use).
extern "C" void use_env(bool);

namespace kelvoran {

namespace {

// A string of the entry, read where term.h keeps it (a search by name costs
// more than all the rest of the start-up's look-ups) or, for the extended
// ones, found by name; null where the entry has none or cancels it.
const char* capability(const char* value) {
    if (value == reinterpret_cast<const char*>(-1)) return nullptr;
    return value;
}

const char* extendedCapability(const char* name) { return capability(tigetstr(name)); }

// The bytes of a control string as the terminal is to get them: without its
// padding ("$<5>"), which no terminal of today needs and which the updates,
// each one write, would only make longer.
std::string expand(const char* text) {
    std::string bytes;
    if (text == nullptr) return bytes;
    const std::string_view all(text);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all.compare(i, 2, "$<") == 0) {
            const std::size_t end = all.find_first_not_of("0123456789.*/", i + 2);
            if (end != std::string_view::npos && all[end] == '>') {
                i = end;
                continue;
            }
        }
        bytes += all[i];
    }
    return bytes;
}

// A parameterised string worked out for the values; every one of its nine
// parameters is passed, so that none is read from beyond what was given.
std::string expandWith(const char* text, int first, int second = 0) {
    return expand(tiparm(text, first, second, 0, 0, 0, 0, 0, 0, 0));
}

// Terminals that take DECSCUSR without saying so in their terminfo entry.
bool knowsCursorStyles(std::string_view term) {
    for (std::string_view kind : {"xterm", "tmux", "screen", "vte", "rxvt", "alacritty", "kitty", "foot"}) {
        if (term.starts_with(kind)) return true;
    }
    return false;
}

struct NamedKey {
    const char* sequence;
    int scanCode;
};

}  // namespace

bool printsText(std::string_view text) {
    const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        ++i;
        switch (at(i)) {
            case '\'': i += 2; break;  // %'c', a character
            case '{': {                // %{n}, a number
                i = text.find('}', i);
                if (i == std::string_view::npos) return false;
                break;
            }
            case 'p':
            case 'P':
            case 'g': ++i; break;  // the parameter or variable it names
            case 'l': return true;
            default: {
                // A conversion: [:]flags width.precision and its letter ('-'
                // and '+' are flags only after ':', operators otherwise).
                const bool colon = at(i) == ':';
                std::size_t j = colon ? i + 1 : i;
                while (at(j) == '#' || at(j) == ' ' || (colon && (at(j) == '-' || at(j) == '+'))) ++j;
                while ((at(j) >= '0' && at(j) <= '9') || at(j) == '.') ++j;
                if (at(j) == 's') return true;
                i = j;
            }
        }
    }
    return false;
}

TerminalCodes::TerminalCodes(const char* term, int descriptor) {
    const char* name = term != nullptr ? term : std::getenv("TERM");
    int error = 0;
    // The entry's own lines and columns, not LINES and COLUMNS: the size
    // comes from the terminal itself.
    use_env(false);
    if (name == nullptr || setupterm(name, descriptor, &error) != 0) {
        throw std::runtime_error(std::string("kelvoran: cannot use the terminal type \"") + (name ? name : "") +
                                 "\"; set TERM to the terminal in use.");
    }
    entry_ = cur_term;
    name_ = name;
    linuxConsole_ = name_.starts_with("linux");
    readStrings();
    dropUnusable();
    readCursorShapes(name_);
    readKeys();
}

TerminalCodes::~TerminalCodes() {
    if (entry_ != nullptr) del_curterm(static_cast<TERMINAL*>(entry_));
}

void TerminalCodes::readStrings() {
    Strings& s = strings_;
    cup_ = capability(cursor_address);
    hpa_ = capability(column_address);
    vpa_ = capability(row_address);
    cuf_ = capability(parm_right_cursor);
    cub_ = capability(parm_left_cursor);
    cuu_ = capability(parm_up_cursor);
    cud_ = capability(parm_down_cursor);
    setaf_ = capability(set_a_foreground);
    setab_ = capability(set_a_background);
    ech_ = capability(erase_chars);
    csr_ = capability(change_scroll_region);
    s.carriageReturn = expand(capability(carriage_return));
    s.lineFeed = expand(capability(cursor_down));
    s.right = expand(capability(cursor_right));
    s.left = expand(capability(cursor_left));
    s.up = expand(capability(cursor_up));
    s.normal = expand(capability(exit_attribute_mode));
    s.normalRendition = s.normal;
    const std::string normalCharacters = expand(capability(exit_alt_charset_mode));
    if (!normalCharacters.empty() && s.normal.size() > normalCharacters.size()) {
        if (s.normal.starts_with(normalCharacters)) s.normalRendition = s.normal.substr(normalCharacters.size());
        else if (s.normal.ends_with(normalCharacters)) s.normalRendition = s.normal.substr(0, s.normal.size() - normalCharacters.size());
    }
    s.colourReset = expand(capability(orig_pair));
    if (const std::string off = expand(capability(exit_underline_mode)); off == "\x1b[24m") s.underlineOff = off;
    s.bold = expand(capability(enter_bold_mode));
    s.blink = expand(capability(enter_blink_mode));
    s.reverse = expand(capability(enter_reverse_mode));
    s.underline = expand(capability(enter_underline_mode));
    s.eraseToEnd = expand(capability(clr_eol));
    s.clear = expand(capability(clear_screen));
    s.cursorVisible = expand(capability(cursor_normal));
    s.cursorInvisible = expand(capability(cursor_invisible));
    s.enterAlternate = expand(capability(enter_ca_mode));
    s.leaveAlternate = expand(capability(exit_ca_mode));
    s.keypadOn = expand(capability(keypad_xmit));
    s.keypadOff = expand(capability(keypad_local));
    s.insertOff = expand(capability(exit_insert_mode));
    s.wrapOn = expand(capability(enter_am_mode));
    s.audibleBell = expand(capability(bell));
    s.visibleBell = expand(capability(flash_screen));
    backgroundErase_ = back_color_erase > 0;
    // After the last column a terminal without the "xenl" delay has already
    // wrapped, and on the last row scrolled.
    lastColumnWraps_ = auto_right_margin > 0 && eat_newline_glitch <= 0;
    for (const char** text : {&cup_, &hpa_, &vpa_, &cuf_, &cub_, &cuu_, &cud_, &setaf_, &setab_, &ech_, &csr_}) {
        if (*text != nullptr && printsText(*text)) *text = nullptr;
    }
    if (max_colors > 0 && max_pairs > 0 && setaf_ != nullptr && setab_ != nullptr) colours_ = max_colors;
    if (lines > 0) rows_ = lines;
    if (columns > 0) columns_ = columns;
}

// An address that gives nothing would leave a cell's text where the cursor
// happens to be; colours that give nothing would leave highlights unseen: the
// terminal is taken to have neither. The corners and the middle of the picture
// stand for every cell: each expansion is kept, and a whole picture's worth
// would cost the start its time and memory.
void TerminalCodes::dropUnusable() {
    const int cells[][2] = {{0, 0},
                            {0, pictureColumns - 1},
                            {pictureRows - 1, 0},
                            {pictureRows - 1, pictureColumns - 1},
                            {pictureRows / 2, pictureColumns / 2}};
    for (const auto& cell : cells) {
        if (cup_ != nullptr && address(cell[0], cell[1]).empty()) cup_ = nullptr;
    }
    for (int colour = 0; colour < std::min(colours_, 16); ++colour) {
        if (foreground(colour).empty() || background(colour).empty()) colours_ = 0;
    }
}

void TerminalCodes::readCursorShapes(const std::string& term) {
    Strings& s = strings_;
    const char* styles = extendedCapability("Ss");
    if (styles != nullptr && printsText(styles)) styles = nullptr;
    if (styles != nullptr) {
        s.blockCursor = expandWith(styles, 2);
        s.underlineCursor = expandWith(styles, 4);
        const char* reset = extendedCapability("Se");
        s.normalCursor = reset ? expand(reset) : expandWith(styles, 0);
    } else if (knowsCursorStyles(term)) {
        s.blockCursor = "\x1b[2 q";
        s.underlineCursor = "\x1b[4 q";
        s.normalCursor = "\x1b[0 q";
    } else if (linuxConsole_) {
        s.blockCursor = "\x1b[?6c";
        s.underlineCursor = "\x1b[?2c";
        s.normalCursor = "\x1b[?0c";
    }
}

void TerminalCodes::readKeys() {
    const NamedKey named[] = {
        {key_f1, scan::f1},       {key_f2, scan::f2},       {key_f3, scan::f3},        {key_f4, scan::f4},
        {key_f5, scan::f5},       {key_f6, scan::f6},       {key_f7, scan::f7},        {key_f8, scan::f8},
        {key_f9, scan::f9},       {key_f10, scan::f10},     {key_f11, scan::f11},      {key_f12, scan::f12},
        {key_up, scan::up},       {key_down, scan::down},   {key_left, scan::left},    {key_right, scan::right},
        {key_home, scan::home},   {key_end, scan::end},     {key_ppage, scan::pageUp}, {key_npage, scan::pageDown},
        {key_ic, scan::insert},   {key_dc, scan::del},      {key_btab, scan::shiftTab},
        {extendedCapability("kLFT5"), scan::ctrlLeft},      {extendedCapability("kRIT5"), scan::ctrlRight},
        {extendedCapability("kEND5"), scan::ctrlEnd},       {extendedCapability("kHOM5"), scan::ctrlHome},
        {extendedCapability("kPRV5"), scan::ctrlPageUp},    {extendedCapability("kNXT5"), scan::ctrlPageDown},
    };
    for (const NamedKey& key : named) {
        if (const char* sequence = capability(key.sequence)) keys_.emplace_back(sequence, key.scanCode);
    }
}

// Expanding a parameterised string costs more than the rest of an update: each
// is worked out once, kept by its kind and values (an expansion is never empty).
const std::string& TerminalCodes::expanded(Parameterised which, const char* text, int first, int second) const {
    static const std::string none;
    if (text == nullptr || first < 0 || second < 0) return none;
    std::vector<std::string>* kept = &expansions_[static_cast<std::size_t>(which)];
    auto index = static_cast<std::size_t>(first);
    if (which == Parameterised::address || which == Parameterised::region) {
        auto& table = pairs_[which == Parameterised::address ? 0 : 1];
        if (index >= table.size()) table.resize(index + 1);
        kept = &table[index];
        index = static_cast<std::size_t>(second);
    }
    if (index >= kept->size()) kept->resize(index + 1);
    if ((*kept)[index].empty()) {
        (*kept)[index] = expandWith(text, first, second);
    }
    return (*kept)[index];
}

const std::string& TerminalCodes::address(int row, int column) const {
    return expanded(Parameterised::address, cup_, row, column);
}
const std::string& TerminalCodes::column(int column) const { return expanded(Parameterised::column, hpa_, column); }
const std::string& TerminalCodes::row(int row) const { return expanded(Parameterised::row, vpa_, row); }
const std::string& TerminalCodes::right(int count) const { return expanded(Parameterised::right, cuf_, count); }
const std::string& TerminalCodes::left(int count) const { return expanded(Parameterised::left, cub_, count); }
const std::string& TerminalCodes::up(int count) const { return expanded(Parameterised::up, cuu_, count); }
const std::string& TerminalCodes::down(int count) const { return expanded(Parameterised::down, cud_, count); }
const std::string& TerminalCodes::foreground(int colour) const {
    return expanded(Parameterised::foreground, setaf_, colour);
}
const std::string& TerminalCodes::background(int colour) const {
    return expanded(Parameterised::background, setab_, colour);
}
const std::string& TerminalCodes::eraseCharacters(int count) const {
    return expanded(Parameterised::erase, ech_, count);
}
const std::string& TerminalCodes::scrollRegion(int top, int bottom) const {
    return expanded(Parameterised::region, csr_, top, bottom);
}

}  // namespace kelvoran
