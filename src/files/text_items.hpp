// Texts as items of the data files: the one rule for when a text is written
// between double quotes, and what the item reader (DiskReader) then gives back.
// The reader drops the blanks before an unquoted text and after it, ends it at
// a comma or carriage return and drops its line feeds and NULs; a quoted text
// ends at the next double quote, line ends included.
#pragma once

#include <string>
#include <string_view>

namespace kelvoran {

class Channels;

// Whether the blanks that end a text must come back. The directory's texts keep
// them, since the car file name is built from them; part names are stored
// with their padding unquoted, as they always were.
enum class EndBlanks { dropped, kept };

struct TextItem {
    // What the item holds: the text, or within quotes the text with each double
    // quote made an apostrophe, since none can stand there.
    std::string text;
    bool quoted = false;

    // The item's bytes on its line.
    std::string line() const;
    // What the reader gives back: an unquoted text loses its end blanks.
    std::string givenBack() const;
};

// Quoted only when the reader would change the text otherwise: a leading blank
// or double quote, a comma, a carriage return, line feed or NUL, or end blanks
// that must come back.
TextItem textItemOf(std::string_view text, EndBlanks endBlanks = EndBlanks::dropped);

// The item's line and a line end.
void writeTextItem(Channels& channels, int number, std::string_view text, EndBlanks endBlanks = EndBlanks::dropped);

}  // namespace kelvoran
