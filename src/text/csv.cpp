/*
 * Writes CSV fields and records and reads a single line back. csvFields drives CsvLineReader until
 * it reports the end, and the reader carries two positions between calls: where the next field
 * starts and where the next quote stands. Comparing them tells a quoted field from a plain one.
 * plainCsvField is a shortcut for one field that gives up at a quote, where the line needs the
 * full reading.
 */
#include "text/csv.hpp"

#include <algorithm>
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
    // No fields give a bare line end; without this test back() would run on an empty string.
    if (record.empty()) return "\r\n";
    record.back() = '\r';
    return record + "\n";
}

std::optional<std::vector<std::string>> csvFields(std::string_view line) {
    std::vector<std::string> fields;
    CsvLineReader reader(line);
    do {
        fields.emplace_back();
        if (!reader.next(fields.back())) return std::nullopt;
    } while (!reader.atEnd());
    return fields;
}

bool CsvLineReader::next(std::string& field) {
    std::size_t i = at_;
    field.clear();
    if (i == quote_) {
        // Quoted: up to the quote that is not doubled, copied a run at a time.
        for (++i;;) {
            const std::size_t quote = line_.find('"', i);
            if (quote == std::string_view::npos) return false;
            field.append(line_.substr(i, quote - i));
            if (quote + 1 < line_.size() && line_[quote + 1] == '"') {
                field += '"';
                i = quote + 2;
            } else {
                i = quote + 1;
                break;
            }
        }
        if (i < line_.size() && line_[i] != ',') return false;
        // The old quote is used up, so the next one is sought from here; plain fields leave this
        // position alone.
        quote_ = line_.find('"', i);
    } else {
        const std::size_t end = std::min(line_.find(',', i), line_.size());
        if (quote_ < end) return false;  // a stray quote within the field
        field.append(line_.data() + i, end - i);  // into the cleared storage: cheaper than an assign
        i = end;
    }
    // A comma at the very end leaves at_ at the line's size, not npos, so "a," still yields a
    // second, empty field.
    at_ = i >= line_.size() ? std::string_view::npos : i + 1;  // past the comma
    return true;
}

std::optional<std::string_view> plainCsvField(std::string_view line, std::size_t index) {
    std::size_t start = 0;
    for (; index > 0; --index) {
        start = line.find(',', start);
        if (start == std::string_view::npos) return std::nullopt;
        ++start;
    }
    const std::size_t end = std::min(line.find(',', start), line.size());
    // Any quote up to the field's end: some field up to it may be quoted.
    if (line.substr(0, end).find('"') != std::string_view::npos) return std::nullopt;
    return line.substr(start, end - start);
}

std::string csvCost(Money cost) {
    const std::int64_t units = cost.units();
    // Negated as unsigned, as the lowest 64-bit value has no positive signed counterpart.
    const std::uint64_t magnitude = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string decimals = std::to_string(magnitude % Money::unitsPerWhole);
    // The remainder loses its leading zeros: 120500 units leave 500, padded to 0500 for 12.0500.
    decimals.insert(0, 4 - decimals.size(), '0');
    return (units < 0 ? "-" : "") + std::to_string(magnitude / Money::unitsPerWhole) + "." + decimals;
}

}  // namespace kelvoran
