// One line edited in place on the screen, then taken apart into one text or
// number item.
#include "console/line_input.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "console/keys.hpp"
#include "errors/errors.hpp"
#include "text/numbers.hpp"

namespace kelvoran {

namespace {

constexpr std::size_t maxLine = 255;

enum class ItemKind { text, number };

// The line being typed, drawn from where the prompt ended.
class LineEditor {
public:
    // shownCells: cells from where the line starts that show the value an
    // empty line stands for.
    explicit LineEditor(Console& console, int shownCells = 0) : console_(console), screen_(console.screen()) {
        if (screen_.rawColumn() > Screen::columns) screen_.endLine();
        row_ = screen_.rawRow();
        column_ = screen_.rawColumn();
        for (int i = 0; i < shownCells; ++i) {
            int row, column;
            cellOf(static_cast<std::size_t>(i), row, column);
            if (row > Screen::rows) break;
            shown_.push_back(static_cast<char>(screen_.cell(row, column).code));
        }
        drawn_ = shown_.size();
    }

    std::string edit();

private:
    bool handle(const std::string& key);
    void typeChar(char c);
    void moveWord(bool forward);
    void cellOf(std::size_t index, int& row, int& column) const;
    void keepOnScreen(std::size_t index);
    void draw();
    void endEditedLine();

