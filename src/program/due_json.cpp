/*
 * Builds the JSON array by concatenation, one object per item and fired rule, so an item without
 * rules leaves nothing in it.
 */
#include "program/due_json.hpp"

#include "text/json_text.hpp"

namespace kelvoran {

namespace {

std::string dateOrNull(const std::optional<Date>& date) {
    // The quotes belong to the date branch alone: null has to stand bare to be JSON's null and not
    // a string.
    return date ? "\"" + isoDateText(*date) + "\"" : "null";
}

std::string entry(const DueItem& item, DueRule rule) {
    const DueCar& car = item.car;
    return "{\"car\": {\"number\": " + std::to_string(car.number) + ", \"make\": " + jsonString(car.make) +
           ", \"model\": " + jsonString(car.model) + ", \"year\": " + jsonString(car.year) +
           ", \"file\": " + jsonString(car.file) + "}, \"item\": {\"number\": " + std::to_string(item.number) +
           ", \"part\": " + jsonString(item.part) + "}, \"rule\": " + jsonString(dueRuleName(rule)) +
           ", \"miles_to_go\": " + std::to_string(item.milesToGo) + ", \"due_date\": " + dateOrNull(item.dueDate) +
           ", \"estimated_date\": " + dateOrNull(item.estimated) + "}";
}

}  // namespace

std::string dueJson(const DueList& list) {
    std::string json;
    for (const DueItem& item : list.items)
        for (const DueRule rule : item.rules) json += (json.empty() ? "[\n  " : ",\n  ") + entry(item, rule);
    // Still empty here means that no rule fired at all; otherwise the first object brought the
    // opening bracket, which is closed now.
    return json.empty() ? "[]\n" : json + "\n]\n";
}

}  // namespace kelvoran
