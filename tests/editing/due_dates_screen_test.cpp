// F4 on the main menu: the due dates of the car cell by cell (month ends, a
// date that does not read, the renamed item, the colours of past and soon),
// the months edited and saved on Escape, and an INTERVALS.CSV that is damaged
// or cannot be written, kept as it is.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "files/history_file.hpp"
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;

const std::string header = "Car file,Item,Part name,Months\r\n";
// Has to stand after header, since strings at namespace scope in one file are built from top to
// bottom. Item 14 is listed under the name it had before the car file's "Brake fluid DOT 4"; its
// months still count, but the screen marks them with a star.
const std::string intervals = header +
                              "FORDTAUR.90,1,Air Filter,12\r\n"
                              "FORDTAUR.90,3,PCV Valve,12\r\n"
                              "FORDTAUR.90,6,Engine Oil/Filter,6\r\n"
                              "FORDTAUR.90,11,Engine Coolant change,6\r\n"
                              "FORDTAUR.90,14,Brake fluid,6\r\n";
// The nine blanks belong to the text, so it can be compared from column 1. A damaged file gives a
// key line without {ENTER}, which this text does not match.
const std::string dueKeys = std::string(9, ' ') + "\x18=Up  \x19=Down  {ENTER}=Change Months  {ESC}=Back";

// The Ford at 1500 miles on 12-01-2026, read at 900 on 06-01 and serviced
// (its oil, on a date that does not read) on 06-15: 3.4 miles a day.
class DueDatesScreen : public testing::OnStatusScreen {
protected:
    // The base has only queued the keys that lead to the status screen. The files written here,
    // and those a test writes before run(), are therefore the ones the program reads.
    DueDatesScreen() {
        // The fixed day decides the colours: 12-31-2026 is 30 days ahead and still soon,
        // 02-28-2027 is 89 days ahead and plain, 11-30-2026 is one day past.
        backend.date = {2026, 12, 1};
        writeFile(testing::carFile, carFileWith({{lineOf(1, 2), "12-31-2025"},  // due on the 30th day: soon
                                                 {lineOf(3, 2), "sometime"},    // not a date, not in the history
                                                 {lineOf(6, 2), "spring"},      // not a date: the history's day
                                                 {lineOf(11, 2), "08-31-2026"}, // month end: 02-28-2027
                                                 {lineOf(14, 0), "Brake fluid DOT 4"},
                                                 {lineOf(14, 2), "05-31-2026"}}));  // due 11-30: past
        // Two readings of 900 miles, 14 days apart; the 1500 typed in today is the third. The
        // service also gives item 6 a day, 06-15-2026 from its time stamp, because "spring" cannot
        // serve as one.
        writeFile("HISTORY.CSV", std::string(historyHeader) +
                                     "\r\n2026-06-01T08:00:00,FORDTAUR.90,FORD,TAURUS,1990,odometer,,,900,06-01-2026,,"
                                     "\r\n2026-06-15T09:00:00,FORDTAUR.90,FORD,TAURUS,1990,service,6,Engine Oil/Filter,"
                                     "900,spring,Joe's,12.5000\r\n");
        writeFile("INTERVALS.CSV", intervals);
    }
    // Both columns count, so the result has last - first + 1 entries: 52 to 61 gives the ten cells
    // of a date. text() differs, as its third argument is a number of cells.
    std::vector<std::uint8_t> attributes(int r, int first, int last) const {
        std::vector<std::uint8_t> found;
        for (int c = first; c <= last; ++c) found.push_back(attribute(r, c));
        return found;
    }
    void openDueDates() { backend.press(keys::f4); }
};

