// Which item a service of another tracker is: rules of a pattern and an item,
// the first that matches winning. The user's map comes before the built-in
// rules, which know the default part names and the words people use for them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/program_state.hpp"

namespace kelvoran {

struct ItemRule {
    std::string pattern;  // lower case
    int item;             // 1 to 17; 0 for a service of no item (listed and skipped)
};

// The built-in rules in the order they are tried.
const std::vector<ItemRule>& builtInRules();

// The item of a service's text by the first rule whose pattern stands in it
// at the start of a word, letter case aside (ASCII and Latin-1); 0 for none.
int matchItem(const std::vector<ItemRule>& rules, std::string_view text);

// The rules of a map (CSV, "Pattern,Item" with or without that header): the
// item by its number or by its part name (the car's or the default one).
// ExportTrouble naming the line of a rule that cannot be read.
std::vector<ItemRule> readItemMap(std::string_view bytes, const ProgramState& state);

}  // namespace kelvoran
