// JSON's strings (RFC 8259), for the commands that write JSON for scripts.
#pragma once

#include <string>
#include <string_view>

namespace kelvoran {

// The text between double quotes, with a backslash before each double quote
// and backslash, the control characters escaped (\n, \t, ... or \u00XX), and
// any byte that is not part of valid UTF-8 taken as U+FFFD: the result is
// always valid UTF-8 and valid JSON.
std::string jsonString(std::string_view utf8);

}  // namespace kelvoran
