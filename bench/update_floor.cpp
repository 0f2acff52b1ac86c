/*
 * Estimates the least number of output bytes that turn one terminal state into another, by a
 * search over partly painted screens. updateFloor starts from the old cursor and style and hands
 * the states that finish one row to paintRow as the starts of the next. Within a row, paintRow
 * carries states from column to column, pricing cursor moves with move and style changes with
 * renditions, while Nodes merges equal states and keeps their number down. The final cursor move,
 * visibility and shape are added at the end. Step texts are gathered only while the file-wide
 * tracing flag is set.
 */
#include "update_floor.hpp"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "text/utf8.hpp"

namespace bench {

namespace {

int utf8Length(char32_t c) { return static_cast<int>(kelvoran::utf8Bytes(c).size()); }

constexpr int tabWidth = 8;

int digits(int n) {
    int count = 1;
    for (; n >= 10; n /= 10) ++count;
    return count;
}

// ESC [ n letter, the count left out where it is 1.
int csiCount(int n) { return 3 + (n == 1 ? 0 : digits(n)); }

struct Cursor {
    int row = -1;  // -1: not known
    int column = 0;
    bool pending = false;  // after the last column
    bool operator==(const Cursor&) const = default;
};

// ESC [ row ; column H, each 1 left out.
int absoluteMove(int row, int column) {
    // Rows and columns count from 0 here and from 1 in the sequence. Row 4, column 9 is ESC [ 5 ;
    // 1 0 H, 3 + 1 + 1 + 2 = 7 bytes; the semicolon is paid only with a column.
    return 3 + (row == 0 ? 0 : digits(row + 1)) + (column == 0 ? 0 : 1 + digits(column + 1));
}

int columnAbsolute(int column) { return 3 + (column == 0 ? 0 : digits(column + 1)); }  // CHA

// Needs from < to. From 0 to 15, CUF and CHA cost 5 each, one tab and CUF 7 also 5, but two tabs
// and one BS only 3.
int rightBy(int from, int to) {
    int best = std::min(csiCount(to - from), columnAbsolute(to));
    // Tab stops every eight columns: tabs to the last stop before, then on; or
    // to the stop after, then back.
    const int stops = to / tabWidth - from / tabWidth;
    const int rest = to % tabWidth;
    if (stops > 0) best = std::min(best, stops + (rest == 0 ? 0 : csiCount(rest)));
    const int after = (to / tabWidth + 1) * tabWidth;
    // Overshooting needs a real stop to land on, so it is not tried where the next multiple of
    // eight lies past the last column.
    if (rest != 0 && after < columns) best = std::min(best, stops + 1 + std::min(after - to, csiCount(after - to)));
    return best;
}

int horizontal(int from, bool pending, int to) {
    if (pending) {
        // The cursor stands on the last column: any move clears the wrap.
        if (to == columns - 1) return 3;
        // Leftward moves are then priced as from the last column itself.
        from = columns - 1;
    }
    if (from == to) return 0;
    const int home = 1 + (to == 0 ? 0 : rightBy(0, to));  // CR, then right
    if (to > from) return std::min(rightBy(from, to), home);
    const int n = from - to;
    return std::min({n, csiCount(n), columnAbsolute(to), home});  // BS each, CUB, CHA
}

int vertical(int from, int to) {
    if (from == to) return 0;
    const int absolute = 3 + (to == 0 ? 0 : digits(to + 1));  // VPA
    if (to > from) return std::min({to - from, csiCount(to - from), absolute});  // LF each, CUD
    return std::min({2 * (from - to), csiCount(from - to), absolute});  // RI each, CUU
}

// Takes the cheaper of one absolute move and a vertical plus a horizontal one. From row 3, column
// 10 to row 4, column 0, LF and CR cost 2 where CUP costs 4. With the row unknown, only the
// absolute move can be relied on.
int move(const Cursor& from, int row, int column) {
    if (from.row == row && from.column == column && !from.pending) return 0;
    const int absolute = absoluteMove(row, column);
    if (from.row < 0) return absolute;
    const int down = vertical(from.row, row);
    // A vertical move has already cleared a pending wrap, so the horizontal part pays for clearing
    // it only when the row stays the same.
    const int across = horizontal(from.column, from.pending && down == 0, column);
    return std::min(absolute, down + across);
}

// Counts the parameter's characters alone, without separators: colour 200 is 38;5;200, so 5 + 3 =
// 8.
int colourLength(unsigned colour, bool background) {
    if (colour == defaultColour || colour < 8) return 2;  // 39, 3x; 49, 4x
    if (colour < 16) return background ? 3 : 2;           // 10x; 9x
    return 5 + digits(static_cast<int>(colour));          // 38;5;n
}

// ESC [ parameters m, for `count` parameters of `characters` in all.
int sgrBytes(int count, int characters) { return count == 0 ? 0 : 2 + characters + (count - 1) + 1; }

// The style is kept beside its price because a free foreground may end up different from the one
// in the requested style.
struct Rendition {
    Style style;
    int bytes;
};

// The two ways from `from` to `to` (its foreground kept where any will do): the
// changes alone, or a reset (an empty first parameter) and what `to` needs.
std::array<Rendition, 2> renditions(Style from, Style to, bool anyForeground) {
    const unsigned flagsFrom = flagsOf(from), flagsTo = flagsOf(to);
    const unsigned foreground = anyForeground ? foregroundOf(from) : foregroundOf(to);
    int count = 0, characters = 0;
    unsigned on = flagsTo & ~flagsFrom;
    const unsigned off = flagsFrom & ~flagsTo;
    // 22 ends bold and faint, 25 both blinks; 23, 24, 27, 28, 29 one each.
    for (unsigned group : {0b110u, 0b1000u, 0b10000u, 0b1100000u, 0b10000000u, 0b100000000u, 0b1000000000u}) {
        if ((off & group) == 0) continue;
        ++count;
        characters += 2;
        // An ending code shared by two flags also drops the one still wanted, which must be set
        // again. From bold and faint to bold alone this gives 22;1, which is 7 bytes in all.
        on |= flagsTo & group;
    }
    for (int bit = 1; bit <= 9; ++bit) {
        if ((on >> bit) & 1u) { ++count; ++characters; }
    }
    if (foreground != foregroundOf(from)) { ++count; characters += colourLength(foreground, false); }
    if (backgroundOf(to) != backgroundOf(from)) { ++count; characters += colourLength(backgroundOf(to), true); }
    const Rendition changes{styleOf(foreground, backgroundOf(to), flagsTo), sgrBytes(count, characters)};

    const unsigned resetForeground = anyForeground ? defaultColour : foregroundOf(to);
    // The empty first parameter counts as one parameter of no characters, so a bare reset comes to
    // 3 bytes.
    count = 1;
    characters = 0;
    for (int bit = 1; bit <= 9; ++bit) {
        if ((flagsTo >> bit) & 1u) { ++count; ++characters; }
    }
    if (resetForeground != defaultColour) { ++count; characters += colourLength(resetForeground, false); }
    if (backgroundOf(to) != defaultColour) { ++count; characters += colourLength(backgroundOf(to), true); }
    const Rendition reset{styleOf(resetForeground, backgroundOf(to), flagsTo), sgrBytes(count, characters)};
    // Both are returned even if one is dearer, since they can leave different foregrounds and the
    // dearer one may save bytes later.
    return {changes, reset};
}

std::string sgrTrace(const Rendition& r) {
    if (r.bytes == 0) return {};
    return " sgr" + std::to_string(r.bytes) + "(" + std::to_string(foregroundOf(r.style)) + "/" +
           std::to_string(backgroundOf(r.style)) + "/" + std::to_string(flagsOf(r.style)) + ")";
}

// One state of the search: where the cursor stands, the style in force and the bytes spent so far.
struct Node {
    Cursor cursor;
    Style style = defaultStyle;
    long long cost = 0;
    std::string how;  // the steps taken, when traced
};

// Set anew by each updateFloor call; while false, the step texts stay empty.
bool tracing = false;

std::string step(const std::string& how, const std::string& what) { return tracing ? how + " " + what : std::string(); }

// The cheapest ways found to a column, one per cursor and rendition.
class Nodes {
public:
    // States with equal cursor and style have the same choices ahead, so only the cheaper is kept;
    // on a tie the earlier one stays.
    void add(const Node& node) {
        for (Node& known : nodes_) {
            if (known.cursor == node.cursor && known.style == node.style) {
                if (node.cost < known.cost) known = node;
                return;
            }
        }
        nodes_.push_back(node);
        // Past 96 states only the 48 cheapest go on. This bounds the work, so the search follows
        // the cheapest states and not every possible one.
        if (nodes_.size() > 2 * kept) {
            std::sort(nodes_.begin(), nodes_.end(), [](const Node& a, const Node& b) { return a.cost < b.cost; });
            nodes_.resize(kept);
        }
    }
    std::vector<Node>& all() { return nodes_; }

private:
    static constexpr std::size_t kept = 48;
    std::vector<Node> nodes_;
};

bool isBlank(const Cell& cell) { return cell.glyph == U' '; }
// An erase leaves only a background, so a blank carrying any flag has to be written as a glyph.
bool erasable(const Cell& cell) { return isBlank(cell) && flagsOf(cell.style) == 0; }

// Every changed cell of the row made right, from each of `starts`.
std::vector<Node> paintRow(const std::vector<Node>& starts, const std::array<Cell, columns>& shown,
                           const std::array<Cell, columns>& wanted, int row, int laterForeground) {
    std::array<bool, columns> changed{};
    bool any = false;
    for (int x = 0; x < columns; ++x) any |= changed[x] = !(shown[x] == wanted[x]);
    // The states pass through untouched, cursor still on its earlier row, so skipped rows are paid
    // for by the next move.
    if (!any) return starts;
    // The foreground of the next glyph written (on a later row too), which a
    // blank or an erase before it may set at once.
    std::array<std::array<int, 2>, columns> nextForeground{};  // of the next changed glyph, of the next glyph
    std::array<int, 2> next{laterForeground, laterForeground};
    // Right to left, storing before updating, so each entry describes only what lies after its
    // cell. With an unchanged glyph of colour 1 and then a changed one of colour 2 to its right, a
    // blank gets {2, 1}; -1 means no such glyph.
    for (int x = columns - 1; x >= 0; --x) {
        nextForeground[x] = next;
        if (isBlank(wanted[x])) continue;
        next[1] = static_cast<int>(foregroundOf(wanted[x].style));
        if (changed[x]) next[0] = next[1];
    }
    // at[x] holds the states in which all columns before x are right; at[columns] is the finished
    // row. Each step adds only to later columns, so the list being walked never changes underneath
    // the loop.
    std::vector<Nodes> at(columns + 1);
    for (const Node& start : starts) at[0].add(start);
    auto cursorAfter = [row](int column) {
        return column >= columns ? Cursor{row, columns - 1, true} : Cursor{row, column, false};
    };
    for (int x = 0; x < columns; ++x) {
        const Cell& cell = wanted[x];
        for (const Node& node : at[x].all()) {
            // An unchanged cell may be passed for nothing, yet it is also tried as a rewrite
            // below: going from column 1 to 3 costs 4 bytes as a move, but 2 by rewriting two
            // one-byte glyphs in the current style.
            if (!changed[x]) at[x + 1].add(node);
            const int moveBytes = move(node.cursor, row, x);
            const long long reach = node.cost + moveBytes;
            const std::string moved = tracing && moveBytes > 0 ? " [" + std::to_string(row) + "," + std::to_string(x) + "]" + std::to_string(moveBytes) : std::string();
            // The glyph, then any identical cells after it repeated.
            std::vector<Rendition> options;
            for (const Rendition& r : renditions(node.style, cell.style, isBlank(cell))) options.push_back(r);
            for (int foreground : nextForeground[x]) {
                if (!isBlank(cell) || foreground < 0) continue;
                // Setting the coming foreground along with the blank's background saves a second
                // sequence: 44;37 in one SGR is 8 bytes, two separate ones are 10.
                const Style withNext = styleOf(static_cast<unsigned>(foreground), backgroundOf(cell.style), flagsOf(cell.style));
                for (const Rendition& r : renditions(node.style, withNext, false)) options.push_back(r);
            }
            for (const Rendition& r : options) {
                const long long written = reach + r.bytes + utf8Length(cell.glyph);
                const std::string how = tracing ? node.how + moved + sgrTrace(r) : std::string();
                at[x + 1].add({cursorAfter(x + 1), r.style, written, step(how, "glyph" + std::to_string(utf8Length(cell.glyph)))});
                const Cell repeated{cell.glyph, r.style};
                // Each run length gets its own state, as stopping early may serve what follows
                // better. Ten three-byte glyphs cost 3 + 4 = 7 bytes this way instead of 30.
                for (int n = 1; x + n < columns && wanted[x + n] == repeated; ++n) {
                    at[x + n + 1].add({cursorAfter(x + n + 1), r.style, written + csiCount(n), step(how, "glyph" + std::to_string(utf8Length(cell.glyph)) + "+rep" + std::to_string(n))});
                }
            }
            // Blanks of one background erased.
            if (!erasable(cell)) continue;
            const unsigned background = backgroundOf(cell.style);
            std::vector<Rendition> erases;
            // Flags do not show in erased cells, so those in force are kept and only the
            // background has to match.
            for (const Rendition& r : renditions(node.style, styleOf(foregroundOf(node.style), background, flagsOf(node.style)), true)) erases.push_back(r);
            for (int foreground : nextForeground[x]) {
                if (foreground < 0) continue;
                const Style withNext = styleOf(static_cast<unsigned>(foreground), background, flagsOf(node.style));
                for (const Rendition& r : renditions(node.style, withNext, false)) erases.push_back(r);
            }
            for (const Rendition& r : erases) {
                const long long set = reach + r.bytes;
                const std::string how = tracing ? node.how + moved + sgrTrace(r) : std::string();
                int n = 0;
                while (x + n < columns && erasable(wanted[x + n]) && backgroundOf(wanted[x + n].style) == background) {
                    ++n;
                    // ECH leaves the cursor at x although the cells up to x + n are done, so a
                    // glyph after the run still pays for a move.
                    at[x + n].add({Cursor{row, x, false}, r.style, set + csiCount(n), step(how, "ech" + std::to_string(n))});
                }
                if (x + n == columns) at[columns].add({Cursor{row, x, false}, r.style, set + 3, step(how, "el")});
            }
        }
        at[x].all().clear();
    }
    return at[columns].all();
}

}  // namespace

int changedCells(const Grid& before, const Grid& after) {
    int changed = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) changed += before[r][c] == after[r][c] ? 0 : 1;
    return changed;
}