TEST_F(DueDatesScreen, EveryRowAndItsColours) {
    openDueDates();
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(1), rowWith({{19, "Car: FORD, TAURUS, 1990   Today: 12-01-2026"}}));
    // The two ends alone would give 600 / 183 = 3.28 miles a day. The 3.4 agrees with a
    // least-squares line through day 0 at 900, day 14 at 900 and day 183 at 1500: 70400 / 20749 =
    // 3.39. The estimated dates below follow that unrounded rate.
    EXPECT_EQ(row(2), rowWith({{6, "Estimated by miles at 3.4 miles a day, from 3 readings over 183 days"}}));
    EXPECT_EQ(row(3), rowWith({}));
    EXPECT_EQ(row(4), rowWith({{2, "Maintenance"}, {25, "Every"}, {32, "Last"}, {43, "Date"}, {52, "Due by"},
                               {63, "Estimated"}, {74, "First"}}));
    EXPECT_EQ(row(5), rowWith({{2, "Item/Parts"}, {25, "Months"}, {32, "Service"}, {43, "From"}, {52, "Date"},
                               {63, "by Miles"}}));
    // The heading band ends at column 79; column 80 keeps the plain 0x0F, hence the one entry
    // added after the 79.
    for (const int r : {4, 5}) EXPECT_EQ(attributes(r, 1, 80), [] {
            std::vector<std::uint8_t> band(79, 0x70);
            band.push_back(0x0F);
            return band;
        }()) << r;
    // Item n stands on row n + 5. Item 1 has 29400 miles left, which at 3.393 a day is 8665 days,
    // so 08-22-2050; dividing by the rounded 3.4 would land 18 days earlier. The last column names
    // whichever comes first, here the date.
    EXPECT_EQ(row(6), rowWith({{2, "Air Filter"}, {26, " 12"}, {32, "12-31-2025"}, {43, "car file"}, {52, "12-31-2026"},
                               {63, "08-22-2050"}, {74, "date"}}));
    // Without months the "Due by" cell stays blank. Item 3 below has months but no day to count
    // them from, and says "unknown" instead. In both cases the miles decide.
    EXPECT_EQ(row(7), rowWith({{2, "PCV Filter"}, {43, "unknown"}, {63, "10-12-2066"}, {74, "miles"}}));
    EXPECT_EQ(row(8), rowWith({{2, "PCV Valve"}, {26, " 12"}, {43, "unknown"}, {52, "unknown"}, {63, "08-22-2050"},
                               {74, "miles"}}));
    EXPECT_EQ(row(11), rowWith({{2, "Engine Oil/Filter"}, {27, " 6"}, {32, "06-15-2026"}, {43, "history"},
                                {52, "12-15-2026"}, {63, "06-26-2032"}, {74, "date"}}));
    // An estimate can lie in the past: the check is 350 miles overdue, and 350 / 3.393 is 103 days
    // back from 12-01-2026.
    EXPECT_EQ(row(15), rowWith({{2, "Engine Coolant check"}, {43, "unknown"}, {63, "08-20-2026"}, {74, "miles"}}));
    EXPECT_EQ(row(16), rowWith({{2, "Engine Coolant change"}, {27, " 6"}, {32, "08-31-2026"}, {43, "car file"},
                                {52, "02-28-2027"}, {63, "08-22-2050"}, {74, "date"}}));
    EXPECT_EQ(row(19), rowWith({{1, "*Brake fluid DOT 4"}, {27, " 6"}, {32, "05-31-2026"}, {43, "car file"},
                                {52, "11-30-2026"}, {63, "06-26-2032"}, {74, "date"}}));
    EXPECT_EQ(row(23), rowWith({}));
    EXPECT_EQ(text(24, 1, 79), dueKeys + std::string(79 - dueKeys.size(), ' '));
    EXPECT_EQ(attribute(24, 1), 0x4F);
    EXPECT_EQ(row(25), rowWith({}));

    // Item 1 highlighted, its due date within 30 days in the warning colour.
    EXPECT_EQ(attributes(6, 1, 51), std::vector<std::uint8_t>(51, 0x1F));
    // The high digit of an attribute is the background and the low one the foreground. The
    // highlight changes 0x06 to 0x16, so the warning colour survives it.
    EXPECT_EQ(attributes(6, 52, 61), std::vector<std::uint8_t>(10, 0x16));
    EXPECT_EQ(attributes(6, 74, 77), std::vector<std::uint8_t>(4, 0x16));
    // Soon, later and past, on the table's black.
    EXPECT_EQ(attributes(11, 52, 61), std::vector<std::uint8_t>(10, 0x06));
    EXPECT_EQ(attributes(16, 52, 61), std::vector<std::uint8_t>(10, 0x0F));
    EXPECT_EQ(attributes(19, 52, 61), std::vector<std::uint8_t>(10, 0x0C));
    EXPECT_EQ(attributes(19, 74, 77), std::vector<std::uint8_t>(4, 0x0C));
    EXPECT_EQ(attribute(19, 2), 0x0E) << "overdue by date: the name as on the status screen";
    EXPECT_EQ(attribute(15, 2), 0x0E) << "overdue by miles";
    EXPECT_EQ(attributes(15, 63, 72), std::vector<std::uint8_t>(10, 0x0C));
    EXPECT_EQ(attributes(15, 74, 78), std::vector<std::uint8_t>(5, 0x0C));
    EXPECT_EQ(attribute(16, 2), 0x0F);
}

