#include "editing/field_editor.hpp"

#include "console/keys.hpp"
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
    bool handle(const std::string& key, std::int16_t& exitDirection);

private:
    bool handleExtended(int scanCode, std::int16_t& exitDirection);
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

bool FieldEditor::handle(const std::string& key, std::int16_t& exitDirection) {
    if (keys::isExtended(key)) return handleExtended(keys::scanCodeOf(key), exitDirection);
    if (key == keys::enter || key == keys::escape) {
        if (key == keys::escape) {
            text_ = savedText_;
            cursorIndex_ = 0;
        }
        exitDirection = 0;
        return false;
    }
    if (key == keys::backspace) {
        if (cursorIndex_ > 0) removeAt(--cursorIndex_);
    } else if (key == keys::ctrlY) {
        text_.assign(static_cast<std::size_t>(width_), ' ');
        cursorIndex_ = 0;
    } else if (key == keys::ctrlQ) {
        program_.state.deletePrefixArmed = true;
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32) {
        type(key[0]);
    } else {
        beep();
    }
    return true;
}

// Code 0 and a scan code: the moves, Insert and Delete, and Up and Down that end the edit.
bool FieldEditor::handleExtended(int scanCode, std::int16_t& exitDirection) {
    switch (scanCode) {
    case scan::insert: insertMode_ = !insertMode_; break;
    case scan::del:
        if (cursorIndex_ < width_) removeAt(cursorIndex_);
        break;
    case scan::left: if (cursorIndex_ > 0) --cursorIndex_; break;
    case scan::right: if (cursorIndex_ < width_ - 1) ++cursorIndex_; break;
    case scan::home: cursorIndex_ = 0; break;
    case scan::end: cursorIndex_ = width_ - 1; break;
    case scan::ctrlRight: wordRight(); break;
    case scan::ctrlLeft: wordLeft(); break;
    case scan::up: exitDirection = 1; return false;
    case scan::down: exitDirection = -1; return false;
    default: beep(); break;
    }
    return true;
}

}  // namespace

void refusalTone(Console& console) { console.playTone(999, 1); }

std::string editField(ProgramContext& program, std::string& text, std::int16_t width, std::int16_t& exitDirection) {
    FieldEditor editor(program, text, width);
    do editor.draw();
    while (editor.handle(program.console.waitKey(), exitDirection));
    program.screen.showCursor(false);
    return text;
}

}  // namespace kelvoran