long long updateFloor(const TerminalState& before, const TerminalState& after, std::string* trace) {
    tracing = trace != nullptr;
    std::vector<Node> nodes{Node{Cursor{before.row, before.column, before.wrapPending}, before.style, 0, {}}};
    // The foreground of the first glyph to write below each row.
    std::array<int, rows> laterForeground{};
    int later = -1;
    for (int row = rows - 1; row >= 0; --row) {
        // Stored before the row's own cells are looked at, so it speaks only of rows below; -1
        // when no changed glyph follows.
        laterForeground[row] = later;
        for (int x = columns - 1; x >= 0; --x) {
            const Cell& cell = after.grid[row][x];
            if (!isBlank(cell) && !(cell == before.grid[row][x])) later = static_cast<int>(foregroundOf(cell.style));
        }
    }
    for (int row = 0; row < rows; ++row) nodes = paintRow(nodes, before.grid[row], after.grid[row], row, laterForeground[row]);
    long long best = LLONG_MAX;
    for (const Node& node : nodes) {
        // A hidden cursor may be left anywhere. The style left in force is not charged for either.
        const long long cost = node.cost + (after.cursorVisible ? move(node.cursor, after.row, after.column) : 0);
        // Must come before best is lowered, or the comparison would never hold. The trace covers
        // the painting steps, not the final move or the cursor settings.
        if (cost < best && trace) *trace = node.how;
        best = std::min(best, cost);
    }
    if (before.cursorVisible != after.cursorVisible) best += 6;  // ESC [ ? 25 h or l
    // ESC [ n space q, with n left out for 0: shape 2 costs 5 bytes, shape 0 costs 4.
    if (before.cursorShape != after.cursorShape) best += 4 + (after.cursorShape == 0 ? 0 : digits(after.cursorShape));
    return best;
}

}  // namespace bench
