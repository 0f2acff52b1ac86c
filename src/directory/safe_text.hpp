// Text lines of the directory and car files that read back as they were written.
#pragma once

#include <string>
#include <string_view>

namespace kelvoran {

class Channels;

// The text as it is, or enclosed in double quotes when the reader would change
// it otherwise (a comma, a leading blank or a leading double quote); inside
// quotes a double quote cannot survive, so it becomes an apostrophe.
std::string safeTextLine(std::string_view text);

// Writes safeTextLine(text) and a line end.
void writeSafeText(Channels& channels, int number, std::string_view text);

}  // namespace kelvoran
