#include "editing/field_editor.hpp"

#include "core/screen_text.hpp"
#include "errors/errors.hpp"

namespace kelvoran {

namespace {

// Cursor scan lines: a tall block while inserting, an underline while typing over.
constexpr int insertStartLine = 1, overwriteStartLine = 6, cursorStopLine = 7;

// One call's state; only the delete prefix outlives it, in the program state.
class FieldEditor {
public:
    FieldEditor(ProgramContext& program, std::string& text, int width);

    void draw();
    // False once the key has ended the edit.
    bool handle(std::uint16_t code, std::int16_t& exitDirection);

private:
    bool blankAt(int index) const { return index < width_ && text_[static_cast<std::size_t>(index)] == ' '; }
    void removeAt(int index);
    void type(char c);
    void wordRight();
    void wordLeft();
    void beep() { refusalTone(program_.console); }

    ProgramContext& program_;
    Screen& screen_;
    std::string& text_;
    const int width_;
    const int fieldRow_;
    const int fieldColumn_;
    const std::string savedText_;
    int cursorIndex_ = 0;  // width_ stands just past the last character
    bool insertMode_ = false;
};

FieldEditor::FieldEditor(ProgramContext& program, std::string& text, int width)
    : program_(program), screen_(program.screen), text_(text), width_(width),
      fieldRow_(screen_.cursorRow()), fieldColumn_(screen_.cursorColumn()), savedText_(fittedTo(text, width)) {
    // The cursor may stand one cell past the field.
    if (width < 1 || fieldColumn_ + width > Screen::columns) raiseError(err::illegalFunctionCall);
    text_ = savedText_;
}

void FieldEditor::draw() {
    screen_.moveCursor(fieldRow_, fieldColumn_, 0);
    writeGlyphs(screen_, text_);
    screen_.moveCursor(fieldRow_, fieldColumn_ + cursorIndex_, 1, insertMode_ ? insertStartLine : overwriteStartLine,
                       cursorStopLine);
}

void FieldEditor::removeAt(int index) {
    text_.erase(static_cast<std::size_t>(index), 1);
    text_.push_back(' ');
}

void FieldEditor::type(char c) {
    const int p = cursorIndex_;
    if (p < width_) {
        if (insertMode_) {
            text_.insert(static_cast<std::size_t>(p), 1, c);
            text_.pop_back();
        } else {
            text_[static_cast<std::size_t>(p)] = c;
        }
        ++cursorIndex_;
    } else {
        beep();
    }
    // Ctrl+Q then a small y: blank from the y to the end.
    if (c == 'y' && program_.state.deletePrefixArmed && p < width_) {
        text_.replace(static_cast<std::size_t>(p), std::string::npos, static_cast<std::size_t>(width_ - p), ' ');
        cursorIndex_ = p;
    }
    program_.state.deletePrefixArmed = false;
}

void FieldEditor::wordRight() {
    while (cursorIndex_ < width_ - 1 && !blankAt(cursorIndex_)) ++cursorIndex_;
    while (cursorIndex_ < width_ - 1 && blankAt(cursorIndex_)) ++cursorIndex_;
}

// Past the last character counts as not blank, so the first step moves at once.
void FieldEditor::wordLeft() {
    while (cursorIndex_ > 0 && !blankAt(cursorIndex_)) --cursorIndex_;
    while (cursorIndex_ > 0 && blankAt(cursorIndex_)) --cursorIndex_;
    while (cursorIndex_ > 0 && !blankAt(cursorIndex_)) --cursorIndex_;
    if (cursorIndex_ > 0) ++cursorIndex_;
}

bool FieldEditor::handle(std::uint16_t code, std::int16_t& exitDirection) {
    switch (code) {
    case keyCode::insert: insertMode_ = !insertMode_; break;
    case keyCode::backspace:
        if (cursorIndex_ > 0) removeAt(--cursorIndex_);
        break;
    case keyCode::del:
        if (cursorIndex_ < width_) removeAt(cursorIndex_);
        break;
    case keyCode::left: if (cursorIndex_ > 0) --cursorIndex_; break;
    case keyCode::right: if (cursorIndex_ < width_ - 1) ++cursorIndex_; break;
    case keyCode::home: cursorIndex_ = 0; break;
    case keyCode::end: cursorIndex_ = width_ - 1; break;
    case keyCode::ctrlRight: wordRight(); break;
    case keyCode::ctrlLeft: wordLeft(); break;
    case keyCode::ctrlY:
        text_.assign(static_cast<std::size_t>(width_), ' ');
        cursorIndex_ = 0;
        break;
    case keyCode::ctrlQ: program_.state.deletePrefixArmed = true; break;
    case keyCode::up: exitDirection = 1; return false;
    case keyCode::down: exitDirection = -1; return false;
    case keyCode::enter: exitDirection = 0; return false;
    case keyCode::escape:
        text_ = savedText_;
        cursorIndex_ = 0;
        exitDirection = 0;
        return false;
    default:
        if (code >= 32 && code <= 255)
            type(static_cast<char>(code));
        else
            beep();
        break;
    }
    return true;
}

}  // namespace

std::uint16_t keyCodeOf(std::string_view keyText) {
    if (keyText.empty()) return 0;
    const auto first = static_cast<unsigned char>(keyText[0]);
    const auto second = keyText.size() > 1 ? static_cast<unsigned char>(keyText[1]) : 0u;
    return static_cast<std::uint16_t>(first + 256u * second);
}

std::uint16_t waitKeyCode(Console& console) { return keyCodeOf(console.waitKey()); }

void refusalTone(Console& console) { console.playTone(999, 1); }

std::string editField(ProgramContext& program, std::string& text, std::int16_t width, std::int16_t& exitDirection) {
    FieldEditor editor(program, text, width);
    do editor.draw();
    while (editor.handle(waitKeyCode(program.console), exitDirection));
    program.screen.showCursor(false);
    return text;
}

}  // namespace kelvoran
