// CSV for spreadsheets (RFC 4180): fields quoted where needed, records ended
// by CR LF, and the reading back of one record line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/numbers.hpp"

namespace kelvoran {

// One CSV field: quoted, with its quotes doubled, when it holds a comma, a
// double quote or a line end.
std::string csvField(std::string_view text);

// The fields joined by commas, each as csvField writes it, and CR LF.
std::string csvRecord(const std::vector<std::string>& fields);

// The fields of one line (its CR LF, or LF, already taken off); none when a
// quote is left open or stray text follows a closing quote, as in a line cut
// short. The files of this program never hold a line end within a field, so a
// record is one line.
std::optional<std::vector<std::string>> csvFields(std::string_view line);

// A cost with its four decimals, as the data files keep it: 12.5000.
std::string csvCost(Money cost);

}  // namespace kelvoran
