#include "console/terminal/row_encoder.hpp"

#include <limits>
#include <optional>
#include <string_view>

namespace kelvoran {

namespace {

void appendRepeated(std::string& out, const std::string& unit, int count) {
    for (int i = 0; i < count; ++i) out += unit;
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

}  // namespace

RowEncoder::RowEncoder(const TerminalCodes& codes, const GlyphTable& glyphs, bool lineFeedReturns)
    : codes_(codes), glyphs_(glyphs), lineFeedReturns_(lineFeedReturns) {}

void RowEncoder::setSize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
}

void RowEncoder::forget() {
    cursor_ = {};
    lookKnown_ = false;
}

void RowEncoder::encodeRow(std::string& out, Shown* shown, const Shown* wanted, int row, int width) {
    for (int column = 0; column < width;) {
        // The terminal's last cell cannot be written where that would scroll.
        const bool scrolls = codes_.lastColumnWraps() && row == rows_ - 1 && column == columns_ - 1;
        if (wanted[column] == shown[column] || scrolls) {
            ++column;
            continue;
        }
        reachCell(out, shown, row, column, wanted[column].look);
        if (eraseToEnd(out, shown, wanted, column, width)) return;
        column += putCells(out, shown, wanted, row, column, width);
    }
}

// The rest of the row blank in one look: erased, where that is shorter.
bool RowEncoder::eraseToEnd(std::string& out, Shown* shown, const Shown* wanted, int column, int width) {
    const Shown blank = wanted[column];
    if (blank.code != glyphs_.sameAs(' ') || codes_.strings().eraseToEnd.empty() || !erasesIn(blank.look)) {
        return false;
    }
    int changed = 0;
    for (int rest = column; rest < width; ++rest) {
        if (!(wanted[rest] == blank)) return false;
        changed += wanted[rest] == shown[rest] ? 0 : 1;
    }
    if (changed <= 3) return false;
    setLook(out, blank.look);
    out += codes_.strings().eraseToEnd;
    for (int rest = column; rest < width; ++rest) shown[rest] = blank;
    return true;
}

// Brings the cursor to the cell by the fewest bytes: a move, or the unchanged
// cells before it rewritten from where the cursor is on the row, or from the
// row's start (a short move), in the look in force or in the cell's own (then
// set before them).
void RowEncoder::reachCell(std::string& out, const Shown* shown, int row, int column, const Look& look) {
    std::string best;
    appendMove(best, cursor_, row, column);
    int bestFrom = column;
    const Look* bestLook = nullptr;
    const int cursorHere = cursor_.row == row ? cursor_.column : -1;
    for (const int from : {cursorHere, 0}) {
        if (!lookKnown_ || from < 0 || from >= column) continue;
        std::size_t glyphs = 0;
        for (int between = from; between < column && glyphs < best.size(); ++between) {
            glyphs += glyphs_.bytes(shown[between].code).size();
        }
        if (glyphs >= best.size()) continue;
        for (const Look* rewriteIn : {static_cast<const Look*>(&look_), &look}) {
            bool same = true;
            for (int between = from; between < column && same; ++between) same = shown[between].look == *rewriteIn;
            if (!same) continue;
            std::string moved;
            appendMove(moved, cursor_, row, from);
            if (moved.size() + glyphs < best.size()) {
                best = std::move(moved);
                best.append(glyphs, '\0');  // counted now, written below
                bestFrom = from;
                bestLook = rewriteIn;
            }
            break;
        }
    }
    if (bestLook == nullptr) {
        out += best;
        cursor_ = {row, column};
        return;
    }
    appendMove(out, cursor_, row, bestFrom);
    if (bestLook == &look) setLook(out, look);
    for (int between = bestFrom; between < column; ++between) out += glyphs_.bytes(shown[between].code);
    cursor_ = {row, column};
}

// Writes the cell, or erases it and the identical blanks after it where that
// and the move past them are shorter than writing them; the number of cells
// done. (The repeat that some terminals offer is left alone: terminals that
// take xterm's name differ in it.)
int RowEncoder::putCells(std::string& out, Shown* shown, const Shown* wanted, int row, int column, int width) {
    const Shown cell = wanted[column];
    setLook(out, cell.look);
    int count = 1;
    while (column + count < width && wanted[column + count] == cell) ++count;
    if (count > 1 && column + count < width && cell.code == glyphs_.sameAs(' ') && erasesIn(cell.look)) {
        const std::string& erase = codes_.eraseCharacters(count);
        std::string past;
        appendMove(past, {row, column}, row, column + count);
        if (!erase.empty() && erase.size() + past.size() < static_cast<std::size_t>(count)) {
            out += erase;
            for (int erased = column; erased < column + count; ++erased) shown[erased] = cell;
            cursor_ = {row, column};
            return count;
        }
    }
    out += glyphs_.bytes(cell.code);
    shown[column] = cell;
    if (column + 1 < columns_) {
        cursor_.column = column + 1;
    } else {
        // After the terminal's last column terminals differ in where the
        // cursor is; one that wraps at once has gone to the next row.
        cursor_.column = -1;
        if (codes_.lastColumnWraps()) cursor_.row = -1;
    }
    return 1;
}

void RowEncoder::move(std::string& out, int row, int column) {
    appendMove(out, cursor_, row, column);
    cursor_ = {row, column};
}

bool RowEncoder::erasesIn(const Look& look) const {
    return !look.reverse && !look.underline && (look.background < 0 || codes_.backgroundErase());
}

std::optional<Look> RowEncoder::clearScreen(std::string& out, const Look& look) {
    const std::string& clear = codes_.strings().clear;
    if (clear.empty()) return std::nullopt;
    const Look cleared = erasesIn(look) ? look : Look{};
    setLook(out, cleared);
    out += clear;
    cursor_ = {0, 0};
    return cleared;
}

void RowEncoder::setLook(std::string& out, const Look& to) {
    if (lookKnown_ && look_ == to) return;
    const TerminalCodes::Strings& s = codes_.strings();
    const Look* from = lookKnown_ ? &look_ : nullptr;
    Look now;
    const bool reset = from == nullptr || (from->bold && !to.bold) || (from->blink && !to.blink) ||
                       (from->reverse && !to.reverse) || (from->underline && !to.underline && s.underlineOff.empty());
    if (reset) {
        appendLookPart(out, from == nullptr ? s.normal : s.normalRendition);
    } else {
        now = *from;
        if (now.underline && !to.underline) {
            appendLookPart(out, s.underlineOff);
            now.underline = false;
        }
        if ((to.foreground < 0 && now.foreground >= 0) || (to.background < 0 && now.background >= 0)) {
            appendLookPart(out, s.colourReset);
            now.foreground = now.background = -1;
        }
    }
    if (to.foreground >= 0 && to.foreground != now.foreground) appendLookPart(out, codes_.foreground(to.foreground));
    if (to.background >= 0 && to.background != now.background) appendLookPart(out, codes_.background(to.background));
    if (to.bold && !now.bold) appendLookPart(out, s.bold);
    if (to.blink && !now.blink) appendLookPart(out, s.blink);
    if (to.reverse && !now.reverse) appendLookPart(out, s.reverse);
    if (to.underline && !now.underline) appendLookPart(out, s.underline);
    look_ = to;
    lookKnown_ = true;
}

// The shortest way along the row, as its pieces appended to `out`, or, with
// `out` null, only its length; -1 where none leads there.
int RowEncoder::columnMove(std::string* out, int fromColumn, int toColumn) const {
    if (fromColumn == toColumn && fromColumn >= 0) return 0;
    const TerminalCodes::Strings& s = codes_.strings();
    enum class Way { none, returnThenRight, absolute, rights, forward, lefts, back } way = Way::none;
    int best = -1;
    auto consider = [&](Way candidate, std::size_t length) {
        if (best < 0 || static_cast<int>(length) < best) {
            best = static_cast<int>(length);
            way = candidate;
        }
    };
    if (!s.carriageReturn.empty() && fromColumn != 0) {
        const int rest = columnMove(nullptr, 0, toColumn);
        if (rest >= 0) consider(Way::returnThenRight, s.carriageReturn.size() + static_cast<std::size_t>(rest));
    }
    if (const std::string& absolute = codes_.column(toColumn); !absolute.empty()) consider(Way::absolute, absolute.size());
    const int distance = toColumn - fromColumn;
    if (fromColumn >= 0 && distance > 0) {
        if (!s.right.empty()) consider(Way::rights, s.right.size() * static_cast<std::size_t>(distance));
        if (const std::string& forward = codes_.right(distance); !forward.empty()) consider(Way::forward, forward.size());
    }
    if (fromColumn >= 0 && distance < 0) {
        if (!s.left.empty()) consider(Way::lefts, s.left.size() * static_cast<std::size_t>(-distance));
        if (const std::string& back = codes_.left(-distance); !back.empty()) consider(Way::back, back.size());
    }
    if (out == nullptr) return best;
    switch (way) {
        case Way::none: break;
        case Way::returnThenRight: *out += s.carriageReturn; columnMove(out, 0, toColumn); break;
        case Way::absolute: *out += codes_.column(toColumn); break;
        case Way::rights: appendRepeated(*out, s.right, distance); break;
        case Way::forward: *out += codes_.right(distance); break;
        case Way::lefts: appendRepeated(*out, s.left, -distance); break;
        case Way::back: *out += codes_.left(-distance); break;
    }
    return best;
}

// Appends the fewest bytes the terminal offers to go from `from` to the cell.
void RowEncoder::appendMove(std::string& out, CursorPlace from, int row, int column) const {
    if (from.row == row && from.column == column && row >= 0 && column >= 0) return;
    const TerminalCodes::Strings& s = codes_.strings();
    const std::string& absolute = codes_.address(row, column);
    if (from.row < 0) {
        out += absolute;
        return;
    }
    // Each way to the row, with the column it leaves the cursor in: the
    // shortest of them with the way along the row after it, or the address.
    enum class Way { address, none, rowAbsolute, lineFeeds, down, ups, up } way = Way::address;
    // An address that gives nothing is none, never a move for free.
    int best = absolute.empty() ? std::numeric_limits<int>::max() : static_cast<int>(absolute.size());
    int bestColumn = column;
    auto consider = [&](Way candidate, std::size_t length, int columnAfter) {
        if (length == 0 && candidate != Way::none) return;  // the terminal has no such string
        const int along = columnMove(nullptr, columnAfter, column);
        if (along >= 0 && static_cast<int>(length) + along < best) {
            best = static_cast<int>(length) + along;
            way = candidate;
            bestColumn = columnAfter;
        }
    };
    const int distance = row - from.row;
    if (distance == 0) consider(Way::none, 0, from.column);
    consider(Way::rowAbsolute, codes_.row(row).size(), from.column);
    if (distance > 0) {
        consider(Way::lineFeeds, s.lineFeed.size() * static_cast<std::size_t>(distance),
                 lineFeedReturns_ ? 0 : from.column);
        consider(Way::down, codes_.down(distance).size(), from.column);
    }
    if (distance < 0) {
        consider(Way::ups, s.up.size() * static_cast<std::size_t>(-distance), from.column);
        consider(Way::up, codes_.up(-distance).size(), from.column);
    }
    switch (way) {
        case Way::address: out += absolute; return;
        case Way::none: break;
        case Way::rowAbsolute: out += codes_.row(row); break;
        case Way::lineFeeds: appendRepeated(out, s.lineFeed, distance); break;
        case Way::down: out += codes_.down(distance); break;
        case Way::ups: appendRepeated(out, s.up, -distance); break;
        case Way::up: out += codes_.up(-distance); break;
    }
    columnMove(&out, bestColumn, column);
}

}  // namespace kelvoran
