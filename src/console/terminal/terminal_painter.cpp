#include "console/terminal/terminal_painter.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "console/terminal/size_message.hpp"

namespace kelvoran {

namespace {

// Bracketed paste: the terminal marks pasted text, which the key decoder then
// keeps from pressing keys.
constexpr std::string_view pasteMarksOn = "\x1b[?2004h";
constexpr std::string_view pasteMarksOff = "\x1b[?2004l";

// A cell no picture has: what the terminal shows where nothing is known.
constexpr Shown unknownCell{' ', Look{-2, -2}};

}  // namespace

TerminalPainter::TerminalPainter(const TerminalCodes& codes, PainterOptions options, Sink sink)
    : codes_(codes),
      looks_(colourKindOf(codes, options.noColour), codes),
      encoder_(codes, glyphs_, options.lineFeedReturns),
      sink_(std::move(sink)),
      repaintEveryShow_(options.repaintEveryShow) {
    wanted_.resize(Screen::rows * Screen::columns);
}

void TerminalPainter::takeOver() {
    taken_ = true;
    setUpPending_ = true;
    nothingKnown_ = true;
}

void TerminalPainter::setSize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    encoder_.setSize(rows, columns);
    nothingKnown_ = true;
}

std::string TerminalPainter::takeSetUp() {
    std::string out;
    if (!std::exchange(setUpPending_, false)) return out;
    const TerminalCodes::Strings& s = codes_.strings();
    out += s.enterAlternate;
    out += s.keypadOn;
    out += pasteMarksOn;
    return out;
}

void TerminalPainter::show(const ScreenImage& image) {
    if (repaintEveryShow_) nothingKnown_ = true;
    looks_.followPage(image);
    for (std::size_t i = 0; i < image.cells.size(); ++i) {
        const Cell& cell = image.cells[i];
        wanted_[i] = {glyphs_.sameAs(cell.code), looks_.of(cell.attribute)};
    }
    std::string out = takeSetUp();
    paint(out, wanted_, Screen::columns, Screen::rows, mostBlanks(image));
    putCursor(out, image);
    if (!out.empty()) sink_(out);
}

void TerminalPainter::showSizeMessage() {
    const Look look = looks_.sizeMessage();
    const Shown blank{glyphs_.sameAs(' '), look};
    std::vector<Shown> message(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), blank);
    const std::vector<std::string> lines = sizeMessageLines(rows_, columns_);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        for (std::size_t column = 0; column < lines[row].size(); ++column) {
            const auto code = static_cast<std::uint8_t>(lines[row][column]);
            message[row * static_cast<std::size_t>(columns_) + column] = {glyphs_.sameAs(code), look};
        }
    }
    nothingKnown_ = true;
    std::string out = takeSetUp();
    paint(out, message, columns_, rows_, look);
    hideCursor(out);
    sink_(out);
    nothingKnown_ = true;  // the picture after it is drawn whole
}

void TerminalPainter::paint(std::string& out, const std::vector<Shown>& wanted, int width, int height,
                            const Look& clearLook) {
    if (nothingKnown_) startFromNothing(out, width, height, clearLook);
    for (int row = 0; row < height; ++row) {
        const std::size_t start = static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        encoder_.encodeRow(out, &shown_[start], &wanted[start], row, width);
    }
}

// The modes an update relies on made sure of (no insert mode, wrapping at the
// margin, the whole screen scrolling), then the screen cleared in the look of
// most of the picture's blanks.
void TerminalPainter::startFromNothing(std::string& out, int width, int height, const Look& clearLook) {
    const TerminalCodes::Strings& s = codes_.strings();
    encoder_.forget();
    out += s.insertOff;
    out += s.wrapOn;
    out += codes_.scrollRegion(0, rows_ - 1);
    const std::optional<Look> cleared = encoder_.clearScreen(out, clearLook);
    shown_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                  cleared ? Shown{glyphs_.sameAs(' '), *cleared} : unknownCell);
    cursorVisible_ = -1;
    cursorBlock_ = -1;
    nothingKnown_ = false;
}

// The look of most of the picture's blanks, where an erase leaves it.
Look TerminalPainter::mostBlanks(const ScreenImage& image) const {
    std::array<int, 256> blanks{};
    for (const Cell& cell : image.cells) {
        if (glyphs_.sameAs(cell.code) == glyphs_.sameAs(' ')) ++blanks[cell.attribute];
    }
    const auto most = static_cast<std::size_t>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
    return blanks[most] > 0 ? looks_.of(static_cast<std::uint8_t>(most)) : Look{};
}

void TerminalPainter::putCursor(std::string& out, const ScreenImage& image) {
    if (!image.cursorVisible) {
        hideCursor(out);
        return;
    }
    const TerminalCodes::Strings& s = codes_.strings();
    encoder_.move(out, image.cursorRow - 1, image.cursorColumn - 1);
    if (cursorVisible_ != 1) {
        out += s.cursorVisible;
        if (codes_.visibilitySetsShape()) cursorBlock_ = -1;
    }
    cursorVisible_ = 1;
    const int block = image.blockCursor ? 1 : 0;
    if (block != cursorBlock_) {
        out += image.blockCursor ? s.blockCursor : s.underlineCursor;
        shapeSent_ = true;
    }
    cursorBlock_ = block;
}

void TerminalPainter::hideCursor(std::string& out) {
    if (cursorVisible_ != 0) out += codes_.strings().cursorInvisible;
    cursorVisible_ = 0;
}

// The look ended whole, the cursor's own shape and visibility, and the cursor
// on the last row, where the shell's prompt comes once the user's screen is back.
void TerminalPainter::handBack() {
    if (!taken_) return;
    const std::string out = handBackBytes();
    taken_ = false;
    if (std::exchange(setUpPending_, false)) return;
    sink_(out);
    shapeSent_ = false;
    encoder_.forget();
    cursorVisible_ = -1;
    cursorBlock_ = -1;
    nothingKnown_ = true;
}

std::string TerminalPainter::handBackBytes() const {
    if (!taken_) return {};
    const TerminalCodes::Strings& s = codes_.strings();
    std::string out(pasteMarksOff);
    out += s.normal;
    if (shapeSent_) out += s.normalCursor;
    out += s.keypadOff;
    out += s.cursorVisible;
    out += codes_.address(rows_ - 1, 0);
    out += s.leaveAlternate;
    out += s.carriageReturn;
    return out;
}

}  // namespace kelvoran
