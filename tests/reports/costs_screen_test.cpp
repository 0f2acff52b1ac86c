// F6 on the main menu: the costs of the current car by item and by year, the
// paid part of each bar apart from its configured prices, and the status
// screen given back as it was; Alt+6 is F6 on a terminal. F2 of a car in km.
#include <gtest/gtest.h>

#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

using testing::rowWith;

const std::string header = std::string(historyHeader) + "\r\n";

std::string service(const std::string& date, int item, int mileage, const std::string& cost, bool paid,
                    const std::string& carFile = "FORDTAUR.90") {
    return "1990-03-01T12:00:00," + carFile + ",FORD,TAURUS,1990,service," + std::to_string(item) + ",Part," +
           std::to_string(mileage) + "," + date + ",," + cost + (paid ? ",paid" : "") + "\r\n";
}

class CostsScreen : public testing::OnStatusScreen {
protected:
    // The bar of a row from column 40: P for a paid cell, C for a configured one.
    std::string bar(int r) const {
        std::string cells;
        for (int c = 40; c <= 80; ++c) {
            const std::uint8_t code = backend.cell(r, c).code;
            cells += code == 219 ? 'P' : code == 177 ? 'C' : code == ' ' ? '.' : '?';
        }
        return cells.substr(0, cells.find_last_not_of('.') + 1);
    }
};

class CostsChart : public CostsScreen {
protected:
    CostsChart() {
        // The Saab's service is not the Ford's cost. The reading of 1500 typed on
        // loading the car ends the odometer span.
        writeFile("HISTORY.CSV", header + service("06-01-1988", 6, 1000, "40.0000", true) +
                                     service("02-01-1990", 6, 1400, "20.0000", false) +
                                     service("02-02-1990", 3, 1450, "15.0000", true) +
                                     service("02-03-1990", 9, 1450, "99.0000", true, "SAAB900_.79"));
    }
};

TEST_F(CostsChart, ByItem) {
    pressAll({keys::f6});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(1), rowWith({{34, "Costs by Item"}}));
    EXPECT_EQ(row(2), rowWith({{29, "Car: FORD, TAURUS, 1990"}}));
    EXPECT_EQ(row(3), rowWith({{4, "Spent: $75.00 ($20.00 configured)  Per 1,000 miles: $150.00  Ahead: $0.00"}}));
    EXPECT_EQ(row(4), rowWith({{6, "Maintenance"}, {34, "Spent"}, {40, "\xDB=Paid  \xB1=Configured price"}}));
    EXPECT_EQ(row(5), rowWith({{6, "Item/Parts"}, {34, "Total"}, {40, "Full bar: $60.00"}}));
    for (int r = 4; r <= 5; ++r)
        for (int c = 1; c <= 80; ++c) EXPECT_EQ(attribute(r, c), c >= 3 && c <= 79 ? 0x70 : 0x0F) << r << "," << c;
    EXPECT_EQ(text(6, 1, 39), rowWith({{4, "1"}, {6, "Air Filter"}, {34, "$0.00"}}).substr(0, 39));
    EXPECT_EQ(text(8, 1, 39), rowWith({{4, "3"}, {6, "PCV Valve"}, {33, "$15.00"}}).substr(0, 39));
    EXPECT_EQ(text(11, 1, 39), rowWith({{4, "6"}, {6, "Engine Oil/Filter"}, {33, "$60.00"}}).substr(0, 39));
    EXPECT_EQ(text(22, 1, 39), rowWith({{3, "17"}, {6, "Idle Speed"}, {34, "$0.00"}}).substr(0, 39));
    EXPECT_EQ(bar(11), std::string(27, 'P') + std::string(13, 'C'));
    EXPECT_EQ(bar(8), std::string(10, 'P'));
    EXPECT_EQ(bar(14), "");  // the Saab's item 9
    EXPECT_EQ(row(23), rowWith({}));
    EXPECT_EQ(text(24, 1, 79), std::string(9, ' ') + "\x1B/\x1A=By Year  {ESC}=Back" + std::string(47, ' '));
    EXPECT_EQ(attribute(24, 1), 0x4F);
    EXPECT_EQ(row(25), rowWith({}));
}