    Console& console_;
    Screen& screen_;
    int row_ = 1;  // where the line starts
    int column_ = 1;
    std::string line_;
    std::string shown_;  // the value under the line, on view while the line is empty
    // Index in line_ where the next key acts, from 0 to line_.size(); at line_.size() typing
    // appends.
    std::size_t pos_ = 0;
    std::size_t drawn_ = 0;  // characters on the screen from the last draw
    bool insert_ = false;
};

// Counts cells from the start of row row_, wrapping every 80. With column_ 75, index 10 gives
// offset 84: row_ + 1, column 5. The row may lie below the screen, so the callers check it before
// drawing.
void LineEditor::cellOf(std::size_t index, int& row, int& column) const {
    const std::size_t offset = static_cast<std::size_t>(column_ - 1) + index;
    row = row_ + static_cast<int>(offset / Screen::columns);
    column = static_cast<int>(offset % Screen::columns) + 1;
}

// Scrolls the window up until the cell of index lies on it.
void LineEditor::keepOnScreen(std::size_t index) {
    int row, column;
    cellOf(index, row, column);
    // A line that starts below the window cannot be scrolled with it, so it may run to the last
    // screen row and the loop below does nothing.
    const int bottom = row_ > screen_.windowBottom() ? Screen::rows : screen_.windowBottom();
    // Each pass ends a line at the window's bottom to scroll by one row, and row_ follows the text
    // upwards. It stops once the line starts at the window's top, so that its beginning is never
    // scrolled away.
    while (row > bottom && row_ <= screen_.windowBottom() && row_ > screen_.windowTop()) {
        screen_.placeCursor(screen_.windowBottom(), 1);
        screen_.endLine();
        --row_;
        --row;
    }
}

// Typed over a value shown, the line blanks what is left of it, so that the
// field shows what the line stands for.
void LineEditor::draw() {
    const std::string& visible = line_.empty() ? shown_ : line_;
    const std::size_t extent = std::max(visible.size(), drawn_);
    keepOnScreen(std::max(extent, pos_));
    for (std::size_t i = 0; i < extent; ++i) {
        int row, column;
        cellOf(i, row, column);
        if (row > Screen::rows) break;
        screen_.putCell(row, column, i < visible.size() ? static_cast<std::uint8_t>(visible[i]) : ' ');
    }
    drawn_ = visible.size();
    int row, column;
    cellOf(pos_, row, column);
    if (row <= Screen::rows) screen_.placeCursor(row, column);
}

void LineEditor::typeChar(char c) {
    // Only a longer line meets the limit: at 255 characters overwriting still works, while
    // inserting or appending beeps and leaves pos_ alone.
    if (insert_ || pos_ == line_.size()) {
        if (line_.size() >= maxLine) {
            console_.beep();
            return;
        }
        line_.insert(pos_, 1, c);
    } else {
        line_[pos_] = c;
    }
    ++pos_;
}

// Forward skips the rest of the word, then the blanks; backward skips blanks first, then the word,
// to land on its first character. In "ab cd", forward from 1 gives 3 and backward from 3 gives 0.
void LineEditor::moveWord(bool forward) {
    auto blank = [this](std::size_t i) { return line_[i] == ' '; };
    if (forward) {
        while (pos_ < line_.size() && !blank(pos_)) ++pos_;
        while (pos_ < line_.size() && blank(pos_)) ++pos_;
    } else {
        while (pos_ > 0 && blank(pos_ - 1)) --pos_;
        while (pos_ > 0 && !blank(pos_ - 1)) --pos_;
    }
}

// False once the line is finished.
bool LineEditor::handle(const std::string& key) {
    if (keys::isExtended(key)) {
        switch (keys::scanCodeOf(key)) {
        case scan::left: if (pos_ > 0) --pos_; break;
        case scan::right: if (pos_ < line_.size()) ++pos_; break;
        case scan::home: pos_ = 0; break;
        case scan::end: pos_ = line_.size(); break;
        case scan::ctrlLeft: moveWord(false); break;
        case scan::ctrlRight: moveWord(true); break;
        case scan::ctrlEnd: line_.erase(pos_); break;
        case scan::del: if (pos_ < line_.size()) line_.erase(pos_, 1); break;
        case scan::insert:
            insert_ = !insert_;
            screen_.moveCursor(std::nullopt, std::nullopt, std::nullopt, insert_ ? 0 : 7, 7);
            break;
        default: break;
        }
        return true;
    }
    if (key == keys::enter) return false;
    if (key == keys::ctrlC) {
        // Moves below the whole typed line first, or the message would be written over it from the
        // cursor on.
        endEditedLine();
        screen_.writeText("*Break*");
        throw ProgramEnd::byBreak();
    }
    if (key == keys::backspace) {
        if (pos_ > 0) line_.erase(--pos_, 1);
    } else if (key == keys::escape) {
        line_.clear();
        pos_ = 0;
    } else if (key == keys::tab) {
        // Tab stops count from the start of the line, not from the screen's edge: from 3 it types
        // 5 blanks, from 8 it types 8. The length test is needed because typeChar refuses to
        // insert into a full line without moving pos_, and the loop would not end.
        do typeChar(' ');
        while (pos_ % 8 != 0 && line_.size() < maxLine);
    } else if (key == keys::untypable) {
        console_.beep();  // the line cannot hold it
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32) {
        // The unsigned cast lets codes 128 to 255 through; as negative chars they would be dropped
        // with the control codes.
        typeChar(key[0]);
    }
    return true;
}

// Draws before each wait, so the key just handled shows while the next is awaited. The cursor's
// shape and visibility are saved first, because Insert changes the one and editing the other.
std::string LineEditor::edit() {
    const bool wasVisible = screen_.cursorVisible();
    const int start = screen_.cursorStartLine(), stop = screen_.cursorStopLine();
    screen_.showCursor(true);
    draw();
    while (handle(console_.waitKey())) draw();
    screen_.moveCursor(std::nullopt, std::nullopt, std::nullopt, start, stop);
    screen_.showCursor(wasVisible);
    endEditedLine();
    return line_;
}

// A line that ends in column 80 leaves the cursor after that column, as written
// text does, so that the line end moves down one row and no more.
void LineEditor::endEditedLine() {
    // Enter may come with the cursor in mid-line; going to the end first makes the line end fall
    // below the last typed row.
    pos_ = line_.size();
    draw();
    if (!line_.empty()) {
        int row, column;
        cellOf(line_.size() - 1, row, column);
        // For 80 characters from column 1, index 79 lies in column 80 and draw has already put the
        // cursor on the next row.
        if (column == Screen::columns && row <= Screen::rows) screen_.placeCursor(row, Screen::columns + 1);
    }
    screen_.endLine();
}

// Also true when from is the length of s, so an item may end the line.
bool onlyBlanks(const std::string& s, std::size_t from) {
    return s.find_first_not_of(' ', from) == std::string::npos;
}

// The text item of a typed line, or nothing when the line holds more than one item.
std::optional<std::string> textItem(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    // A blank line is a valid empty text, not a reason to ask again.
    if (first == std::string::npos) return std::string();
    if (line[first] == '"') {
        const std::size_t close = line.find('"', first + 1);
        // Without a closing quote the rest of the line is the text, trailing blanks included.
        if (close == std::string::npos) return line.substr(first + 1);
        if (!onlyBlanks(line, close + 1)) return std::nullopt;
        return line.substr(first + 1, close - first - 1);
    }
    // Unquoted, a comma separates items, so a,b is refused where "a,b" in quotes is one text.
    if (line.find(',', first) != std::string::npos) return std::nullopt;
    const std::size_t last = line.find_last_not_of(' ');
    return line.substr(first, last - first + 1);
}

std::optional<std::int32_t> numberItem(const std::string& line) {
    std::size_t end = 0;
    const long double value = readNumber(line, end);
    // Anything but blanks after the number refuses the whole line.
    if (!onlyBlanks(line, end)) return std::nullopt;
    try {
        return toInt32(value);
    } catch (const RunError&) {
        return std::nullopt;  // beyond the 32-bit range: typed again
    }
}

template <class Item>
Item lineInput(Console& console, std::string_view prompt, std::optional<Item> (*take)(const std::string&),
               int shownCells = 0) {
    Screen& screen = console.screen();
    for (;;) {
        screen.writeText(prompt);
        // A line asked for again starts below, where no value is shown.
        const std::string line = LineEditor(console, std::exchange(shownCells, 0)).edit();
        if (std::optional<Item> item = take(line)) return *item;
        screen.endLine();
        screen.writeText("Redo from start");
        screen.endLine();
    }
}

}  // namespace

std::string lineInputText(Console& console, std::string_view prompt) {
    return lineInput<std::string>(console, prompt, textItem);
}

// Returns only with a number in the 32-bit range; Ctrl+C leaves by the exception instead.
std::int32_t lineInputNumber(Console& console, std::string_view prompt) {
    return lineInput<std::int32_t>(console, prompt, numberItem);
}

std::int32_t lineInputNumberOver(Console& console, int shownCells) {
    return lineInput<std::int32_t>(console, "", numberItem, shownCells);
}

}  // namespace kelvoran