// Row 23 tells of the highlighted item what its row cannot.
// A car in km says so in the same cells; the other cells stay as they are.
TEST_F(DueDatesScreen, ACarInKilometres) {
    // The unit changes the words only. The rate and the dates expected here equal those of the car
    // in miles, so no number is converted on the way.
    writeFile("UNITS.CSV", "Car file,Unit,Intervals converted\r\nFORDTAUR.90,km,no\r\n");
    openDueDates();
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(2), rowWith({{9, "Estimated by km at 3.4 km a day, from 3 readings over 183 days"}}));
    EXPECT_EQ(row(5), rowWith({{2, "Item/Parts"}, {25, "Months"}, {32, "Service"}, {43, "From"}, {52, "Date"},
                               {63, "by km"}}));
    EXPECT_EQ(row(6), rowWith({{2, "Air Filter"}, {26, " 12"}, {32, "12-31-2025"}, {43, "car file"}, {52, "12-31-2026"},
                               {63, "08-22-2050"}, {74, "date"}}));
    EXPECT_EQ(row(7), rowWith({{2, "PCV Filter"}, {43, "unknown"}, {63, "10-12-2066"}, {74, "km"}}));
    EXPECT_EQ(row(15), rowWith({{2, "Engine Coolant check"}, {43, "unknown"}, {63, "08-20-2026"}, {74, "km"}}));
    EXPECT_EQ(attribute(15, 74), 0x0C);
    EXPECT_EQ(attribute(15, 75), 0x0C);
}

TEST_F(DueDatesScreen, ACarInKilometresWithoutReadings) {
    writeFile("UNITS.CSV", "Car file,Unit,Intervals converted\r\nFORDTAUR.90,km,yes\r\n");
    // This leaves only today's mileage as a reading, and one reading gives no rate. The car file
    // still holds service days such as 12-31-2025, but they do not count as readings.
    std::filesystem::remove("HISTORY.CSV");
    openDueDates();
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(2), rowWith({{22, "Estimated by km: not enough readings"}}));
}

TEST_F(DueDatesScreen, NotesOfTheHighlightedItem) {
    backend.recordFrames = true;
    openDueDates();
    pressAll({keys::down, keys::down, keys::down, keys::down, keys::down, keys::down});  // to item 7
    // Six of the ten presses lead from item 7 up to item 1, the seventh goes round to item 17, and
    // three more reach item 14.
    for (int i = 0; i < 10; ++i) backend.press(keys::up);                               // and round to 14
    EXPECT_EQ(run(), -1);
    // Row 23 of the last frame with item number highlighted.
    const auto noteOf = [&](int number) {
        const int r = number + 5;
        // Searched from the newest frame back, so an item passed twice gives its latest note. Only
        // background 1 is recognised: an overdue item is highlighted as 0x9E, whose high digit is
        // 9, and would not be found. Item 14's note is therefore read from the final screen below.
        for (auto frame = backend.frames.rbegin(); frame != backend.frames.rend(); ++frame)
            if (frame->image.at(r, 2).attribute >> 4 == 1) return frame->row(23);
        return std::string("never highlighted");
    };
    EXPECT_EQ(noteOf(3), rowWith({{7, "Its date \"sometime\" is not a date: no service of it in the history"}}));
    EXPECT_EQ(noteOf(6), rowWith({{3, "Its date \"spring\" is not a date: the day of its last service in the history"}}));
    EXPECT_EQ(noteOf(7), rowWith({}));
    EXPECT_EQ(row(23), rowWith({{5, "* Its months were set for \"Brake fluid\"; Enter keeps them for this name"}}));
    EXPECT_EQ(attribute(19, 1), 0x1F);
    EXPECT_EQ(attribute(19, 2), 0x9E) << "overdue, highlighted: blinking as in F5";
}

