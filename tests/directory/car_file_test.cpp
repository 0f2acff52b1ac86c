// The car file name rule, and the car file through a save and a load.
#include "errors/errors.hpp"
#include "core/error_route.hpp"
#include "directory/car_file.hpp"
#include "directory/default_schedule.hpp"
#include "directory/directory_file.hpp"
#include "support/run_error.hpp"
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

// Checks the rule that turns a car into a file name, then saves and loads schedules and the
// directory and compares memory with the bytes on disk. The name table runs without the program,
// while the fixture tests fill the shared state, call the save and load functions directly and
// read the state back. Failing loads must leave that state and channel 1 as they were, so that a
// later load works.
struct NameCase {
    std::string make, model, year;
    std::string name, normalisedMake, normalisedModel;
};

// The name takes four characters of the make, four of the model and the last two of the year.
// "Mercedes Benz", "E 300", "1987" becomes MERCEDESBENZ and E300, which gives MERC + E300 + .87.
TEST(CarFileName, NormalisesTheCarAndBuildsTheName) {
    const NameCase cases[] = {
        {"Ford", "Taurus", "1990", "FORDTAUR.90", "FORD", "TAURUS"},
        {"ford", "taurus", "1990", "FORDTAUR.90", "FORD", "TAURUS"},
        {"VW", "Golf", "85", "VW__GOLF.85", "VW__", "GOLF"},
        {"Alfa Romeo", "Spider", "1987", "ALFASPID.87", "ALFAROMEO", "SPIDER"},
        {"Mercedes Benz", "E 300", "1987", "MERCE300.87", "MERCEDESBENZ", "E300"},
        {"MERCEDES", "E 300", "1987", "MERCE300.87", "MERCEDES", "E300"},
        {"Ford", "Model T", "", "FORDMODE.", "FORD", "MODELT"},
        {"Ford", "Taurus", "7", "FORDTAUR.7", "FORD", "TAURUS"},
        // Only a to z change: the code page 437 a-umlaut stays as it is.
        {"\x84" "b", "x", "90", "\x84" "B__X___.90", "\x84" "B__", "X___"},
    };
    for (const NameCase& c : cases) {
        // carFileName writes the normalised make and model back into the car it is given, so each
        // case needs its own copy and the call must come before the checks on the fields.
        CurrentCar car{c.make, c.model, c.year};
        EXPECT_EQ(carFileName(car), c.name) << c.make;
        EXPECT_EQ(car.make, c.normalisedMake);
        EXPECT_EQ(car.model, c.normalisedModel);
        // Only the name shortens the year; the car keeps it in full.
        EXPECT_EQ(car.year, c.year);
    }
}

TEST(RemoveAllOf, RemovesTheFirstCharacterOfTheSecondText) {
    // Just the 'a' counts: the 'b' of "banana" stays although it is also in this text.
    std::string what = "a-b";
    EXPECT_EQ(removeAllOf("banana", what), "bnn");
    // An empty second text is changed to a single space in the caller's variable, so spaces are
    // what gets removed.
    std::string empty;
    EXPECT_EQ(removeAllOf(" a b ", empty), "ab");
    EXPECT_EQ(empty, " ");
    EXPECT_EQ(removeAllOf("", what), "");
}

class CarFile : public testing::ProgramFixture {
protected:
    CarFile() {
        state.car = {"Ford", "Taurus", "1990"};
        for (int n = 1; n <= itemCount; ++n) {
            auto& item = state.item(n);
            item.partName = std::string(defaultSchedule[n - 1].partName);
            item.interval = defaultSchedule[n - 1].interval;
            // Items get different mileages, 901 for the first and 917 for the last, so a value
            // that lands in the wrong item is noticed.
            item.lastMileage = 900 + n;
        }
    }
};

TEST_F(CarFile, ASaveAndALoadKeepEveryStoredField) {
    state.item(1).place = "Joe's Garage, Main St";
    state.item(1).lastDate = "03-05-1990";
    state.item(2).partName = "Filter, cabin";
    state.item(3).partName = " Indented";
    state.item(4).place = "Bay 2 \"Quick\" Lube";
    // Money counts in ten-thousandths, so four decimals survive the file.
    state.item(5).cost = Money::fromUnits(123456);  // 12.3456
    state.item(6).interval = 100000;
    // The largest 32-bit signed value.
    state.item(7).lastMileage = 2147483647;
    const auto saved = state.schedule;
    saveCarFile(program);
    EXPECT_EQ(files(), std::vector<std::string>{"FORDTAUR.90"});
    const auto lines = testing::linesOf(readFile("FORDTAUR.90"));
    // 17 items of six lines: part name, interval, last date, last mileage, place, cost. Field f of
    // item n, with f from 0, is at 6 * (n - 1) + f, so the interval of item 6 is at 31 and the
    // cost of item 5 at 29.
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(lines[0], "Air Filter");
    EXPECT_EQ(lines[2], "03-05-1990");
    EXPECT_EQ(lines[4], "\"Joe's Garage, Main St\"");
    EXPECT_EQ(lines[6], "\"Filter, cabin\"");
    EXPECT_EQ(lines[31], " 100000 ");
    EXPECT_EQ(lines[29], " 12.3456 ");

    // Cleared so that what is compared below can only come from the file.
    for (auto& item : state.schedule) item = MaintenanceItem{};
    loadCarFile(program);
    for (int n = 1; n <= itemCount; ++n) {
        SCOPED_TRACE(n);
        const auto& item = state.item(n);
        const auto& before = saved[n - 1];
        EXPECT_EQ(item.partName, before.partName);
        EXPECT_EQ(item.interval, before.interval);
        EXPECT_EQ(item.lastDate, before.lastDate);
        EXPECT_EQ(item.lastMileage, before.lastMileage);
        EXPECT_EQ(item.place, before.place);
        EXPECT_EQ(item.cost, before.cost);
    }
    EXPECT_EQ(state.car.make, "FORD");
}

