/*
 * Maps the free text of a service to an item number by trying rules in order. The built-in rules
 * are assembled once from a fixed word table and the default part names, while a user's map is
 * parsed record by record into the same rule type. Both makers store patterns already lowered,
 * because matching lowers only the text it searches. Rule order decides between overlapping
 * patterns, so a new specific word must stand before the general one it contains.
 */
#include "directory/import_rules.hpp"

#include <utility>

#include "directory/default_schedule.hpp"
#include "text/cp437.hpp"
#include "text/export_records.hpp"
#include "text/text_ops.hpp"

namespace kelvoran {

namespace {

// ASCII and the Latin-1 capitals (À to Þ, UTF-8 C3 80 to C3 9E) in lower case:
// "Ölwechsel" matches "ölwechsel".
std::string lowered(std::string_view text) {
    std::string lower(text);
    for (std::size_t i = 0; i < lower.size(); ++i) {
        char& c = lower[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '\xC3' && i + 1 < lower.size()) {
            const auto next = static_cast<unsigned char>(lower[i + 1]);
            // Adding 0x20 to the second byte gives the small letter: Ö is C3 96 and becomes C3 B6.
            // C3 97 is left out because it is the multiplication sign, which would turn into the
            // division sign.
            if (next >= 0x80 && next <= 0x9E && next != 0x97) lower[++i] = static_cast<char>(next + 0x20);
        }
    }
    return lower;
}

// A letter or digit of a word; a byte of a character beyond ASCII counts as one.
bool inWord(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80;
}

// The common words, specific before general: "transmission fluid change" is
// the filter's service before "transmission" is a check, "coolant flush" the
// change before "coolant" is a check. A cabin filter is no item of the schedule.
const std::vector<std::pair<int, std::vector<const char*>>> commonWords = {
    {0, {"cabin"}},
    {6, {"oil change", "oil and filter", "oil & filter", "oil/filter", "oil filter", "engine oil", "motor oil",
         "synthetic oil", "oil service"}},
    {9, {"transaxle filter", "transmission filter", "transmission fluid change", "transmission service",
         "transmission flush", "atf change"}},
    {8, {"transaxle", "transmission", "atf"}},
    {11, {"coolant change", "coolant flush", "coolant replace", "radiator flush", "antifreeze"}},
    {10, {"coolant"}},
    {7, {"fuel filter", "gas filter"}},
    {1, {"air filter", "engine air", "air cleaner"}},
    {2, {"pcv filter", "breather filter"}},
    {3, {"pcv"}},
    {4, {"power steering", "steering fluid"}},
    {5, {"belt"}},
    {13, {"tire rotation", "tyre rotation", "rotate", "rotation"}},
    {14, {"brake fluid", "brake flush", "brake bleed"}},
    {15, {"spark plug", "plug wire", "ignition wire", "plugs"}},
    {16, {"ignition timing", "timing adjust"}},
    {17, {"idle"}},
    {12, {"chassis lub", "lubrication", "grease", "lube"}},
};

// "cabin" goes in ahead of the part names, so that "cabin air filter" gives 0 before "air filter"
// is tried. The table's own entry for item 0 is therefore passed over below.
std::vector<ItemRule> makeBuiltIn() {
    std::vector<ItemRule> rules = {{"cabin", 0}};
    for (int item = 1; item <= itemCount; ++item)
        rules.push_back({lowered(defaultSchedule.at(static_cast<std::size_t>(item - 1)).partName), item});
    for (const auto& [item, words] : commonWords)
        for (const char* word : words)
            if (item != 0) rules.push_back({word, item});
    return rules;
}

// The item a map names: its number, or the car's or the default part name.
int itemNamed(const std::string& text, const ProgramState& state) {
    const std::string name = lowered(trimRight(text));
    // One or two digits are always taken as a number, never as a name: "17" gives 17, "0" and "18"
    // give -1. The length limit also keeps stoi within range.
    if (!name.empty() && name.size() <= 2 && name.find_first_not_of("0123456789") == std::string::npos) {
        const int number = std::stoi(name);
        return number >= 1 && number <= itemCount ? number : -1;
    }
    for (int item = 1; item <= itemCount; ++item) {
        // The car's part names are in code page 437 and the map in UTF-8, so they are converted
        // before comparing.
        if (lowered(cp437ToUtf8(trimRight(state.item(item).partName))) == name) return item;
        if (lowered(defaultSchedule.at(static_cast<std::size_t>(item - 1)).partName) == name) return item;
    }
    return -1;
}

}  // namespace

const std::vector<ItemRule>& builtInRules() {
    static const std::vector<ItemRule> rules = makeBuiltIn();
    return rules;
}

int matchItem(const std::vector<ItemRule>& rules, std::string_view text) {
    const std::string lower = lowered(text);
    for (const ItemRule& rule : rules) {
        // Only the start of a word is checked: "belt" matches "belts", but "oil change" in "recoil
        // change" is rejected and the search goes on one byte later.
        for (std::size_t at = lower.find(rule.pattern); at != std::string::npos; at = lower.find(rule.pattern, at + 1))
            if (at == 0 || !inWord(lower[at - 1])) return rule.item;
    }
    return 0;
}

std::vector<ItemRule> readItemMap(std::string_view bytes, const ProgramState& state) {
    std::vector<ItemRule> rules;
    ExportRecords records([](std::string_view) { return ','; }, [&](ExportRecords::Record& record) {
        // Surplus empty fields at the end are dropped, so "belt,5,," reads as two fields. The
        // item's own field stays even when empty.
        std::vector<std::string>& fields = record.fields;
        while (fields.size() > 2 && fields.back().empty()) fields.pop_back();
        if (fields.size() == 1 && fields[0].empty()) return;  // a blank line
        const std::string line = "line " + std::to_string(record.line) + ": ";
        if (fields.size() != 2 || record.misplacedQuote)
            throw ExportTrouble{line + "a rule is two fields, a pattern and an item"};
        if (rules.empty() && record.line == 1 && lowered(fields[0]) == "pattern" && lowered(fields[1]) == "item") return;
        const std::string pattern = lowered(fields[0]);
        // An empty pattern would be found at the start of every text and hide all rules after it.
        if (pattern.find_first_not_of(' ') == std::string::npos) throw ExportTrouble{line + "the pattern is empty"};
        const int item = itemNamed(fields[1], state);
        if (item < 0)
            throw ExportTrouble{line + "'" + fields[1] + "' is no item (a number 1 to 17, or a part name)"};
        rules.push_back({pattern, item});
    });
    records.feed(bytes);
    records.finish();
    return rules;
}

}  // namespace kelvoran
