// F2 in the update selection: the history of the highlighted item, cell by
// cell, with nothing, one service and more than a screen of them; and the
// selection drawn as it was afterwards, its hint on row 25 while it runs.
#include <gtest/gtest.h>

#include "files/disk_file.hpp"
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;

const std::string header = std::string(historyHeader) + "\r\n";

std::string oilChange(int mileage, const std::string& place = "Joe's", const std::string& carFile = "FORDTAUR.90",
                      int item = 6) {
    return "1990-03-05T12:00:00," + carFile + ",FORD,TAURUS,1990,service," + std::to_string(item) +
           ",Engine Oil/Filter," + std::to_string(mileage) + ",03-05-1990," + place + ",12.5000\r\n";
}

const std::string hintRow = rowWith({{22, "{F2}=History of the highlighted item"}});
const std::string historyKeys = std::string(9, ' ') + "\x18=Up  \x19=Down  {PGUP}/{PGDN}=Page  {ESC}/{ENTER}=Back";

class ItemHistory : public testing::OnStatusScreen {
protected:
    void openOilChange() { pressAll({keys::f5, keys::down, keys::down, keys::down, keys::down, keys::down, keys::f2}); }
    // Rows 1 to 5 and 24: the title, the car, the item, the headings, the keys.
    void expectFrame(const std::string& item) {
        EXPECT_EQ(row(1), rowWith({{33, "Service History"}}));
        EXPECT_EQ(row(2), rowWith({{29, "Car: FORD, TAURUS, 1990"}}));
        EXPECT_EQ(row(3), rowWith({{static_cast<int>(40 - item.size() / 2), item}}));
        EXPECT_EQ(row(4), rowWith({{12, "Service"}, {25, "Service"}, {35, "Miles"}, {43, "Place"}, {69, "Cost"}}));
        EXPECT_EQ(row(5), rowWith({{12, "Date"}, {25, "Mileage"}, {35, "Since"}}));
        for (int r = 4; r <= 5; ++r)
            for (int c = 1; c <= 80; ++c)
                EXPECT_EQ(attribute(r, c), c >= 12 && c <= 72 ? 0x70 : 0x0F) << r << "," << c;
        EXPECT_EQ(text(24, 1, 79), historyKeys + std::string(79 - historyKeys.size(), ' '));
        EXPECT_EQ(attribute(24, 1), 0x4F);
        EXPECT_EQ(attribute(12, 12), 0x0F);
        // The selection's hint is not the history's: row 25 stands blank.
        EXPECT_EQ(row(25), rowWith({}));
        EXPECT_EQ(attribute(25, 1), 0x0F);
    }
};

TEST_F(ItemHistory, ANeverServicedItemSaysSo) {
    pressAll({keys::f5, keys::f2});
    EXPECT_EQ(run(), -1);
    expectFrame("Item 1: Air Filter");
    EXPECT_EQ(row(12), rowWith({{19, "No service of this item is in the history."}}));
    for (int r : {6, 11, 13, 22, 23}) EXPECT_EQ(row(r), rowWith({})) << r;
}

TEST_F(ItemHistory, OneServiceOnItsRow) {
    // Another car's and another item's services are not this item's.
    writeFile("HISTORY.CSV", header + oilChange(1400, "\"Caf\xC3\xA9, Main St\"") + oilChange(1450, "x", "SAAB900_.79") +
                                 oilChange(1460, "x", "FORDTAUR.90", 7));
    openOilChange();
    EXPECT_EQ(run(), -1);
    expectFrame("Item 6: Engine Oil/Filter");
    EXPECT_EQ(row(6), rowWith({{12, "03-05-1990"}, {27, "1400"}, {43, "Caf\x82, Main St"}, {67, "$12.50"}}));
    for (int r = 7; r <= 23; ++r) EXPECT_EQ(row(r), rowWith({})) << r;
}

// Miles since are counted from the same item's service before, never from
// another item's that came between.
TEST_F(ItemHistory, MilesSinceCountFromTheSameItemsServiceBefore) {
    writeFile("HISTORY.CSV", header + oilChange(1000, "First") + oilChange(1200, "Between", "FORDTAUR.90", 7) +
                                 oilChange(1500, "Second"));
    openOilChange();
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(6), rowWith({{12, "03-05-1990"}, {27, "1500"}, {37, "500"}, {43, "Second"}, {67, "$12.50"}}));
    EXPECT_EQ(row(7), rowWith({{12, "03-05-1990"}, {27, "1000"}, {43, "First"}, {67, "$12.50"}}));
    EXPECT_EQ(row(8), rowWith({}));
}

