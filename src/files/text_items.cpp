#include "files/text_items.hpp"

#include <algorithm>

#include "files/channels.hpp"

namespace kelvoran {

namespace {

// A carriage return ends an unquoted text, so that the rest would become the
// next item and shift every later one; a line feed or a NUL would be dropped.
// Only a quoted text that a file gave can hold them.
bool readsBackChanged(std::string_view text, EndBlanks endBlanks) {
    if (text.empty()) return false;
    if (endBlanks == EndBlanks::kept && text.back() == ' ') return true;
    constexpr std::string_view changedInside(",\r\n\0", 4);
    return text.front() == ' ' || text.front() == '"' || text.find_first_of(changedInside) != std::string_view::npos;
}

}  // namespace

std::string TextItem::line() const { return quoted ? '"' + text + '"' : text; }

std::string TextItem::givenBack() const {
    if (quoted) return text;
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TextItem textItemOf(std::string_view text, EndBlanks endBlanks) {
    TextItem item{std::string(text), readsBackChanged(text, endBlanks)};
    if (item.quoted) std::replace(item.text.begin(), item.text.end(), '"', '\'');
    return item;
}

void writeTextItem(Channels& channels, int number, std::string_view text, EndBlanks endBlanks) {
    channels.write(number, textItemOf(text, endBlanks).line(), true);
}

}  // namespace kelvoran
