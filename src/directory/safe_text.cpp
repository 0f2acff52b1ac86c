#include "directory/safe_text.hpp"

#include <algorithm>

#include "files/channels.hpp"

namespace kelvoran {

namespace {

bool readsBackChanged(std::string_view text) {
    if (text.empty()) return false;
    return text.front() == ' ' || text.front() == '"' || text.find(',') != std::string_view::npos;
}

}  // namespace

std::string safeTextLine(std::string_view text) {
    if (!readsBackChanged(text)) return std::string(text);
    std::string quoted(text);
    std::replace(quoted.begin(), quoted.end(), '"', '\'');
    return '"' + quoted + '"';
}

void writeSafeText(Channels& channels, int number, std::string_view text) {
    channels.write(number, safeTextLine(text), true);
}

}  // namespace kelvoran
