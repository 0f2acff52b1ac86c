// Who a car is to the files: the file name from its texts, and the entry of
// the directory that lists the car of a file.
#include "core/car_identity.hpp"

#include <gtest/gtest.h>

namespace kelvoran {
namespace {

TEST(CarIdentity, TheFileNameComesFromTheTextsAndLeavesThemAsTheyAre) {
    const struct {
        DirectoryEntry car;
        const char* name;
    } cases[] = {
        {{"Ford", "Taurus", "1990"}, "FORDTAUR.90"},
        {{"VW", "Golf", "85"}, "VW__GOLF.85"},
        {{"Mercedes Benz", "E 300", "1987"}, "MERCE300.87"},
        {{" a ", "b", "7"}, "A___B___.7"},  // blanks go before the padding
        {{"Ford", "Model T", ""}, "FORDMODE."},
        {{"\x84" "b", "x", "90"}, "\x84" "B__X___.90"},  // only a to z change case
    };
    for (const auto& c : cases) {
        const DirectoryEntry before = c.car;
        EXPECT_EQ(carFileNameOf(c.car), c.name) << c.car.make;
        EXPECT_EQ(carFileNameOf(CurrentCar{c.car.make, c.car.model, c.car.year}), c.name);
        EXPECT_EQ(c.car.make, before.make);
        EXPECT_EQ(c.car.model, before.model);
    }
    // A normalised car gives its own name again.
    EXPECT_EQ(carFileNameOf(normalisedCarText("Mercedes Benz"), normalisedCarText("E 300"), "1987"), "MERCE300.87");
    EXPECT_EQ(historyCarFile(CurrentCar{"\x84" "b", "x", "90"}), "\xC3\xA4" "B__X___.90");
}

TEST(CarIdentity, TheEntryHoldingAFileIsTheFirstListedCarWithIt) {
    CarDirectory directory;
    directory.count = 4;
    directory.entries[0] = {"Ford", "Taurus", "1990"};
    directory.entries[1] = {"VW", "Golf", "198a"};
    directory.entries[2] = {"FORD", "TAURUS", "1990"};  // the same file as entry 1
    directory.entries[3] = {"VW", "Golf", "198A"};
    const struct {
        int entries;
        const char* file;
        NameMatch match;
        std::optional<int> entry;
    } cases[] = {
        {4, "FORDTAUR.90", NameMatch::exact, 1},
        {4, "fordtaur.90", NameMatch::exact, std::nullopt},
        {4, "fordtaur.90", NameMatch::anyCase, 1},
        {4, "VW__GOLF.8A", NameMatch::exact, 4},
        {4, "VW__GOLF.8A", NameMatch::anyCase, 2},
        {3, "VW__GOLF.8A", NameMatch::exact, std::nullopt},  // only the first entries count
        {0, "FORDTAUR.90", NameMatch::anyCase, std::nullopt},
        {4, "OPELASTR.91", NameMatch::anyCase, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entryHolding(directory, c.entries, c.file, c.match), c.entry) << c.file << " in " << c.entries;
}

}  // namespace
}  // namespace kelvoran
