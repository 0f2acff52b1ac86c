/*
 * Turns option values that were stored as text into numbers and dates when they are asked for. A
 * missing option comes back as none, while a date that cannot be read raises UsageError, so a
 * caller can tell the two apart.
 */
#include "program/command.hpp"

#include <charconv>

namespace kelvoran {

std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: "12x" gives 12 and no error, and is
    // refused here because end is short of the text's end.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<int> CommandArguments::number(std::string_view name) const {
    const auto value = values_.find(std::string(name));
    if (value == values_.end()) return std::nullopt;
    return wholeNumber(value->second);
}

std::optional<Date> dateArgument(const CommandArguments& arguments, const char* name) {
    const std::optional<std::string> text = arguments.text(name);
    if (!text) return std::nullopt;
    if (const std::optional<Date> date = readDate(*text)) return date;
    if (const std::optional<Date> date = readIsoDate(*text)) return date;
    throw UsageError{"invalid date '" + *text + "' for '--" + name + "' (mm-dd-yyyy or yyyy-mm-dd)"};
}

std::optional<std::string> CommandArguments::text(std::string_view name) const {
    const auto value = values_.find(std::string(name));
    if (value == values_.end()) return std::nullopt;
    return value->second;
}

}  // namespace kelvoran
