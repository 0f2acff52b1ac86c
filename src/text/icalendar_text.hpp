// iCalendar's text (RFC 5545): TEXT values escaped, content lines folded.
#pragma once

#include <string>
#include <string_view>

namespace kelvoran {

// A TEXT value: a backslash before each backslash, semicolon and comma, a
// line end as \n. Bytes that are not valid UTF-8 become U+FFFD.
std::string icalendarText(std::string_view utf8);

// One content line as it is written: folded so that no line is longer than
// 75 octets (a fold is CR LF and a space, never inside a UTF-8 sequence),
// and ended by CR LF.
std::string icalendarLine(std::string_view line);

}  // namespace kelvoran
