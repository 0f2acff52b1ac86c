/*
 * Control strings are taken from the terminal's terminfo entry once, at construction, and later
 * calls append them to the caller's string; nothing here writes to the terminal. Strings without
 * parameters are expanded at once, while those with parameters stay as pointers into the entry and
 * are expanded on first use and cached. Cursor moves are chosen by comparing the byte lengths of
 * the possible ways, look changes by sending the difference between two looks. The terminal must
 * be set up by curses before a TerminalCodes is built, and its entry must remain while the object
 * is used.
 */
#include "console/terminal/terminal_codes.hpp"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <string_view>
#include <vector>

namespace kelvoran {

namespace {

// A string of the terminal's entry, read where term.h keeps it (a search by
// name costs more than all the rest of the start-up's look-ups), or null
// where the entry has none or cancels it.
const char* capability(const char* value) {
    if (value == reinterpret_cast<const char*>(-1)) return nullptr;
    return value;
}

// tputs hands the bytes over one at a time, padding included.
std::string* padSink = nullptr;
int collect(int byte) {
    padSink->push_back(static_cast<char>(byte));
    return byte;
}

// The bytes of a control string as the terminal is to get them.
std::string expand(const char* text) {
    if (text == nullptr) return {};
    std::string bytes;
    // tputs() takes a plain function with no context argument, so the target string is passed
    // through padSink. It is set only during the call, which makes expand() unfit for use from two
    // threads at once.
    padSink = &bytes;
    tputs(text, 1, collect);
    padSink = nullptr;
    return bytes;
}

void appendRepeated(std::string& out, const std::string& unit, int count) {
    for (int i = 0; i < count; ++i) out += unit;
}

// The parameters of a plain select-graphic-rendition sequence ("ESC [ 1;44 m"),
// or nothing for any other string.
std::optional<std::string_view> sgrParameters(std::string_view text) {
    // "ESC[m", the shortest match, has no parameters: it gives an empty view, which is not the
    // same as nullopt.
    if (text.size() < 3 || text.substr(0, 2) != "\x1b[" || text.back() != 'm') return std::nullopt;
    const std::string_view inner = text.substr(2, text.size() - 3);
    if (inner.find_first_not_of("0123456789;") != std::string_view::npos) return std::nullopt;
    return inner;
}

// Two rendition sequences in a row become one: "ESC[1m ESC[44m" is "ESC[1;44m".
void appendLookPart(std::string& out, const std::string& part) {
    const auto added = sgrParameters(part);
    // Only the last sequence in `out` is a candidate, and it must run to the very end: text or a
    // cursor move after it makes sgrParameters() fail, and the part is appended whole. "ESC[m"
    // followed by "ESC[1m" becomes "ESC[;1m", where the empty first parameter counts as 0 and
    // still resets.
    const auto start = out.rfind("\x1b[");
    if (added && start != std::string::npos) {
        if (const auto before = sgrParameters(std::string_view(out).substr(start))) {
            out.pop_back();
            out += ';';
            out += *added;
            out += 'm';
            return;
        }
    }
    out += part;
}

}  // namespace

TerminalCodes::TerminalCodes()
    : cup_(capability(cursor_address)),
      hpa_(capability(column_address)),
      vpa_(capability(row_address)),
      cuf_(capability(parm_right_cursor)),
      cub_(capability(parm_left_cursor)),
      cuu_(capability(parm_up_cursor)),
      cud_(capability(parm_down_cursor)),
      carriageReturn_(expand(capability(carriage_return))),
      lineFeed_(expand(capability(cursor_down))),
      right_(expand(capability(cursor_right))),
      left_(expand(capability(cursor_left))),
      up_(expand(capability(cursor_up))),
      normal_(expand(capability(exit_attribute_mode))),
      colourReset_(expand(capability(orig_pair))),
      bold_(expand(capability(enter_bold_mode))),
      blink_(expand(capability(enter_blink_mode))),
      reverse_(expand(capability(enter_reverse_mode))),
      underline_(expand(capability(enter_underline_mode))),
      foreground_(capability(set_a_foreground)),
      background_(capability(set_a_background)),
      eraseLine_(expand(capability(clr_eol))),
      clear_(expand(capability(clear_screen))),
      backgroundErase_(back_color_erase > 0),
      visible_(expand(capability(cursor_normal))),
      invisible_(expand(capability(cursor_invisible))),
      eraseCharacters_(capability(erase_chars)) {
    // The string that ends all attributes often also leaves the alternate character set, as in
    // "ESC(B ESC[m". Without that piece "ESC[m" remains, which is shorter and can be merged by
    // appendLookPart(). The size test keeps the remainder from being empty. setLook() sends the
    // full normal_ only when the current look is unknown.
    normalRendition_ = normal_;
    const std::string normalCharacters = expand(capability(exit_alt_charset_mode));
    if (!normalCharacters.empty() && normal_.size() > normalCharacters.size()) {
        if (normal_.starts_with(normalCharacters)) normalRendition_ = normal_.substr(normalCharacters.size());
        else if (normal_.ends_with(normalCharacters)) normalRendition_ = normal_.substr(0, normal_.size() - normalCharacters.size());
    }
    // Only an exit from underline that leaves the rest alone is one.
    const std::string underlineOff = expand(capability(exit_underline_mode));
    // Anything else leaves underlineOff_ empty, and setLook() then ends an underline by a full
    // reset.
    if (underlineOff == "\x1b[24m") underlineOff_ = underlineOff;
    if (lineFeed_ == "\n") {
        termios modes{};
        // With these output modes the terminal driver turns "\n" into a return and a line feed, so
        // the cursor lands in column 0, and move() must reckon from there. The modes are read only
        // here, so they have to be settled before construction.
        lineFeedReturns_ = ::tcgetattr(STDOUT_FILENO, &modes) == 0 && (modes.c_oflag & OPOST) != 0 &&
                           (modes.c_oflag & ONLCR) != 0;
    }
}

// move() measures every other way against the cursor address, so cup_ is a must; setLook()
// likewise depends on normal_ to get rid of attributes.
bool TerminalCodes::canMoveSafely() const {
    // After the last column a terminal without the "xenl" glitch has already
    // wrapped, and on the last row scrolled.
    return cup_ != nullptr && !normal_.empty() && (auto_right_margin <= 0 || eat_newline_glitch > 0);
}

Look TerminalCodes::possible(Look look) const {
    look.bold = look.bold && !bold_.empty();
    look.blink = look.blink && !blink_.empty();
    look.reverse = look.reverse && !reverse_.empty();
    look.underline = look.underline && !underline_.empty();
    return look;
}

// Expanding a parameterised string costs more than the rest of an update: each
// is worked out once, kept by its kind and values (an expansion is never empty).
const std::string& TerminalCodes::expanded(Parameterised which, const char* text, int first, int second) const {
    static const std::string none;
    if (text == nullptr || first < 0 || second < 0) return none;
    std::vector<std::string>* kept = &expansions_[static_cast<std::size_t>(which)];
    auto index = static_cast<std::size_t>(first);
    // Row 3, column 40 is kept in addresses_[3][40]; a kind with one parameter is kept in its own
    // vector at the index `first`. The vectors grow to the largest value asked for, and growth can
    // invalidate references returned earlier for the same kind.
    if (which == Parameterised::address) {
        // By the row, then the column.
        auto& table = addresses_;
        if (index >= table.size()) table.resize(index + 1);
        kept = &table[index];
        index = static_cast<std::size_t>(second);
    }
    if (index >= kept->size()) kept->resize(index + 1);
    if ((*kept)[index].empty()) (*kept)[index] = expand(tiparm(text, first, second));
    return (*kept)[index];
}

// The shortest way along the row, as its pieces appended to `out`, or, with
// `out` null, only its length; -1 where none leads there.
int TerminalCodes::columnMove(std::string* out, int fromColumn, int toColumn) const {
    // A negative fromColumn means the column is unknown: then only a carriage return or an
    // absolute column can be used, as the relative ways need a distance.
    if (fromColumn == toColumn && fromColumn >= 0) return 0;
    enum class Way { none, returnThenRight, absolute, rights, forward, lefts, back } way = Way::none;
    int best = -1;
    auto consider = [&](Way candidate, int length) {
        // On equal lengths the way considered first stays.
        if (length >= 0 && (best < 0 || length < best)) {
            best = length;
            way = candidate;
        }
    };
    // The nested call starts at column 0, where a return is not considered again, so the recursion
    // ends after one level. From column 70 to 2 without hpa_, "\r" and "ESC[2C" take 5 bytes;
    // "ESC[68D" also takes 5 and so does not replace them.
    if (!carriageReturn_.empty() && fromColumn != 0) {
        const int rest = columnMove(nullptr, 0, toColumn);
        if (rest >= 0) consider(Way::returnThenRight, static_cast<int>(carriageReturn_.size()) + rest);
    }
    if (hpa_) consider(Way::absolute, static_cast<int>(expanded(Parameterised::column, hpa_, toColumn).size()));
    const int distance = toColumn - fromColumn;
    if (fromColumn >= 0 && distance > 0) {
        if (!right_.empty()) consider(Way::rights, static_cast<int>(right_.size()) * distance);
        if (cuf_) consider(Way::forward, static_cast<int>(expanded(Parameterised::right, cuf_, distance).size()));
    }
    if (fromColumn >= 0 && distance < 0) {
        if (!left_.empty()) consider(Way::lefts, static_cast<int>(left_.size()) * -distance);
        if (cub_) consider(Way::back, static_cast<int>(expanded(Parameterised::left, cub_, -distance).size()));
    }
    if (out == nullptr) return best;
    switch (way) {
        case Way::none: break;
        case Way::returnThenRight: *out += carriageReturn_; columnMove(out, 0, toColumn); break;
        case Way::absolute: *out += expanded(Parameterised::column, hpa_, toColumn); break;
        case Way::rights: appendRepeated(*out, right_, distance); break;
        case Way::forward: *out += expanded(Parameterised::right, cuf_, distance); break;
        case Way::lefts: appendRepeated(*out, left_, -distance); break;
        case Way::back: *out += expanded(Parameterised::left, cub_, -distance); break;
    }
    return best;
}

void TerminalCodes::move(std::string& out, CursorPlace from, int row, int column) const {
    if (from.row == row && from.column == column && row >= 0 && column >= 0) return;
    // This reference stays valid below because the other expansions go into other vectors than the
    // addresses.
    const std::string& absolute = expanded(Parameterised::address, cup_, row, column);
    // With the row unknown, no relative way can be measured.
    if (from.row < 0) {
        out += absolute;
        return;
    }
    // Each way to the row, with the column it leaves the cursor in: the
    // shortest of them with the way along the row after it, or the address.
    enum class Way { address, none, rowAbsolute, lineFeeds, down, ups, up } way = Way::address;
    // The address is the starting best, so another way must be strictly shorter to replace it.
    int best = static_cast<int>(absolute.size()), bestColumn = column;
    auto consider = [&](Way candidate, int length, int columnAfter) {
        if (length < 0) return;
        const int along = columnMove(nullptr, columnAfter, column);
        if (along >= 0 && length + along < best) {
            best = length + along;
            way = candidate;
            bestColumn = columnAfter;
        }
    };
    const int distance = row - from.row;
    if (distance == 0) consider(Way::none, 0, from.column);
    if (vpa_) consider(Way::rowAbsolute, static_cast<int>(expanded(Parameterised::row, vpa_, row).size()), from.column);
    if (distance > 0) {
        if (!lineFeed_.empty()) {
            // From row 5, column 10 to row 6, column 0, a "\n" that returns costs 1 byte in all;
            // one that keeps the column needs "\r" as well, 2 bytes, against 6 for "ESC[7;1H".
            consider(Way::lineFeeds, static_cast<int>(lineFeed_.size()) * distance, lineFeedReturns_ ? 0 : from.column);
        }
        if (cud_) consider(Way::down, static_cast<int>(expanded(Parameterised::down, cud_, distance).size()), from.column);
    }
    if (distance < 0) {
        if (!up_.empty()) consider(Way::ups, static_cast<int>(up_.size()) * -distance, from.column);
        if (cuu_) consider(Way::up, static_cast<int>(expanded(Parameterised::up, cuu_, -distance).size()), from.column);
    }
    switch (way) {
        case Way::address: out += absolute; return;
        case Way::none: break;
        case Way::rowAbsolute: out += expanded(Parameterised::row, vpa_, row); break;
        case Way::lineFeeds: appendRepeated(out, lineFeed_, distance); break;
        case Way::down: out += expanded(Parameterised::down, cud_, distance); break;
        case Way::ups: appendRepeated(out, up_, -distance); break;
        case Way::up: out += expanded(Parameterised::up, cuu_, -distance); break;
    }
    // The address has returned already; the other ways have reached the row and still need the way
    // along it, priced above from the same bestColumn.
    columnMove(&out, bestColumn, column);
}

void TerminalCodes::setLook(std::string& out, const Look* from, const Look& to) const {
    if (from != nullptr && *from == to) return;
    Look now;
    // Bold, blink and reverse have no single off string here, so dropping one resets everything.
    // `now` then stays a default Look, and whatever `to` wants is sent again: from bold on
    // background 4 to plain on background 4 can go out as "ESC[;44m".
    const bool reset = from == nullptr || (from->bold && !to.bold) || (from->blink && !to.blink) ||
                       (from->reverse && !to.reverse) || (from->underline && !to.underline && underlineOff_.empty());
    if (reset) {
        appendLookPart(out, from == nullptr ? normal_ : normalRendition_);
    } else {
        now = *from;
        if (now.underline && !to.underline) {
            appendLookPart(out, underlineOff_);
            now.underline = false;
        }
        // The reset string clears both colours even if only one is to go, so both are marked unset
        // and the other is sent again. From foreground 7 on background 4 to foreground 7 alone
        // this can give "ESC[39;49;37m".
        if ((to.foreground < 0 && now.foreground >= 0) || (to.background < 0 && now.background >= 0)) {
            appendLookPart(out, colourReset_);
            now.foreground = now.background = -1;
        }
    }
    if (to.foreground >= 0 && to.foreground != now.foreground) {
        appendLookPart(out, expanded(Parameterised::foreground, foreground_, to.foreground));
    }
    if (to.background >= 0 && to.background != now.background) {
        appendLookPart(out, expanded(Parameterised::background, background_, to.background));
    }
    if (to.bold && !now.bold) appendLookPart(out, bold_);
    if (to.blink && !now.blink) appendLookPart(out, blink_);
    if (to.reverse && !now.reverse) appendLookPart(out, reverse_);
    if (to.underline && !now.underline) appendLookPart(out, underline_);
}

bool TerminalCodes::canEraseToEnd(const Look& look) const {
    return !eraseLine_.empty() && erasesIn(look);
}

bool TerminalCodes::erasesIn(const Look& look) const {
    // Erased cells take the current background only on terminals with back_color_erase, and
    // reverse or underline cannot be counted on to appear in them. Bold, blink and the foreground
    // do not show in a blank.
    return !look.reverse && !look.underline && (look.background < 0 || backgroundErase_);
}

void TerminalCodes::eraseToEnd(std::string& out) const { out += eraseLine_; }

bool TerminalCodes::clearScreen(std::string& out) const {
    // On false nothing has been appended, so the caller has to blank the screen another way;
    // eraseCharacters() reports a missing string likewise.
    if (clear_.empty()) return false;
    out += clear_;
    return true;
}

// Where the terminal lacks the string, this appends nothing and the cursor stays as it is.
void TerminalCodes::showCursor(std::string& out, bool visible) const { out += visible ? visible_ : invisible_; }

bool TerminalCodes::eraseCharacters(std::string& out, int count) const {
    const std::string& erase = expanded(Parameterised::erase, eraseCharacters_, count);
    if (erase.empty()) return false;
    out += erase;
    return true;
}

}  // namespace kelvoran
