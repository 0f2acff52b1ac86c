// kelvoran service, costs and unit: a service from the shell as F5 records
// it, with what was paid; what each car cost, paid told apart from configured
// prices and summed exactly; a car that counts kilometres.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "files/data_lock.hpp"
#include "support/cars_with_history.hpp"

namespace kelvoran {
namespace {

using testing::readFile;
using testing::writeFile;

// A service record of the Ford as the history holds it, paid or at its configured price.
std::string fordService(const std::string& date, int item, int mileage, const std::string& cost, bool paid) {
    return "2026-01-09T09:00:00,FORDTAUR.90,FORD,TAURUS,1990,service," + std::to_string(item) + ",Item," +
           std::to_string(mileage) + "," + date + ",," + cost + (paid ? ",paid" : "") + "\r\n";
}

// The bars in ASCII, whatever locale the tests run in.
class Costs : public testing::CarsWithHistory {
protected:
    Costs() { setLocale("C"); }
    ~Costs() override {
        if (saved_) ::setenv("LC_ALL", saved_->c_str(), 1); else ::unsetenv("LC_ALL");
    }
    void setLocale(const char* name) { ::setenv("LC_ALL", name, 1); }
    const std::string before = readFile("HISTORY.CSV");
    std::string added() const { return readFile("HISTORY.CSV").substr(before.size()); }

private:
    std::optional<std::string> saved_ = std::getenv("LC_ALL") ? std::optional<std::string>(std::getenv("LC_ALL")) : std::nullopt;
};

TEST_F(Costs, AServiceIsRecordedAsF5RecordsItWithWhatWasPaid) {
    EXPECT_EQ(run({"service", "--item", "6", "--mileage", "9100", "--date", "2026-02-01", "--place", "Caf\xC3\xA9, Main",
                   "--cost", "41.1"}).status, 0);
    EXPECT_EQ(run({"service", "--car", "2", "--item", "3", "--date", "02-03-2026"}).status, 0);
    std::vector<std::string> lines;
    for (const std::string& line : testing::linesOf(added())) lines.push_back(line.substr(line.find(',') + 1));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "FORDTAUR.90,FORD,TAURUS,1990,service,6,Engine Oil/Filter,9100,02-01-2026,\"Caf\xC3\xA9, Main\",41.1000,paid",
                         // No cost given: the configured one, at the latest known reading (the Saab's, 1600).
                         "SAAB900_.79,SAAB,900_,1979,service,3,PCV Valve,1600,02-03-2026,,0.0000",
                     }));
    // The car file holds the service as F5 stores it: date, mileage and place of item 6.
    const std::vector<std::string> ford = testing::linesOf(readFile("FORDTAUR.90"));
    EXPECT_EQ(std::vector<std::string>(ford.begin() + 32, ford.begin() + 35),
              (std::vector<std::string>{"02-01-2026", " 9100 ", "\"Caf\x82, Main\""}));
    // history shows both; the paid one keeps its mark in --csv.
    EXPECT_NE(run({"history", "--csv"}).out.find(",41.1000,paid\r\n"), std::string::npos);
}

TEST_F(Costs, ServiceStatuses) {
    testing::expectStatuses({
        {{"service"}, 2, "Usage"},
        {{"service", "--item", "18"}, 2, "kelvoran: there is no item 18 (items are 1 to 17)\n"},
        {{"service", "--item", "6", "--cost", "12.34567"}, 2, "Usage"},
        {{"service", "--item", "6", "--cost", "-5"}, 2, "Usage"},
        {{"service", "--item", "6", "--place", "a\nb"}, 2, "kelvoran: --place takes no control characters\n"},
        {{"service", "--item", "6", "--date", "soon"}, 2, "Usage"},
        {{"service", "--car", "3", "--item", "6"}, 1, "kelvoran: there is no car 3 in the directory (it lists 2)\n"},
    });
    EXPECT_EQ(added(), "");
}

TEST_F(Costs, WritingCommandsAreRefusedWhileAScreenProgramHoldsTheData) {
    const DataLock screenProgram;
    ASSERT_EQ(screenProgram.outcome(), DataLock::Outcome::held);
    const std::string car = readFile("FORDTAUR.90");
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"service", "--item", "6", "--cost", "5"}, {"unit", "km", "--convert-intervals"}}) {
        const testing::Outcome refused = run(command);
        EXPECT_EQ(refused.status, 1) << command.front();
        EXPECT_NE(refused.err.find("is in use by another kelvoran (process " + std::to_string(::getpid()) + ")"),
                  std::string::npos);
    }
    EXPECT_EQ(added(), "");
    EXPECT_EQ(readFile("FORDTAUR.90"), car);
    EXPECT_FALSE(std::filesystem::exists("UNITS.CSV"));
    EXPECT_EQ(run({"costs"}).status, 0);  // a reader never waits
}