TEST_F(CostsChart, ByYearAfterRight) {
    pressAll({keys::f6, keys::right});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(1), rowWith({{34, "Costs by Year"}}));
    EXPECT_EQ(row(5), rowWith({{6, "Year"}, {34, "Total"}, {40, "Full bar: $40.00"}}));
    // The last 17 years, this one (1990) on row 22; 1989 at 0 between.
    EXPECT_EQ(text(6, 1, 39), rowWith({{6, "1974"}, {34, "$0.00"}}).substr(0, 39));
    EXPECT_EQ(text(20, 1, 39), rowWith({{6, "1988"}, {33, "$40.00"}}).substr(0, 39));
    EXPECT_EQ(text(21, 1, 39), rowWith({{6, "1989"}, {34, "$0.00"}}).substr(0, 39));
    EXPECT_EQ(text(22, 1, 39), rowWith({{6, "1990"}, {33, "$35.00"}}).substr(0, 39));
    EXPECT_EQ(bar(20), std::string(40, 'P'));
    EXPECT_EQ(bar(22), std::string(15, 'P') + std::string(20, 'C'));
    EXPECT_EQ(text(24, 1, 32), std::string(9, ' ') + "\x1B/\x1A=By Item  {ESC}=Back");
}

// Left goes back to the items; Alt+6 (the terminal's F6) is tried in tmux.
TEST_F(CostsScreen, EscapeGivesTheStatusScreenBackAsItWas) {
    writeFile("HISTORY.CSV", header + service("02-01-1990", 6, 1400, "20.0000", true));
    EXPECT_EQ(run(), -1);
    const auto cells = [&] {
        std::vector<std::pair<int, int>> all;
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) all.emplace_back(backend.cell(r, c).code, backend.cell(r, c).attribute);
        return all;
    };
    const auto before = cells();
    // The same start again (its reading of 1500 recorded twice), then F6 and back.
    pressAll({" ", keys::enter});
    backend.type("1500");
    pressAll({keys::enter, keys::f6, keys::right, keys::left, keys::escape});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(files(), (std::vector<std::string>{"FORDTAUR.90", "HISTORY.CSV", "KELVORAN.CFG"}));
}

TEST_F(CostsScreen, NoServiceInTheHistory) {
    pressAll({keys::f6});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(3), rowWith({{8, "Spent: $0.00 ($0.00 configured)  Per 1,000 miles: -  Ahead: $0.00"}}));
    EXPECT_EQ(row(23), rowWith({{14, "No service of this car with a cost is in the history."}}));
    for (int r = 6; r <= 22; ++r) EXPECT_EQ(bar(r), "") << r;
}

TEST_F(CostsScreen, AHistoryThatIsNoHistoryIsNamedAndLeftAsItIs) {
    writeFile("HISTORY.CSV", "Date,Fuel\r\n");
    pressAll({" ", keys::f6});  // the notice of the reading the history refused, then F6
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(23), rowWith({{13, "HISTORY.CSV: damaged: its first line is not the header"}}));
    EXPECT_EQ(readFile("HISTORY.CSV"), "Date,Fuel\r\n");
}

TEST_F(CostsScreen, ACarInKilometresSaysSoInF2AndF6) {
    writeFile("UNITS.CSV", "Car file,Unit,Intervals converted\r\nFORDTAUR.90,km,no\r\n");
    writeFile("HISTORY.CSV", header + service("02-01-1990", 1, 1400, "20.0000", true));
    pressAll({keys::f6});
    EXPECT_EQ(run(), -1);
    EXPECT_NE(row(3).find("Per 1,000 km: "), std::string::npos) << row(3);
}

TEST_F(CostsScreen, F2OfACarInKilometres) {
    writeFile("UNITS.CSV", "Car file,Unit,Intervals converted\r\nFORDTAUR.90,km,no\r\n");
    pressAll({keys::f5, keys::f2});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(row(4), rowWith({{12, "Service"}, {25, "Service"}, {35, "Km"}, {43, "Place"}, {69, "Cost"}}));
}

}  // namespace
}  // namespace kelvoran
