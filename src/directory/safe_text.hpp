// Text lines of the directory and car files that read back as they were written.
#pragma once

#include <string>
#include <string_view>

namespace kelvoran {

class Channels;

// The text as it is, or enclosed in double quotes when the reader would change
// it otherwise (a comma, a leading blank or a leading double quote); inside
// quotes a double quote cannot survive, so it becomes an apostrophe.
// With keepTrailingBlanks a text that ends in a blank is quoted too: the car
// file name comes from the directory's texts, so they must read back whole.
// Part names are stored with their padding unquoted, as they always were.
std::string safeTextLine(std::string_view text, bool keepTrailingBlanks = false);

// Writes safeTextLine(text) and a line end.
void writeSafeText(Channels& channels, int number, std::string_view text, bool keepTrailingBlanks = false);

}  // namespace kelvoran