// Paid and configured told apart in the bars and the totals; the years
// between the first and the last listed, 2025 at 0; the services from 7000 to
// 12000 span the cost per 1,000 miles; ahead, at the Ford's reading of 9000,
// the configured price of item 4 (overdue) among seven items due.
TEST_F(Costs, PaidAndConfiguredAreToldApartYearByYear) {
    std::vector<std::string> ford = testing::linesOf(testing::carFileBytes(900));
    ford[6 * 3 + 5] = " 19.95 ";
    std::string fordFile;
    for (const std::string& line : ford) fordFile += line + "\r\n";
    writeFile("FORDTAUR.90", fordFile);
    writeFile("HISTORY.CSV", before + fordService("03-01-2024", 6, 7000, "300.0000", true) +
                                 fordService("05-01-2026", 3, 11000, "75.0000", false) +
                                 fordService("06-01-2026", 4, 12000, "25.0000", true));
    const testing::Outcome byYear = run({"costs", "--car", "1"});
    EXPECT_EQ(byYear.status, 0);
    EXPECT_EQ(byYear.out,
              "FORD TAURUS 1990\n"
              "  Year    Spent\n"
              "  2024  $300.00  ########################################\n"
              "  2025    $0.00\n"
              "  2026  $112.50  ###============\n"
              "  Total $412.50, of which $87.50 configured prices\n"
              "  Per 1,000 miles: $82.50 over 5000 miles\n"
              "  Ahead: $19.95 at configured prices for 7 items overdue or due within 3000 miles\n"
              "\n# paid  = configured prices\n");
    setLocale("en_GB.UTF-8");
    EXPECT_NE(run({"costs", "--car", "1"}).out.find("  2026  $112.50  \u2588\u2588\u2588\u2592"),
              std::string::npos);
    EXPECT_EQ(run({"costs", "--car", "1", "--by", "item", "--csv", "--since", "2026-01-01"}).out,
              "Car,Unit,Row,Part name,Spent,Paid,Configured\r\n"
              "FORD TAURUS 1990,mi,3,PCV Valve,75.0000,0.0000,75.0000\r\n"
              "FORD TAURUS 1990,mi,4,Power Steering,25.0000,25.0000,0.0000\r\n"
              "FORD TAURUS 1990,mi,6,Engine Oil/Filter,12.5000,0.0000,12.5000\r\n"
              "FORD TAURUS 1990,mi,total,,112.5000,25.0000,87.5000\r\n"
              "FORD TAURUS 1990,mi,per 1000,,35.1600,,\r\n"
              "FORD TAURUS 1990,mi,ahead,,19.9500,0.0000,19.9500\r\n");
}

// Ten thousand services of 0.10 and 0.20 beside the oil change's 12.50: in
// floating point the sum drifts; here it is exact to the last decimal.
TEST_F(Costs, SumsOfManyCostsAreExact) {
    std::string history = before;
    double drifting = 0;
    for (int i = 0; i < 5000; ++i) {
        history += fordService("01-15-2026", 6, 9000, "0.1000", true) + fordService("01-15-2026", 7, 9000, "0.2000", false);
        drifting += 0.1;
        drifting += 0.2;
    }
    EXPECT_NE(drifting, 1500.0);  // what the figures would come to in floating point
    writeFile("HISTORY.CSV", history);
    const std::string csv = run({"costs", "--car", "1", "--csv"}).out;
    EXPECT_NE(csv.find("FORD TAURUS 1990,mi,2026,,1512.5000,500.0000,1012.5000\r\n"), std::string::npos) << csv;
    EXPECT_NE(run({"costs", "--car", "1"}).out.find("  Total $1512.50, of which $1012.50 configured prices\n"),
              std::string::npos);
}