// Item 1 to 24 months, item 2 refused 121 and then given 3, item 6 cleared
// with 0, item 5 given a blank field (it had none).
void editSome(MemoryBackend& backend) {
    // Queues keys only, and ends with the screen still open on item 5, so the caller chooses
    // whether Escape and its save follow. What is typed replaces the old value: 24 over 12 gives
    // 24.
    backend.press(keys::f4);
    backend.press(keys::enter);
    backend.type("24");
    backend.press(keys::enter);
    backend.press(keys::down);
    backend.press(keys::enter);
    backend.type("121");
    backend.press(keys::enter);
    // The Enter before this one had 121 refused; one more is needed before the 3 can be typed.
    backend.press(keys::enter);
    backend.type("3");
    backend.press(keys::enter);
    for (int i = 0; i < 4; ++i) backend.press(keys::down);
    backend.press(keys::enter);
    backend.type("0");
    for (const std::string& key : {keys::enter, keys::up, keys::enter, keys::ctrlY, keys::enter}) backend.press(key);
}

TEST_F(DueDatesScreen, MonthsEditedInPlace) {
    editSome(backend);
    EXPECT_EQ(run(), -1);
    // Compared up to column 62 only, which leaves out the estimate by miles. The new months count
    // at once: 12-31-2025 and 24 months give 12-31-2027.
    EXPECT_EQ(text(6, 1, 62), rowWith({{2, "Air Filter"}, {26, " 24"}, {32, "12-31-2025"}, {43, "car file"},
                                       {52, "12-31-2027"}}).substr(0, 62));
    EXPECT_EQ(text(7, 1, 62), rowWith({{2, "PCV Filter"}, {26, "  3"}, {43, "unknown"}, {52, "unknown"}}).substr(0, 62));
    EXPECT_EQ(text(10, 1, 62), rowWith({{2, "Belt Tension"}, {43, "unknown"}}).substr(0, 62));
    // With its months cleared the item keeps its last service but loses the due date, so the miles
    // now come first.
    EXPECT_EQ(text(11, 1, 62), rowWith({{2, "Engine Oil/Filter"}, {32, "06-15-2026"}, {43, "history"}}).substr(0, 62));
    EXPECT_EQ(text(11, 74, 5), "miles");
    // The one tone is for 121; neither the 0 nor the blank field is refused.
    EXPECT_EQ(tones(999), 1);
    EXPECT_EQ(readFile("INTERVALS.CSV"), intervals) << "saved only when the screen is left";
}

TEST_F(DueDatesScreen, SavedOnEscapeAndTheStatusScreenGivenBack) {
    backend.recordFrames = true;
    editSome(backend);
    backend.press(keys::escape);
    EXPECT_EQ(run(), -1);
    // Item 2 is new and takes its place by number. Items 5 and 6 have no months and so no line.
    // Item 14 was not entered and keeps its old name.
    EXPECT_EQ(readFile("INTERVALS.CSV"), header +
                                             "FORDTAUR.90,1,Air Filter,24\r\n"
                                             "FORDTAUR.90,2,PCV Filter,3\r\n"
                                             "FORDTAUR.90,3,PCV Valve,12\r\n"
                                             "FORDTAUR.90,11,Engine Coolant change,6\r\n"
                                             "FORDTAUR.90,14,Brake fluid,6\r\n");
    // The status screen with the saved months; rows 24 and 25 as before F4.
    const auto f4 = std::find_if(backend.frames.begin(), backend.frames.end(),
                                 [](const MemoryBackend::Frame& frame) { return frame.row(24).starts_with(dueKeys); });
    // The frame before the first one with the due dates is used below, so there must be one.
    ASSERT_NE(f4, backend.frames.begin());
    ASSERT_NE(f4, backend.frames.end());
    const MemoryBackend::Frame& before = *(f4 - 1);
    EXPECT_EQ(row(6), rowWith({{1, "12-31-2027"}, {12, "Air Filter"}, {35, "    900"}, {44, "  30900"}, {53, "  29400"},
                               {63, "12-31-2025"}}));
    EXPECT_EQ(text(7, 1, 11), "unknown    ");
    EXPECT_EQ(text(11, 1, 11), std::string(11, ' '));
    for (const int r : {24, 25}) {
        EXPECT_EQ(row(r), before.row(r)) << r;
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(attribute(r, c), before.image.at(r, c).attribute) << r << "," << c;
    }
}

// Nothing changed, nothing written: a file of LF line ends stays so.
TEST_F(DueDatesScreen, NothingChangedWritesNothing) {
    writeFile("INTERVALS.CSV", "Car file,Item,Part name,Months\nFORDTAUR.90,1,Air Filter,12\n");
    // The second Enter accepts the 12 as it stands, which is no change. A save would show, as
    // saved files have CR LF line ends.
    pressAll({keys::f4, keys::enter, keys::enter, keys::escape});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("INTERVALS.CSV"), "Car file,Item,Part name,Months\nFORDTAUR.90,1,Air Filter,12\n");
    std::filesystem::remove("INTERVALS.CSV");
    EXPECT_EQ(text(6, 1, 10), "12-31-2026");
}

