#include "directory/car_file.hpp"
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;

// 79 characters with the trailing blank, so from column 2 the text fills row 24 up to column 80.
const std::string menuLine = "{F1}=HELP  {F3}=CONFIGURE  {F5}=UPDATE  {F7}=DIRECTORY  {F9}=PRINT  {ESC}=QUIT ";

class MainMenu : public testing::ProgramFixture {
protected:
    MainMenu() {
        writeFile("KELVORAN.CFG", " 1 \r\nFORD\r\nTAURUS\r\n1990\r\n");
        // The name must match the car listed above: four letters of make and model, then the
        // year's last two digits.
        writeFile("FORDTAUR.90", testing::carFileBytes(900));
        backend.press(" ");            // welcome
        backend.press(keys::enter);    // the only car
        backend.press(keys::enter);    // its mileage stays 900
    }
    int runWith(std::initializer_list<std::string> menuKeys) {
        for (const auto& key : menuKeys) backend.press(key);
        return run();
    }
};

TEST_F(MainMenu, KeyLineUnderTheStatusScreenAndEscapeEndsAtOnce) {
    const auto before = files();
    EXPECT_EQ(runWith({keys::escape}), 0);
    EXPECT_EQ(row(1), rowWith({{29, "Car: FORD, TAURUS, 1990"}}));
    EXPECT_EQ(row(24), rowWith({{2, menuLine}}));
    // Column 1 stays bright white on black; the white on red bar starts with the text.
    EXPECT_EQ(attribute(24, 1), 0x0F);
    for (int c = 2; c <= 80; ++c) ASSERT_EQ(attribute(24, c), 0x4F) << c;
    EXPECT_EQ(screen.foreground(), 15);
    EXPECT_EQ(screen.background(), 0);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(readFile("FORDTAUR.90"), testing::carFileBytes(900));
    EXPECT_EQ(backend.tones.size(), 0u);
    EXPECT_TRUE(backend.leftMessages.empty());
}

TEST_F(MainMenu, OrdinaryKeysGiveThreeTonesOtherExtendedKeysNothing) {
    // A second apart, as a user presses them: each key's tones sound whole.
    double at = 0;
    for (const std::string& key : {std::string("x"), std::string("5"), keys::enter, keys::backspace, keys::untypable,
                                   keys::f2, keys::f8, keys::f10, keys::up, keys::down, keys::left,
                                   keys::escape})
        backend.pressAt(at += 1, key);
    EXPECT_EQ(run(), 0);
    const double tick = 1 / 18.2;
    std::vector<RecordedTone> expected;
    for (int i = 0; i < 5; ++i)
        for (const int hertz : {1000, 2000, 3000}) expected.push_back({hertz, tick});
    EXPECT_EQ(backend.tones, expected);
    EXPECT_EQ(row(24), rowWith({{2, menuLine}}));
}

// Keys typed ahead or pasted never wait behind the tones of the keys before:
// the tones that would make them wait are dropped, and the last key of a paste
// still sounds its three.
TEST_F(MainMenu, TonesNeverDelayAKeyThatWaits) {
    const double tick = 1 / 18.2;
    backend.type(std::string(100, 'x'));
    backend.press(keys::f3);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(25), rowWith({{28, "{ENTER}=Edit     {ESC}=Quit"}})) << "F3 ran";
    EXPECT_EQ(backend.monotonicSeconds(), 0) << "at once";
    EXPECT_EQ(backend.tones, (std::vector<RecordedTone>{{1000, tick}}));
}

TEST_F(MainMenu, APasteSoundsTheFirstToneAndTheLastKeysThree) {
    const double tick = 1 / 18.2;
    backend.type(std::string(1000, 'x'));
    EXPECT_EQ(run(), -1);
    // The first x sounds 1000 Hz and loses its other tones because keys wait; the last x sounds
    // all three. Four tones take only three ticks, since the first holds nothing up.
    EXPECT_EQ(backend.tones, (std::vector<RecordedTone>{{1000, tick}, {1000, tick}, {2000, tick}, {3000, tick}}));
    EXPECT_NEAR(backend.monotonicSeconds(), 3 * tick, 1e-9) << "waiting for the next key after three ticks";
}

TEST_F(MainMenu, HelpThenTheStatusScreenAgain) {
    // A function key on the help screen only leaves it.
    EXPECT_EQ(runWith({keys::f1, keys::f7, keys::escape}), 0);
    // The exit status cannot show that F7 was swallowed, because F7 then Escape also ends with 0;
    // the status screen's rows can.
    EXPECT_EQ(row(1), rowWith({{29, "Car: FORD, TAURUS, 1990"}}));
    EXPECT_EQ(row(6).substr(11, 10), "Air Filter");
    EXPECT_EQ(row(24), rowWith({{2, menuLine}}));
    EXPECT_EQ(attribute(1, 1), 0x0F);
}

TEST_F(MainMenu, DirectorySavesTheCarFileFirst) {
    std::filesystem::remove("FORDTAUR.90");
    writeFile("FORDTAUR.90", testing::carFileBytes(900));
    state.car.currentMileage = 0;
    EXPECT_EQ(runWith({keys::f7, keys::escape}), 0);
    EXPECT_EQ(row(2), rowWith({{30, "Directory of Vehicles"}}));
    EXPECT_EQ(readFile("FORDTAUR.90"), testing::carFileBytes(900));
}

TEST_F(MainMenu, ADamagedDirectoryFileStopsWithItsErrorNumber) {
    writeFile("KELVORAN.CFG", " 2 \r\nFORD\r\nTAURUS\r\n1990\r\n");
    backend.pressLater("k");  // answers the end-of-program prompt after the stop
    EXPECT_EQ(run(), 1);
    // At the cursor, after the welcome screen's prompt: the file's name wraps.
    EXPECT_EQ(row(18), rowWith({{24, "<<< Press any key to continue >>> 62 in line 0 "}}));
    EXPECT_EQ(row(19), rowWith({{1, "of KELVORAN.CFG"}}));
    EXPECT_EQ(row(22), rowWith({{1, "STOP in module KELVORAN"}}));
    EXPECT_EQ(row(24), rowWith({{1, "Hit any key to return to system"}}));
    EXPECT_EQ(readFile("KELVORAN.CFG"), " 2 \r\nFORD\r\nTAURUS\r\n1990\r\n");
    ASSERT_EQ(backend.leftMessages.size(), 1u);
    EXPECT_EQ(backend.leftMessages[0], "kelvoran: KELVORAN.CFG: stopped by error 62 (Input past end of file)");
}

}  // namespace
}  // namespace kelvoran
