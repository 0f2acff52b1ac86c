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
    if (record.empty()) return "\r\n";
    record.back() = '\r';
    return record + "\n";
}

std::optional<std::vector<std::string>> csvFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    do {
        fields.emplace_back();
        if (!readCsvField(line, at, fields.back())) return std::nullopt;
    } while (at != std::string_view::npos);
    return fields;
}

bool readCsvField(std::string_view line, std::size_t& at, std::string& field) {
    std::size_t i = at;
    field.clear();
    if (i < line.size() && line[i] == '"') {
        // Quoted: up to the quote that is not doubled, copied a run at a time.
        for (++i;;) {
            const std::size_t quote = line.find('"', i);
            if (quote == std::string_view::npos) return false;
            field.append(line.substr(i, quote - i));
            if (quote + 1 < line.size() && line[quote + 1] == '"') {
                field += '"';
                i = quote + 2;
            } else {
                i = quote + 1;
                break;
            }
        }
        if (i < line.size() && line[i] != ',') return false;
    } else {
        // Fields are short: one plain loop beats a search for each character.
        std::size_t end = i;
        while (end < line.size() && line[end] != ',' && line[end] != '"') ++end;
        if (end < line.size() && line[end] == '"') return false;
        field.assign(line.substr(i, end - i));
        i = end;
    }
    at = i >= line.size() ? std::string_view::npos : i + 1;  // past the comma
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
    const std::uint64_t magnitude = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string decimals = std::to_string(magnitude % Money::unitsPerWhole);
    decimals.insert(0, 4 - decimals.size(), '0');
    return (units < 0 ? "-" : "") + std::to_string(magnitude / Money::unitsPerWhole) + "." + decimals;
}

}  // namespace kelvoran