TEST_F(Costs, ACarWithoutServicesAndNoHistoryAtAll) {
    std::filesystem::remove("HISTORY.CSV");
    const testing::Outcome none = run({"costs", "--car", "2", "--within", "0"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out,
              "SAAB 900_ 1979\n"
              "  No service in the history.\n"
              "  Total $0.00, of which $0.00 configured prices\n"
              "  Per 1,000 miles: no odometer span in the history\n"
              "  Ahead: $0.00 at configured prices for 0 items overdue or due within 0 miles\n");
    EXPECT_FALSE(std::filesystem::exists("HISTORY.CSV"));
    testing::expectStatuses({
        {{"costs", "--by", "week"}, 2, "Usage"},
        {{"costs", "--since", "later"}, 2, "Usage"},
        {{"costs", "--car", "3"}, 1, "kelvoran: there is no car 3 in the directory (it lists 2)\n"},
    });
}

// Old records (12 fields, configured prices) and new ones read together; a
// paid record cut within its mark, or with another mark, is no record.
TEST_F(Costs, OldAndNewRecordsReadTogether) {
    const auto marked = [](std::string line, const std::string& mark) { return line.insert(line.size() - 2, mark); };
    writeFile("HISTORY.CSV", before + fordService("02-01-2026", 6, 9100, "10.0000", true) +
                                 marked(fordService("02-02-2026", 6, 9200, "20.0000", false), ",pa") +
                                 marked(fordService("02-03-2026", 6, 9300, "30.0000", false), ",cash"));
    const std::string csv = run({"costs", "--car", "1", "--csv"}).out;
    // fordOil (12.50 configured, 2026) and the paid 10.00 only.
    EXPECT_NE(csv.find("FORD TAURUS 1990,mi,2026,,22.5000,10.0000,12.5000\r\n"), std::string::npos) << csv;
    EXPECT_EQ(testing::linesOf(run({"history", "--csv", "--car", "1"}).out).size(), 4u);  // header, reading, oil, paid
}

TEST_F(Costs, ACarInKilometres) {
    const std::string saab = readFile("SAAB900_.79");
    EXPECT_EQ(run({"unit", "--car", "1", "km", "--convert-intervals"}).status, 0);
    EXPECT_EQ(readFile("UNITS.CSV"), "Car file,Unit,Intervals converted\r\nFORDTAUR.90,km,yes\r\n");
    // 30000 miles are 48280 km, 48300 to the nearest 100; 7500 are 12070, 250 are 402.
    const std::vector<std::string> ford = testing::linesOf(readFile("FORDTAUR.90"));
    EXPECT_EQ(ford[1], " 48300 ");
    EXPECT_EQ(ford[6 * 5 + 1], " 12100 ");
    EXPECT_EQ(ford[6 * 9 + 1], " 400 ");
    const std::string converted = readFile("FORDTAUR.90");
    const testing::Outcome again = run({"unit", "--car", "1", "km", "--convert-intervals"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "kelvoran: the intervals of car 1 (FORDTAUR.90) were converted to kilometres already; "
                         "UNITS.CSV says so\n");
    EXPECT_EQ(readFile("FORDTAUR.90"), converted);
    // Back to miles and to km again: the mark stays, the numbers too.
    EXPECT_EQ(run({"unit", "mi"}).status, 0);
    EXPECT_EQ(readFile("UNITS.CSV"), "Car file,Unit,Intervals converted\r\nFORDTAUR.90,mi,yes\r\n");
    EXPECT_EQ(run({"unit", "km"}).status, 0);
    EXPECT_EQ(run({"unit", "km", "--convert-intervals"}).status, 1);
    EXPECT_EQ(readFile("FORDTAUR.90"), converted);
    EXPECT_EQ(readFile("SAAB900_.79"), saab);

    // The word follows the car: the Ford in km, the Saab in miles as before.
    const std::string due = run({"due", "--within", "4000"}).out;
    EXPECT_NE(due.find("FORD TAURUS 1990, item 10, Engine Coolant check: -7700 km to go\n"), std::string::npos) << due;
    EXPECT_NE(due.find("SAAB 900_ 1979, item 10, Engine Coolant check: 150 miles to go\n"), std::string::npos) << due;
    EXPECT_NE(due.find(" due within 4000 miles or km.\n"), std::string::npos) << due;
    EXPECT_EQ(run({"notify", "--within", "4000"}).out, due);
    const std::string history = run({"history"}).out;
    EXPECT_NE(history.find("FORDTAUR.90  odometer                           9000 km  01-02-2026"), std::string::npos) << history;
    EXPECT_NE(history.find("SAAB900_.79  odometer                              1600  01-04-2026"), std::string::npos) << history;
    EXPECT_NE(run({"costs", "--car", "1"}).out.find("within 3000 km\n"), std::string::npos);
    // Scripts read the CSV: it keeps its columns.
    EXPECT_EQ(run({"history", "--csv"}).out.find(" km"), std::string::npos);

    testing::expectStatuses({
        {{"unit", "miles"}, 2, "Usage"},
        {{"unit"}, 2, "Usage"},
        {{"unit", "mi", "--convert-intervals"}, 2, "kelvoran: --convert-intervals goes with km\n"},
    });
    writeFile("UNITS.CSV", "Car file,Unit\r\n");
    EXPECT_EQ(run({"costs"}).err, "kelvoran: UNITS.CSV: damaged: its first line is not the header\n");
    EXPECT_EQ(run({"unit", "km"}).status, 1);
    EXPECT_EQ(readFile("UNITS.CSV"), "Car file,Unit\r\n");
}

}  // namespace
}  // namespace kelvoran
