// Choosing a car and typing its current mileage.
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;

// Brings the program to the mileage prompt of a car whose items were all serviced at 900. The
// constructor writes the files and queues the keys for the welcome and the car, but nothing runs
// yet, so a test can still rewrite the car file or add an answer before it calls run(). Afterwards
// the prompt, the computed state and the file are compared.
class MileageEntry : public testing::ProgramFixture {
protected:
    MileageEntry() {
        haveCars({{"FORD", "TAURUS", "1990"}}, 900);
        pressAll({" ", keys::enter});  // welcome, the only car
    }
};

TEST_F(MileageEntry, TheScreenShowsTheCarAndItsLastKnownMileage) {
    // Item 6 was serviced later than the others: its mileage is the highest.
    std::string bytes = testing::carFileBytes(900);
    bytes.replace(bytes.find(" 900 ", bytes.find("Engine Oil/Filter")), 6, " 1250 ");
    writeFile("FORDTAUR.90", bytes);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(3), rowWith({{20, "Current Car: FORD TAURUS,1990"}}));
    EXPECT_EQ(row(5), rowWith({{25, "Last known Mileage:  1250 "}}));
    EXPECT_EQ(row(6), rowWith({{25, "Current Mileage is:  "}}));
    EXPECT_EQ(screen.cursorRow(), 6);
    // The prompt starts in column 25 and is 21 characters long with its two trailing blanks, so
    // typing begins in column 25 + 21 = 46.
    EXPECT_EQ(screen.cursorColumn(), 46);
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(attribute(4, c), 0x71) << c;  // blue on white
    EXPECT_EQ(state.car.lastKnownMileage, 1250);
}

struct TypedMileage {
    std::string typed;
    std::int32_t current;
};

class MileageTyped : public MileageEntry, public ::testing::WithParamInterface<TypedMileage> {};

TEST_P(MileageTyped, NeverBelowTheLastKnownMileage) {
    backend.type(GetParam().typed);
    backend.press(keys::enter);
    EXPECT_EQ(run(), -1);
    const std::int32_t current = GetParam().current;
    EXPECT_EQ(state.car.currentMileage, current);
    // An answer below 900 is raised to 900 and gives 0 miles since service; 1000 gives 100.
    for (const auto& item : state.schedule) ASSERT_EQ(item.milesSinceService, current - 900);
    // The status screen follows; nothing is written.
    EXPECT_EQ(row(1), rowWith({{29, "Car: FORD, TAURUS, 1990"}}));
    EXPECT_EQ(readFile("FORDTAUR.90"), testing::carFileBytes(900));
}

INSTANTIATE_TEST_SUITE_P(Answers, MileageTyped,
                         ::testing::Values(TypedMileage{"", 900}, TypedMileage{"0", 900}, TypedMileage{"890", 900},
                                           TypedMileage{"-5", 900}, TypedMileage{"900", 900},
                                           TypedMileage{"1000", 1000}));

TEST_F(MileageEntry, EachItemCountsFromItsOwnLastService) {
    std::string bytes = testing::carFileBytes(900);
    // The first match is item 1's mileage. The other items stay at 900, which remains the last
    // known mileage, so 1000 is accepted and gives 1000 - 700 = 300 for item 1 and 100 for item 2.
    bytes.replace(bytes.find(" 900 "), 5, " 700 ");  // item 1
    writeFile("FORDTAUR.90", bytes);
    backend.type("1000");
    backend.press(keys::enter);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(state.item(1).milesSinceService, 300);
    EXPECT_EQ(state.item(2).milesSinceService, 100);
}

}  // namespace
}  // namespace kelvoran
