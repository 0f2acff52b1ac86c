/*
 * Writes CSV records and takes them apart again. csvRecord passes each field through csvField for
 * quoting, and csvFields undoes that in one pass over a line, giving up at the first misplaced
 * quote. Costs become field text from whole units, without floating point.
 */
#include "text/csv.hpp"

#include <cstdint>

namespace kelvoran {

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string csvRecord(const std::vector<std::string>& fields) {
    std::string record;
    for (const std::string& field : fields) record += csvField(field) + ",";
    // An empty list leaves no comma to replace. Otherwise the last comma becomes the CR: "a,b,"
    // turns into "a,b" and CR LF.
    if (record.empty()) return "\r\n";
    record.back() = '\r';
    return record + "\n";
}

std::optional<std::vector<std::string>> csvFields(std::string_view line) {
    std::vector<std::string> fields(1);
    std::size_t i = 0;
    for (;;) {
        std::string& field = fields.back();
        if (i < line.size() && line[i] == '"') {
            // Quoted: up to the quote that is not doubled.
            for (++i;; ++i) {
                if (i >= line.size()) return std::nullopt;
                if (line[i] != '"') {
                    field += line[i];
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            if (i < line.size() && line[i] != ',') return std::nullopt;
        } else {
            const std::size_t end = line.find(',', i);
            field.assign(line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
            // csvField quotes any field that holds a quote, so a bare one marks a damaged line.
            if (field.find('"') != std::string::npos) return std::nullopt;
            i = end == std::string_view::npos ? line.size() : end;
        }
        if (i >= line.size()) return fields;
        // A comma at the line's end still opens a field: "a," gives "a" and an empty one.
        ++i;  // the comma
        fields.emplace_back();
    }
}

std::string csvCost(Money cost) {
    const std::int64_t units = cost.units();
    // Negated as unsigned, since the most negative count has no positive counterpart in 64 signed
    // bits.
    const std::uint64_t magnitude = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string decimals = std::to_string(magnitude % Money::unitsPerWhole);
    // A rest of 500 becomes "0500", so 12.05 is written as 12.0500.
    decimals.insert(0, 4 - decimals.size(), '0');
    return (units < 0 ? "-" : "") + std::to_string(magnitude / Money::unitsPerWhole) + "." + decimals;
}

}  // namespace kelvoran