// Enter on the renamed item keeps its months for the name it has now.
TEST_F(DueDatesScreen, RenamedItemTakesItsNewName) {
    // Four times up from item 1 goes round to item 14. Its months are accepted unchanged, yet this
    // does count as a change, because the name stored with them differs.
    pressAll({keys::f4, keys::up, keys::up, keys::up, keys::up, keys::enter, keys::enter, keys::escape});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("INTERVALS.CSV"), header +
                                             "FORDTAUR.90,1,Air Filter,12\r\n"
                                             "FORDTAUR.90,3,PCV Valve,12\r\n"
                                             "FORDTAUR.90,6,Engine Oil/Filter,6\r\n"
                                             "FORDTAUR.90,11,Engine Coolant change,6\r\n"
                                             "FORDTAUR.90,14,Brake fluid DOT 4,6\r\n");
}

TEST_F(DueDatesScreen, DamagedFileIsToldAndKept) {
    const std::string damaged = header + "FORDTAUR.90,1,Air Filter,12\r\nFORDTAUR.90,1,Air Filter,6\r\n";
    writeFile("INTERVALS.CSV", damaged);
    backend.recordFrames = true;
    // The blank answers the message, and the Enter after it is the one refused with a tone.
    pressAll({keys::f4, " ", keys::enter, keys::down, keys::escape});
    EXPECT_EQ(run(), -1);
    const auto told = std::find_if(backend.frames.begin(), backend.frames.end(), [](const MemoryBackend::Frame& frame) {
        return frame.row(11).find("The time intervals are left as they are.") != std::string::npos;
    });
    ASSERT_NE(told, backend.frames.end());
    EXPECT_NE(told->row(10).find("INTERVALS.CSV: damaged: line 3"), std::string::npos) << told->row(10);
    // Searched from the message onwards, so that the frame found is the due dates screen as it
    // stands once the message is answered.
    const auto shown = std::find_if(told, backend.frames.end(),
                                     [](const MemoryBackend::Frame& frame) { return frame.row(24).starts_with(std::string(9, ' ') + "\x18=Up"); });
    ASSERT_NE(shown, backend.frames.end());
    EXPECT_EQ(shown->row(3), rowWith({{8, "INTERVALS.CSV: damaged: line 3 gives item 1 of FORDTAUR.90 again"}}));
    EXPECT_EQ(shown->row(24).substr(0, 40), (std::string(9, ' ') + "\x18=Up  \x19=Down  {ESC}=Back" + std::string(40, ' ')).substr(0, 40));
    // Counted from 0, this is columns 25 to 30, where the months stand.
    EXPECT_EQ(shown->row(6).substr(24, 6), "      ") << "no months shown";
    EXPECT_EQ(tones(999), 1) << "Enter refused";
    EXPECT_EQ(readFile("INTERVALS.CSV"), damaged);
    EXPECT_EQ(row(23), rowWith({{8, "INTERVALS.CSV: damaged: line 3 gives item 1 of FORDTAUR.90 again"}}))
        << "the status screen says so too";
}

// A save that fails is told of, and the file is as it was.
TEST_F(DueDatesScreen, SaveThatFailsKeepsTheFile) {
    // The new contents reach INTERVALS.CSV by a rename, so a failure there comes before the old
    // file is touched.
    host.failOn(testing::HostCall::rename, EACCES);
    backend.recordFrames = true;
    pressAll({keys::f4, keys::enter});
    backend.type("24");
    pressAll({keys::enter, keys::escape, " "});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("INTERVALS.CSV"), intervals);
    const bool told = std::any_of(backend.frames.begin(), backend.frames.end(), [](const MemoryBackend::Frame& frame) {
        return frame.row(10).find("INTERVALS.CSV") != std::string::npos &&
               frame.row(11).find("The time intervals are left as they are.") != std::string::npos;
    });
    EXPECT_TRUE(told);
    // Counted with the file's 12 months again; the 24 that could not be saved would give
    // 12-31-2027.
    EXPECT_EQ(text(6, 1, 10), "12-31-2026") << "the status screen from the file";
}

}  // namespace
}  // namespace kelvoran