TEST_F(CarFile, APartNameThatNeedsQuotesLosesItsDoubleQuotes) {
    // The comma forces quotes around the text, and the inner double quotes become single ones.
    // Without a comma they survive, as the place of item 4 shows in the test above.
    state.item(1).partName = "Oil \"5W-30\", synthetic";
    state.item(2).partName = "Hose               ";  // padded by the editor
    saveCarFile(program);
    loadCarFile(program);
    EXPECT_EQ(state.item(1).partName, "Oil '5W-30', synthetic");
    EXPECT_EQ(state.item(2).partName, "Hose");
    EXPECT_EQ(state.item(2).interval, 50000);
}

// A quoted text of a hand-made file may hold a line end; a save writes it so
// that it reads back exactly and every later item stays in its place.
TEST_F(CarFile, ALineBreakInAQuotedTextReadsBackAfterASave) {
    std::vector<std::string> lines = testing::linesOf(testing::carFileBytes(900));
    // The line end sits inside the quotes, so it belongs to the field and the file still holds six
    // fields per item.
    lines[0] = "\"Air\r\nFilter\"";
    lines[4] = "\"line1\r\nline2\"";
    std::string handMade;
    for (const std::string& line : lines) handMade += line + "\r\n";
    writeFile("FORDTAUR.90", handMade);
    loadCarFile(program);
    EXPECT_EQ(state.item(1).partName, "Air\r\nFilter");
    EXPECT_EQ(state.item(1).place, "line1\r\nline2");
    saveCarFile(program);
    EXPECT_EQ(readFile("FORDTAUR.90"), handMade);
    loadCarFile(program);
    EXPECT_EQ(state.item(1).place, "line1\r\nline2");
    EXPECT_EQ(state.item(2).partName, defaultSchedule[1].partName);
    // The last field of the last item: a shift anywhere before it would show here.
    EXPECT_EQ(state.item(17).cost, Money());

    const std::string listed = " 2 \r\n\"FO\r\nRD\"\r\nTAURUS\r\n1990\r\nSAAB\r\n900\r\n1979\r\n";
    writeFile("KELVORAN.CFG", listed);
    loadDirectory(program);
    EXPECT_EQ(state.entry(1).make, "FO\r\nRD");
    // writeDirectory writes to a channel the caller has opened, and the caller closes it before
    // the file is read back.
    program.channels.open("KELVORAN.CFG", 1, ChannelMode::writing);
    writeDirectory(program, 1);
    program.channels.close(1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), listed);
}

TEST_F(CarFile, AShortFileStopsWithError62) {
    const std::string bytes = testing::carFileBytes(900);
    // Cut where the name of an item starts, so the items before it are complete and the load runs
    // out of input between two items.
    writeFile("FORDTAUR.90", bytes.substr(0, bytes.rfind("Idle Speed")));
    try {
        loadCarFile(program);
        FAIL() << "no error";
    } catch (const RunError& error) {
        EXPECT_EQ(error.number(), err::inputPastEnd);
    }
}

}  // namespace
}  // namespace kelvoran

namespace kelvoran {
namespace {

// A file that breaks off part-way is read into nothing: what is in memory stays
// as it was and the channel is free again for the next opening.
TEST_F(CarFile, ADamagedFileLeavesMemoryAsItWasAndNoChannelOpen) {
    const std::string whole = testing::carFileBytes(900);
    const std::string cut = whole.substr(0, whole.size() / 2);
    writeFile("FORDTAUR.90", cut);
    armErrorRoute(program);
    const auto before = state.schedule;
    EXPECT_EQ(testing::runErrorOf([&] { loadCarFile(program); }), err::inputPastEnd);
    // The file holds 900 throughout and memory 901 to 917, so even one item taken over from the
    // damaged file would show.
    for (int n = 1; n <= itemCount; ++n) EXPECT_EQ(state.item(n).lastMileage, before[n - 1].lastMileage) << n;
    EXPECT_FALSE(program.channels.isOpen(1));

    writeFile("KELVORAN.CFG", testing::directoryBytes({{"FORD", "TAURUS", "1990"}, {"SAAB", "900", "1979"}}));
    loadDirectory(program);
    // The count promises three cars but one follows, so reading fails after VOLVO has been read;
    // neither the count nor that car may reach the state.
    writeFile("KELVORAN.CFG", " 3 \r\nVOLVO\r\n240\r\n1985\r\n");
    EXPECT_EQ(testing::runErrorOf([&] { loadDirectory(program); }), err::inputPastEnd);
    EXPECT_EQ(state.directory.count, 2);
    EXPECT_EQ(state.entry(1).make, "FORD");
    EXPECT_FALSE(program.channels.isOpen(1));
    writeFile("FORDTAUR.90", whole);
    loadCarFile(program);  // the channel is free: no error 55
    EXPECT_EQ(state.item(1).lastMileage, 900);
}

}  // namespace
}  // namespace kelvoran
