/*
 * Decides whether a text would come back altered from the file, quotes it if so, and writes the
 * result through a channel.
 */
#include "directory/safe_text.hpp"

#include <algorithm>

#include "files/channels.hpp"

namespace kelvoran {

namespace {

bool readsBackChanged(std::string_view text, bool keepTrailingBlanks) {
    if (text.empty()) return false;
    // The reader drops the blanks after an unquoted text, as it does before one.
    if (keepTrailingBlanks && text.back() == ' ') return true;
    return text.front() == ' ' || text.front() == '"' || text.find(',') != std::string_view::npos;
}

}  // namespace

std::string safeTextLine(std::string_view text, bool keepTrailingBlanks) {
    if (!readsBackChanged(text, keepTrailingBlanks)) return std::string(text);
    std::string quoted(text);
    // The example 12" hose, long holds a comma, so it is stored as "12' hose, long"; without the
    // comma, 12" hose stays untouched.
    std::replace(quoted.begin(), quoted.end(), '"', '\'');
    return '"' + quoted + '"';
}

void writeSafeText(Channels& channels, int number, std::string_view text, bool keepTrailingBlanks) {
    channels.write(number, safeTextLine(text, keepTrailingBlanks), true);
}

}  // namespace kelvoran
