// Which item a service of another tracker is: the user's map first, then the
// default part names and the common words, the first match winning.
#include <gtest/gtest.h>

#include "directory/default_schedule.hpp"
#include "directory/import_rules.hpp"
#include "text/export_records.hpp"

namespace kelvoran {
namespace {

ProgramState carWithDefaults() {
    ProgramState state;
    for (int item = 1; item <= itemCount; ++item)
        state.item(item).partName = std::string(defaultSchedule.at(static_cast<std::size_t>(item - 1)).partName);
    state.item(13).partName = "Tyres            ";  // renamed, with the padding the car file keeps
    return state;
}

TEST(ImportRules, TheBuiltInWordsOfEveryItem) {
    struct Case {
        const char* text;
        int item;
    } cases[] = {
        {"Oil change", 6}, {"LUBE, OIL & FILTER", 6}, {"Synthetic oil and filter", 6}, {"Engine Oil/Filter", 6},
        {"Tire rotation and balance", 13}, {"Rotated tires", 13}, {"Engine air filter", 1}, {"Cabin air filter", 0},
        {"PCV valve", 3}, {"PCV filter", 2}, {"Power steering fluid", 4}, {"Serpentine belt", 5},
        {"Fuel filter", 7}, {"Transmission fluid check", 8}, {"Transmission fluid change", 9},
        {"Coolant level", 10}, {"Coolant flush", 11}, {"Antifreeze", 11}, {"Chassis lubrication", 12}, {"Grease joints", 12},
        {"Brake fluid flush", 14}, {"New spark plugs", 15}, {"Ignition timing", 16}, {"Idle speed", 17},
        // At the start of a word only: "toil" is no oil, "bidle" no idle.
        {"Replaced wiper blades", 0}, {"toil change", 0}, {"bidle", 0}, {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(matchItem(builtInRules(), c.text), c.item) << c.text;
}

TEST(ImportRules, TheMapComesFirstAndNamesItemsByNumberOrPartName) {
    const ProgramState state = carWithDefaults();
    std::vector<ItemRule> rules = readItemMap(
        "\xEF\xBB\xBFPattern,Item\r\n\xC3\xB6lwechsel,6\r\nreifen,tyres\r\n\"oil, quick\",Brake fluid\r\n\r\nwheels,13\r\n", state);
    rules.insert(rules.end(), builtInRules().begin(), builtInRules().end());
    EXPECT_EQ(matchItem(rules, "\xC3\x96lwechsel mit Filter"), 6);  // Ö as ö
    EXPECT_EQ(matchItem(rules, "Reifen gewechselt"), 13);            // the car's own part name
    EXPECT_EQ(matchItem(rules, "Oil, quick"), 14);                    // before the built-in oil rules
    EXPECT_EQ(matchItem(rules, "oil change"), 6);
    EXPECT_EQ(rules.front().pattern, "\xC3\xB6lwechsel");

    const auto refused = [&](const std::string& map) {
        try {
            readItemMap(map, state);
        } catch (const ExportTrouble& trouble) {
            return trouble.message;
        }
        return std::string("read");
    };
    EXPECT_EQ(refused("wash,18\n"), "line 1: '18' is no item (a number 1 to 17, or a part name)");
    EXPECT_EQ(refused("Pattern,Item\nwash\n"), "line 2: a rule is two fields, a pattern and an item");
    EXPECT_EQ(refused(" ,6\n"), "line 1: the pattern is empty");
    EXPECT_EQ(refused("wash,Sunroof\n"), "line 1: 'Sunroof' is no item (a number 1 to 17, or a part name)");
}

}  // namespace
}  // namespace kelvoran
