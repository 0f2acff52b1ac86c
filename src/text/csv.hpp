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

// csvFields one field at a time, for a reader of many lines that keeps its
// fields' storage from line to line.
class CsvLineReader {
public:
    explicit CsvLineReader(std::string_view line) : line_(line), quote_(line.find('"')) {}
    bool atEnd() const { return at_ == std::string_view::npos; }
    // Reads the next field into `field` (not at the end). False where
    // csvFields finds the line cut short.
    bool next(std::string& field);

private:
    std::string_view line_;
    std::size_t at_ = 0;  // where the next field starts; npos past the last
    // The first quote from at_ on, found once for all the unquoted fields
    // before it: each of those then ends at its comma, one search.
    std::size_t quote_;
};

// The field at this index (from 0) as it stands in the line, found without
// reading the fields before it: none when a quote comes first (the field, or
// one before it, is quoted and the line must be read whole) or the line has
// fewer fields. Otherwise it is the text csvFields reads there.
std::optional<std::string_view> plainCsvField(std::string_view line, std::size_t index);

// A cost with its four decimals, as the data files keep it: 12.5000.
std::string csvCost(Money cost);

}  // namespace kelvoran
