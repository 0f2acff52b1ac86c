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

const char* capability(const char* name) {
    const char* value = tigetstr(name);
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
    padSink = &bytes;
    tputs(text, 1, collect);
    padSink = nullptr;
    return bytes;
}

std::string withParameter(const char* text, int value) { return text ? expand(tiparm(text, value)) : std::string(); }

std::string repeated(const std::string& unit, int count) {
    if (unit.empty()) return {};
    std::string out;
    for (int i = 0; i < count; ++i) out += unit;
    return out;
}

// The parameters of a plain select-graphic-rendition sequence ("ESC [ 1;44 m"),
// or nothing for any other string.
std::optional<std::string_view> sgrParameters(std::string_view text) {
    if (text.size() < 3 || text.substr(0, 2) != "\x1b[" || text.back() != 'm') return std::nullopt;
    const std::string_view inner = text.substr(2, text.size() - 3);
    if (inner.find_first_not_of("0123456789;") != std::string_view::npos) return std::nullopt;
    return inner;
}

// Two rendition sequences in a row become one: "ESC[1m ESC[44m" is "ESC[1;44m".
void appendLookPart(std::string& out, const std::string& part) {
    const auto added = sgrParameters(part);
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

void shortest(std::string& best, bool& found, std::string candidate) {
    if (!found || candidate.size() < best.size()) best = std::move(candidate);
    found = true;
}

}  // namespace

TerminalCodes::TerminalCodes()
    : cup_(capability("cup")),
      hpa_(capability("hpa")),
      vpa_(capability("vpa")),
      cuf_(capability("cuf")),
      cub_(capability("cub")),
      cuu_(capability("cuu")),
      cud_(capability("cud")),
      carriageReturn_(expand(capability("cr"))),
      lineFeed_(expand(capability("cud1"))),
      right_(expand(capability("cuf1"))),
      left_(expand(capability("cub1"))),
      up_(expand(capability("cuu1"))),
      normal_(expand(capability("sgr0"))),
      colourReset_(expand(capability("op"))),
      bold_(expand(capability("bold"))),
      blink_(expand(capability("blink"))),
      reverse_(expand(capability("rev"))),
      underline_(expand(capability("smul"))),
      foreground_(capability("setaf")),
      background_(capability("setab")),
      eraseLine_(expand(capability("el"))),
      backgroundErase_(tigetflag("bce") > 0),
      visible_(expand(capability("cnorm"))),
      invisible_(expand(capability("civis"))) {
    // Only an exit from underline that leaves the rest alone is one.
    const std::string underlineOff = expand(capability("rmul"));
    if (underlineOff == "\x1b[24m") underlineOff_ = underlineOff;
    if (lineFeed_ == "\n") {
        termios modes{};
        lineFeedReturns_ = ::tcgetattr(STDOUT_FILENO, &modes) == 0 && (modes.c_oflag & OPOST) != 0 &&
                           (modes.c_oflag & ONLCR) != 0;
    }
}

bool TerminalCodes::canMoveSafely() const {
    // After the last column a terminal without the "xenl" glitch has already
    // wrapped, and on the last row scrolled.
    return cup_ != nullptr && !normal_.empty() && (tigetflag("am") <= 0 || tigetflag("xenl") > 0);
}

Look TerminalCodes::possible(Look look) const {
    look.bold = look.bold && !bold_.empty();
    look.blink = look.blink && !blink_.empty();
    look.reverse = look.reverse && !reverse_.empty();
    look.underline = look.underline && !underline_.empty();
    return look;
}

std::string TerminalCodes::columnMove(int fromColumn, int toColumn) const {
    std::string best;
    bool found = false;
    if (fromColumn == toColumn && fromColumn >= 0) return best;
    if (!carriageReturn_.empty() && fromColumn != 0) {
        shortest(best, found, carriageReturn_ + columnMove(0, toColumn));
    }
    if (hpa_) shortest(best, found, withParameter(hpa_, toColumn));
    if (fromColumn >= 0 && toColumn > fromColumn) {
        if (!right_.empty()) shortest(best, found, repeated(right_, toColumn - fromColumn));
        if (cuf_) shortest(best, found, withParameter(cuf_, toColumn - fromColumn));
    }
    if (fromColumn >= 0 && toColumn < fromColumn) {
        if (!left_.empty()) shortest(best, found, repeated(left_, fromColumn - toColumn));
        if (cub_) shortest(best, found, withParameter(cub_, fromColumn - toColumn));
    }
    // Unreachable from here without an absolute move: longer than any.
    return found ? best : std::string(1024, '\0');
}

void TerminalCodes::move(std::string& out, CursorPlace from, int row, int column) const {
    if (from.row == row && from.column == column && row >= 0 && column >= 0) return;
    std::string best = expand(tiparm(cup_, row, column));
    if (from.row >= 0) {
        // Each way to the row, with the column it leaves the cursor in.
        std::vector<std::pair<std::string, int>> rows;
        if (from.row == row) rows.emplace_back("", from.column);
        if (vpa_) rows.emplace_back(withParameter(vpa_, row), from.column);
        if (row > from.row) {
            if (!lineFeed_.empty()) {
                rows.emplace_back(repeated(lineFeed_, row - from.row), lineFeedReturns_ ? 0 : from.column);
            }
            if (cud_) rows.emplace_back(withParameter(cud_, row - from.row), from.column);
        }
        if (row < from.row) {
            if (!up_.empty()) rows.emplace_back(repeated(up_, from.row - row), from.column);
            if (cuu_) rows.emplace_back(withParameter(cuu_, from.row - row), from.column);
        }
        for (const auto& [rowPart, columnAfter] : rows) {
            std::string candidate = rowPart + columnMove(columnAfter, column);
            if (candidate.size() < best.size()) best = std::move(candidate);
        }
    }
    out += best;
}

void TerminalCodes::setLook(std::string& out, const Look* from, const Look& to) const {
    if (from != nullptr && *from == to) return;
    Look now;
    const bool reset = from == nullptr || (from->bold && !to.bold) || (from->blink && !to.blink) ||
                       (from->reverse && !to.reverse) || (from->underline && !to.underline && underlineOff_.empty());
    if (reset) {
        appendLookPart(out, normal_);
    } else {
        now = *from;
        if (now.underline && !to.underline) {
            appendLookPart(out, underlineOff_);
            now.underline = false;
        }
        if ((to.foreground < 0 && now.foreground >= 0) || (to.background < 0 && now.background >= 0)) {
            appendLookPart(out, colourReset_);
            now.foreground = now.background = -1;
        }
    }
    if (to.foreground >= 0 && to.foreground != now.foreground) appendLookPart(out, withParameter(foreground_, to.foreground));
    if (to.background >= 0 && to.background != now.background) appendLookPart(out, withParameter(background_, to.background));
    if (to.bold && !now.bold) appendLookPart(out, bold_);
    if (to.blink && !now.blink) appendLookPart(out, blink_);
    if (to.reverse && !now.reverse) appendLookPart(out, reverse_);
    if (to.underline && !now.underline) appendLookPart(out, underline_);
}

bool TerminalCodes::canEraseToEnd(const Look& look) const {
    return !eraseLine_.empty() && !look.reverse && !look.underline && (look.background < 0 || backgroundErase_);
}

void TerminalCodes::eraseToEnd(std::string& out) const { out += eraseLine_; }

void TerminalCodes::showCursor(std::string& out, bool visible) const { out += visible ? visible_ : invisible_; }

}  // namespace kelvoran