// An import appends old services after newer ones: they are shown by their
// date (the Recorded day where the Date is no date), then mileage, and the
// miles since follow that order. Alike ones keep the file's order.
TEST_F(ItemHistory, ServicesAreInDateOrderWhateverTheirPlaceInTheFile) {
    const auto service = [](const std::string& recorded, int mileage, const std::string& date, const std::string& place) {
        return recorded + ",FORDTAUR.90,FORD,TAURUS,1990,service,6,Engine Oil/Filter," + std::to_string(mileage) + "," +
               date + "," + place + ",12.5000\r\n";
    };
    writeFile("HISTORY.CSV", header + service("1990-03-05T12:00:00", 1400, "03-05-1990", "Newer") +
                                 service("1990-03-06T12:00:00", 900, "07-01-1989", "imported") +
                                 service("1990-03-06T12:00:00", 300, "7/1/1988", "imported") +
                                 service("1989-11-20T12:00:00", 1100, "no date", "Recorded") +
                                 service("1990-03-06T12:00:00", 700, "07-01-1989", "Same day") +
                                 service("1990-03-06T12:01:00", 900, "07-01-1989", "Alike"));
    openOilChange();
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(6), rowWith({{12, "03-05-1990"}, {27, "1400"}, {37, "300"}, {43, "Newer"}, {67, "$12.50"}}));
    EXPECT_EQ(row(7), rowWith({{12, "no date"}, {27, "1100"}, {37, "200"}, {43, "Recorded"}, {67, "$12.50"}}));
    EXPECT_EQ(row(8), rowWith({{12, "07-01-1989"}, {28, "900"}, {39, "0"}, {43, "Alike"}, {67, "$12.50"}}));
    EXPECT_EQ(row(9), rowWith({{12, "07-01-1989"}, {28, "900"}, {37, "200"}, {43, "imported"}, {67, "$12.50"}}));
    EXPECT_EQ(row(10), rowWith({{12, "07-01-1989"}, {28, "700"}, {37, "400"}, {43, "Same day"}, {67, "$12.50"}}));
    EXPECT_EQ(row(11), rowWith({{12, "7/1/1988"}, {28, "300"}, {43, "imported"}, {67, "$12.50"}}));
    EXPECT_EQ(row(12), rowWith({}));
}

TEST_F(ItemHistory, OnlyTheServicesThatCountForTheCarNowAreShown) {
    // The car deleted before this one under its file name had its oil changed;
    // this one's second change was typed wrongly and voided.
    const auto record = [](const std::string& recorded, const std::string& event, const std::string& rest) {
        return "1990-03-0" + recorded + ",FORDTAUR.90,FORD,TAURUS,1990," + event + "," + rest + "\r\n";
    };
    writeFile("HISTORY.CSV", header + record("1T10:00:00", "service", "6,Engine Oil/Filter,1400,03-01-1990,Old shop,1.0000") +
                                 record("2T10:00:00", "deleted", ",,,03-02-1990,,") +
                                 record("3T10:00:00", "added", ",,900,03-03-1990,,") +
                                 record("4T10:00:00", "service", "6,Engine Oil/Filter,1450,03-04-1990,Joe's,12.5000") +
                                 record("5T10:00:00", "service", "6,Engine Oil/Filter,14600,03-05-1990,Typo,12.5000") +
                                 record("5T11:00:00", "void", "6,Engine Oil/Filter,14600,1990-03-05T10:00:00,,"));
    openOilChange();
    EXPECT_EQ(run(), -1);
    // The first service of this car: no miles since one before it.
    EXPECT_EQ(row(6), rowWith({{12, "03-04-1990"}, {27, "1450"}, {43, "Joe's"}, {67, "$12.50"}}));
    for (int r = 7; r <= 23; ++r) EXPECT_EQ(row(r), rowWith({})) << r;
}

TEST_F(ItemHistory, MoreThanAScreenScrolls) {
    std::string bytes = header;
    for (int i = 0; i < 40; ++i) bytes += oilChange(1000 + 100 * i, "Shop " + std::to_string(i));
    writeFile("HISTORY.CSV", bytes);
    backend.recordFrames = true;
    openOilChange();
    pressAll({keys::pageDown, keys::pageDown, keys::up});
    EXPECT_EQ(run(), -1);
    const auto shownRow = [&](std::size_t fromLast, int r) {
        return backend.frames.at(backend.frames.size() - 1 - fromLast).row(r);
    };
    // Newest first: at the top service 39 at 4900, 100 miles after the one before.
    EXPECT_EQ(shownRow(3, 6), rowWith({{12, "03-05-1990"}, {27, "4900"}, {37, "100"}, {43, "Shop 39"}, {67, "$12.50"}}));
    EXPECT_EQ(shownRow(3, 22), rowWith({{12, "03-05-1990"}, {27, "3300"}, {37, "100"}, {43, "Shop 23"}, {67, "$12.50"}}));
    EXPECT_EQ(shownRow(3, 23), rowWith({{29, "Services 1 to 17 of 40"}}));
    EXPECT_EQ(shownRow(2, 6).substr(42, 7), "Shop 22");
    // The last page ends with the first service, which has none before it.
    EXPECT_EQ(shownRow(1, 22), rowWith({{12, "03-05-1990"}, {27, "1000"}, {43, "Shop 0"}, {67, "$12.50"}}));
    EXPECT_EQ(shownRow(1, 23), rowWith({{29, "Services 24 to 40 of 40"}}));
    EXPECT_EQ(row(6).substr(42, 7), "Shop 17");
    EXPECT_EQ(row(23), rowWith({{29, "Services 23 to 39 of 40"}}));
}

TEST_F(ItemHistory, AServiceOfAnItemWithTheLongestPartNameIsShown) {
    // The longest part name a car file holds, in glyphs of three bytes in the history.
    const std::string partName(longestItemBytes, '\xCD');
    writeFile(testing::carFile, carFileWith({{lineOf(6, 0), partName}}));
    pressAll({keys::f5, keys::down, keys::down, keys::down, keys::down, keys::down, keys::enter});
    backend.type("1400");
    pressAll({keys::enter, keys::enter});
    backend.type("Joe's");
    pressAll({keys::enter, keys::escape});  // the car file saved, the service recorded
    openOilChange();
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(3), rowWith({{1, ("Item 6: " + partName).substr(0, 80)}}));
    EXPECT_EQ(row(6), rowWith({{12, "03-05-1990"}, {27, "1400"}, {43, "Joe's"}, {68, "$0.00"}}));
    EXPECT_EQ(row(12), rowWith({}));
}

TEST_F(ItemHistory, EscapeOrEnterGoesBackToTheSelectionAsItWas) {
    for (const std::string& back : {keys::escape, keys::enter}) {
        SCOPED_TRACE(back == keys::escape ? "Escape" : "Enter");
        testing::DataDirectory fresh;
        haveCars({{"FORD", "TAURUS", "1990"}});
        MemoryBackend runBackend;
        runBackend.keysAfterRender = true;
        runBackend.recordFrames = true;
        Console runConsole{runBackend};
        ProgramContext runContext{runConsole, host};
        for (const std::string& key : {std::string(" "), keys::enter, std::string("1"), std::string("5"), std::string("0"),
                                       std::string("0"), keys::enter, keys::f5, keys::down, keys::f2, back})
            runBackend.press(key);
        try {
            runProgram(runContext);
        } catch (const KeysExhausted&) {
        }
        const auto& frames = runBackend.frames;
        const auto selection = std::find_if(frames.rbegin(), frames.rend(), [](const MemoryBackend::Frame& f) {
            return f.row(1).find("Service History") == std::string::npos && f.row(25) == hintRow;
        });
        ASSERT_NE(selection, frames.rend());
        const auto before = std::find_if(frames.begin(), frames.end(), [](const MemoryBackend::Frame& f) {
            return f.row(25) == hintRow && f.image.at(7, 12).attribute == 0x1F;
        });
        ASSERT_NE(before, frames.end());
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                EXPECT_EQ(before->image.at(r, c), selection->image.at(r, c)) << r << "," << c;
        EXPECT_EQ(frames.back().image.at(25, 1).attribute, 0x4F);  // the hint in the key line's colours
    }
}

TEST_F(ItemHistory, LeavingF5GivesRow25Back) {
    const std::string before = row(25);
    pressAll({keys::f5, keys::escape});
    EXPECT_EQ(run(), -1);
    // The directory screen's key line, which row 25 held before F5.
    EXPECT_EQ(row(25), rowWith({{1, std::string(13, ' ') + "\x18=Cursor Up  \x19=Cursor down  {ENTER}=Accept  {ESC}=Quit"}}));
    EXPECT_EQ(attribute(25, 1), 0x4F);
}

}  // namespace
}  // namespace kelvoran
