// kelvoran import: each tracker's export with realistic rows, its plan and
// what --apply writes, a second run adding nothing, the program's own files
// brought into a fresh data directory, and what is no export.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/data_lock.hpp"
#include "support/cars_with_history.hpp"

namespace kelvoran {
namespace {

using testing::linesOf;
using testing::readFile;
using testing::runCommand;
using testing::writeFile;

// A LubeLogger service export of a car kept in the US: dates month first,
// costs in dollars, a note with a comma and one with a line break, an extra field.
const std::string lubeLogger =
    "\xEF\xBB\xBF" "Date,Description,Cost,Notes,Odometer,Tags,extrafield_Shop\r\n"
    "1/6/2025,Oil Change,$48.99,\"Mobil 1 5W-30, OEM filter\",38412,maintenance,Quick Lube\r\n"
    "3/22/2025,Tire Rotation,$25.00,,41120,,Discount Tire\r\n"
    "3/22/2025,Replaced wiper blades,$32.50,Bosch Icon,41120,,\r\n"
    "6/15/2025,Oil Change,$52.49,,43980,maintenance,Quick Lube\r\n"
    "8/30/2025,,$129.95,\"Brake fluid flush\r\nDOT 4\",45210,,Dealer\r\n"
    "11/2/2025,Transmission fluid change,\"$1,249.00\",,47305,repair,Dealer\r\n"
    "2/30/2025,Oil Change,$50.00,,48000,,\r\n"
    "12/1/2025,Car wash,$12.00,,48200,,\r\n"
    "12/9/2025,Car wash,$12.00,,48390,,\r\n";

// Each test starts with a directory listing one car, the Ford, and with that car's file, so --car
// 1 is valid and --car 2 is not. There is no HISTORY.CSV at the start, which lets a test tell a
// plan from a written import by the file's presence.
class ImportCommand : public ::testing::Test {
protected:
    // The member `directory` is built before this body runs, so the relative names below land in
    // the test's own folder and not where the test program was started.
    ImportCommand() {
        writeFile("KELVORAN.CFG", testing::directoryBytes({{"FORD", "TAURUS", "1990"}}));
        // An item no import touches keeps this mileage as its last one: item 1 still reads 30000,
        // next 60000, in the first test.
        writeFile("FORDTAUR.90", testing::carFileBytes(30000));
    }
    // The command runs inside the test's own process, so a -d among the arguments also moves the
    // working directory for whatever the test does next.
    static testing::Outcome run(const std::vector<std::string>& arguments) { return runCommand(arguments); }
    // The history's records without the moment of the import, which differs from run to run.
    static std::vector<std::string> records() {
        std::vector<std::string> lines;
        // The text up to and including the first comma is cut, from the header line as well, so
        // the expected lists start at "Car file". In a line without a comma, find gives npos,
        // adding 1 wraps to 0, and the line stays whole.
        for (const std::string& line : linesOf(readFile("HISTORY.CSV")))
            lines.push_back(line.substr(line.find(',') + 1));
        return lines;
    }
    // The export's row of an item: last mileage, next mileage, last date, place and cost.
    static std::string item(int number) {
        const std::string line = linesOf(run({"export", "--car", "1"}).out).at(static_cast<std::size_t>(number));
        std::size_t at = 0;
        // Each pass moves just behind the next comma, so six passes drop six fields and leave
        // five. Quotes are not looked at, so this holds only while none of the first six fields
        // contains a comma; a quoted place comes later and is returned with its quotes.
        for (int comma = 0; comma < 6; ++comma) at = line.find(',', at) + 1;
        return line.substr(at);
    }
    // Tests that send a command elsewhere with -d use its path() to come back, as relative names
    // follow the working directory.
    testing::DataDirectory directory;
};

TEST_F(ImportCommand, LubeLoggerPlanThenApplyThenASecondRunAddsNothing) {
    writeFile("services.csv", lubeLogger);
    // 1/6/2025 is valid in both orders, and that first row is enough to stop the command, even
    // though 3/22/2025 further down can only be month first. The order is asked for and not worked
    // out from later rows.
    const testing::Outcome ambiguous = run({"import", "--car", "1", "services.csv"});
    EXPECT_EQ(ambiguous.status, 2);
    EXPECT_EQ(ambiguous.err, "kelvoran: services.csv: line 2: the date '1/6/2025' reads as month-day and as day-month, "
                             "and nothing is taken: give --date-order mdy or dmy\n");

    const std::string plan =
        "services.csv: LubeLogger service, repair or upgrade records, 9 rows, into car 1 (FORD TAURUS 1990, FORDTAUR.90)\n"
        "Services to add: 5\n"
        "   6  Engine Oil/Filter       2\n"
        "   9  Transaxle Filter        1\n"
        "  13  Rotate Tires            1\n"
        "  14  Brake fluid             1\n"
        "Odometer readings to add: 0\n"
        "Already in the history, skipped: 0\n"
        "No item matches, skipped: 3\n"
        "  \"Replaced wiper blades\" (line 4)\n"
        "  \"Car wash\" (lines 10, 11)\n"
        "Not read, skipped: 1\n"
        "  line 9: '2/30/2025' is not a date\n"
        "Last services of FORDTAUR.90 to set from the newest imported ones:\n"
        "   6  Engine Oil/Filter       43980 miles, 06-15-2025, imported\n"
        "   9  Transaxle Filter        47305 miles, 11-02-2025, imported\n"
        "  13  Rotate Tires            41120 miles, 03-22-2025, imported\n"
        "  14  Brake fluid             45210 miles, 08-30-2025, imported\n"
        "Characters replaced in the car file's places (code page 437 lacks them): 0\n";
    // The plan and the applied run must print the same text up to the closing line, which is why
    // one string serves both checks.
    const testing::Outcome planned = run({"import", "--car", "1", "--date-order", "mdy", "services.csv"});
    EXPECT_EQ(planned.status, 0) << planned.err;
    EXPECT_EQ(planned.out, plan + "Nothing written: --apply imports these.\n");
    // A run without --apply must not even create an empty history.
    EXPECT_FALSE(std::filesystem::exists("HISTORY.CSV"));

    // The options are written with an equals sign here and as separate words above; both forms
    // must lead to the same plan.
    const testing::Outcome applied = run({"import", "--car=1", "--date-order=mdy", "--apply", "services.csv"});
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(applied.out, plan + "Written: 5 records to HISTORY.CSV, 4 items of FORDTAUR.90.\n");
    // The records follow the order of the export's rows, not the item numbers. Costs lose the
    // dollar sign and the thousands comma and get four decimals, so "$1,249.00" becomes 1249.0000.
    // The place is the word "imported": neither the shop column nor the notes are carried over.
    const std::vector<std::string> written = {
        "Car file,Make,Model,Year,Event,Item,Part name,Mileage,Date,Place,Cost",
        "FORDTAUR.90,FORD,TAURUS,1990,service,6,Engine Oil/Filter,38412,01-06-2025,imported,48.9900",
        "FORDTAUR.90,FORD,TAURUS,1990,service,13,Rotate Tires,41120,03-22-2025,imported,25.0000",
        "FORDTAUR.90,FORD,TAURUS,1990,service,6,Engine Oil/Filter,43980,06-15-2025,imported,52.4900",
        "FORDTAUR.90,FORD,TAURUS,1990,service,14,Brake fluid,45210,08-30-2025,imported,129.9500",
        "FORDTAUR.90,FORD,TAURUS,1990,service,9,Transaxle Filter,47305,11-02-2025,imported,1249.0000",
    };
    EXPECT_EQ(records(), written);
    // The last service moved on; the interval and the cost as they were.
    EXPECT_EQ(item(6), "43980,51480,06-15-2025,imported,0.0000");
    // The interval of 100000 miles is kept and counted from the new service: 47305 + 100000 =
    // 147305. The 1249.00 paid went into the history only, so the cost here stays 0.0000.
    EXPECT_EQ(item(9), "47305,147305,11-02-2025,imported,0.0000");
    // No row matched item 1, so it keeps its mileage, with date and place still empty.
    EXPECT_EQ(item(1), "30000,60000,,,0.0000");

    // Kept so that the repeated --apply can be compared with it byte for byte, not just by the
    // items it reports.
    const std::string carFile = readFile("FORDTAUR.90");
    const testing::Outcome again = run({"import", "--car", "1", "--date-order", "mdy", "--apply", "services.csv"});
    EXPECT_EQ(again.status, 0);
    // The same five rows are now recognised as present in the history, so they move from the added
    // count to the skipped one.
    EXPECT_NE(again.out.find("Services to add: 0\nOdometer readings to add: 0\nAlready in the history, skipped: 5\n"),
              std::string::npos) << again.out;
    // The car file already holds these last services, so there is nothing to set; the next test
    // has the case where it does not.
    EXPECT_NE(again.out.find("Last services of FORDTAUR.90 to set: none\n"), std::string::npos);
    EXPECT_EQ(records(), written);
    EXPECT_EQ(readFile("FORDTAUR.90"), carFile);
}

// A kill after the history's append and before the car file's save: the
// second run finds the records there and saves the car file.
TEST_F(ImportCommand, ASecondRunCompletesAnImportCutBeforeTheCarFile) {
    writeFile("services.csv", lubeLogger);
    const std::string before = readFile("FORDTAUR.90");
    // An ASSERT, because the rest of the test compares against what this first import wrote and
    // would mean nothing if it failed.
    ASSERT_EQ(run({"import", "--car", "1", "--date-order", "mdy", "--apply", "services.csv"}).status, 0);
    const std::string after = readFile("FORDTAUR.90");
    const std::vector<std::string> history = records();
    writeFile("FORDTAUR.90", before);  // as the kill left it

    const testing::Outcome second = run({"import", "--car", "1", "--date-order", "mdy", "--apply", "services.csv"});
    EXPECT_EQ(second.status, 0);
    EXPECT_NE(second.out.find("Already in the history, skipped: 5\n"), std::string::npos);
    // The items to set must be worked out from all the imported rows, including those skipped as
    // already in the history. If only newly added records counted, this run would find 0 records
    // and leave the car file behind for good.
    EXPECT_NE(second.out.find("Written: 0 records to HISTORY.CSV, 4 items of FORDTAUR.90.\n"), std::string::npos);
    EXPECT_EQ(records(), history);
    EXPECT_EQ(readFile("FORDTAUR.90"), after);
}

// A server in Germany: dates day first, costs with a decimal comma and the euro after them.
TEST_F(ImportCommand, ALocaleFormattedExportWithItsDateOrderAndAMap) {
    // A dot groups thousands here, in costs and in mileages: 42.150 is 42150 miles and "1.234,50"
    // with its euro sign is 1234.50.
    writeFile("de.csv",
              "Date,Description,Cost,Notes,Odometer,Tags\n"
              "14.03.2026,\xC3\x96lwechsel,\"1.234,50 \xE2\x82\xAC\",,42.150,\n"
              "02.01.2026,Reifen gewechselt,\"89,90 \xE2\x82\xAC\",Werkstatt M\xC3\xBCller,41000,\n");
    // The first rule names its item by number, the second by part name. Its pattern starts with a
    // small o-umlaut while the export has the capital, so matching has to ignore case beyond ASCII
    // too.
    writeFile("rules.csv", "Pattern,Item\n\xC3\xB6lwechsel,6\nreifen,Rotate Tires\n");
    const testing::Outcome unmapped = run({"import", "--car", "1", "--date-order", "dmy", "de.csv"});
    // Without the map neither German description matches an item, which shows that the result
    // below comes from the rules.
    EXPECT_NE(unmapped.out.find("No item matches, skipped: 2\n"), std::string::npos) << unmapped.out;
    const testing::Outcome applied = run({"import", "--car", "1", "--date-order", "dmy", "--map", "rules.csv", "--apply", "de.csv"});
    EXPECT_EQ(applied.status, 0) << applied.err;
    // The March row stays ahead of the January one, as in the export: records are not sorted by
    // date. Dates are stored month first, so 02.01.2026 read day first is written as 01-02-2026.
    EXPECT_EQ(records(), (std::vector<std::string>{
                             "Car file,Make,Model,Year,Event,Item,Part name,Mileage,Date,Place,Cost",
                             "FORDTAUR.90,FORD,TAURUS,1990,service,6,Engine Oil/Filter,42150,03-14-2026,imported,1234.5000",
                             "FORDTAUR.90,FORD,TAURUS,1990,service,13,Rotate Tires,41000,01-02-2026,imported,89.9000",
                         }));
}

// The fuel trackers' exports are odometer readings, a km one brought to miles.
TEST_F(ImportCommand, EachFuelAndOdometerExportGivesReadings) {
    // The third fuel-up has an empty odometer, so the title counts 3 rows while only 2 readings
    // come out.
    writeFile("fuelly.csv",
              "car_name,model,mpg,odometer,miles,gallons,price,city_percentage,fuelup_date,date_added,tags,notes,"
              "missed_fuelup,partial_fuelup,latitude,longitude,brand\n"
              "Taurus,Taurus,24.1,41502,312.4,12.96,3.459,40,2025-04-02,2025-04-02 17:44:10,,,0,0,39.7392,-104.9903,Shell\n"
              "Taurus,Taurus,25.3,41821,319.0,12.61,3.399,30,2025-04-12,2025-04-12 08:02:51,,\"road trip, I-70\",0,0,39.7392,-104.9903,Costco\n"
              "Taurus,Taurus,,,,10.2,3.5,0,2025-04-20,2025-04-20 10:00:00,,,1,0,,,\n");
    // The unit is told from the header, which has l/100km, km and litres where the other file has
    // mpg, miles and gallons. With the factor, 64210 km * 0.621371 = 39898.2, stored as 39898.
    writeFile("fuelly-metric.csv",
              "car_name,model,l/100km,odometer,km,litres,price,city_percentage,fuelup_date,date_added,tags,notes,"
              "missed_fuelup,partial_fuelup,latitude,longitude,brand\n"
              "Focus,Focus,6.8,64210,512.3,34.8,1.789,50,2026-03-01,2026-03-01 18:02:11,,,0,0,52.52,13.40,Aral\n");
    // Fields are split at semicolons, so the bare comma in "Motorway,City" and the quoted
    // semicolon in "Stau; A9" must not start a new field. Dates are taken day first without
    // --date-order, though 05.01.2026 would fit both orders. The converted mileage is rounded to
    // the nearest, not cut: 52310 * 0.621371 = 32503.9 gives 32504.
    writeFile("sprit.csv",
              "Date;Odometer;Trip;Quantity;Total price;Currency;Type;Tires;Routes;Driving style;Fuel;Note;Consumption;"
              "BC-Consumption;BC-Quantity;BC-Speed;Gas station;Country\r\n"
              "05.01.2026;52.310;610,5;42,10;73,25;EUR;Full tank;Winter tires;Motorway,City;Normal;Super E10;;6,90;;;;Aral;DE\r\n"
              "19.01.2026;52902;592,0;40,87;70,12;EUR;Full tank;Winter tires;Motorway;Normal;Super E10;\"Stau; A9\";6,90;;;;Shell;DE\r\n");
    // The reading is taken from Odometer and not from InitialOdometer beside it: 42150 and not
    // 42010 for the first row.
    writeFile("odometer.csv",
              "Date,InitialOdometer,Odometer,Notes,Tags\n"
              "14.03.2026,42010,42150,,\n"
              "01.04.2026,42150,42980,\"Urlaub, Ostsee\",\n");
    struct Case {
        // The export's file name has to come first, since the loop uses arguments[0] to build the
        // expected title line and to label a failure.
        std::vector<std::string> arguments;
        const char* title;
        const char* readings;
        std::vector<std::string> written;  // mileage and date
    } cases[] = {
        {{"fuelly.csv"}, "Fuelly fuel-ups, 3 rows", "2 (41502 miles on 04-02-2025 to 41821 miles on 04-12-2025)",
         {"41502,04-02-2025", "41821,04-12-2025"}},
        {{"fuelly-metric.csv", "--distance-factor", "0.621371"}, "Fuelly fuel-ups (km), 1 row", "1 (39898 miles on 03-01-2026)",
         {"39898,03-01-2026"}},
        {{"sprit.csv", "--distance-factor", "0.621371"}, "Spritmonitor fuelings, 2 rows",
         "2 (32504 miles on 01-05-2026 to 32872 miles on 01-19-2026)", {"32504,01-05-2026", "32872,01-19-2026"}},
        {{"odometer.csv", "--date-order", "dmy", "--from", "lubelogger-odometer"}, "LubeLogger odometer records, 2 rows",
         "2 (42150 miles on 03-14-2026 to 42980 miles on 04-01-2026)", {"42150,03-14-2026", "42980,04-01-2026"}},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty history, otherwise the records of the case before would
        // stand in the comparison. On the first pass there is no file, and remove just returns
        // false.
        std::filesystem::remove("HISTORY.CSV");
        std::vector<std::string> arguments = {"import", "--car", "1", "--apply"};
        // The case's options end up behind the file name, as in "--apply sprit.csv
        // --distance-factor 0.621371", so this also shows that options are accepted after FILE.
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const testing::Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_NE(outcome.out.find(c.arguments[0] + ": " + c.title + ", into car 1"), std::string::npos) << outcome.out;
        EXPECT_NE(outcome.out.find(std::string("Odometer readings to add: ") + c.readings + "\n"), std::string::npos) << outcome.out;
        std::vector<std::string> expected = {"Car file,Make,Model,Year,Event,Item,Part name,Mileage,Date,Place,Cost"};
        // An odometer record leaves item, part name, place and cost empty: "41502,04-02-2025"
        // becomes "odometer,,,41502,04-02-2025,,".
        for (const std::string& reading : c.written) expected.push_back("FORDTAUR.90,FORD,TAURUS,1990,odometer,,," + reading + ",,");
        EXPECT_EQ(records(), expected) << c.arguments[0];
    }
    // Without the factor a km export is named as such.
    EXPECT_NE(run({"import", "--car", "1", "fuelly-metric.csv"}).out.find("--distance-factor 0.621371"), std::string::npos);
    EXPECT_NE(run({"import", "--car", "1", "fuelly.csv"}).out.find("  line 4: no odometer\n"), std::string::npos);
}

// The history and the schedule export of one data directory, into a fresh one
// from elsewhere (a FILE relative to where the command started).
TEST_F(ImportCommand, TheProgramsOwnFilesRoundTripIntoAFreshDataDirectory) {
    std::filesystem::create_directory("old");
    std::filesystem::current_path("old");
    writeFile("KELVORAN.CFG", testing::directoryBytes({{"FORD", "TAURUS", "1990"}, {"SAAB", "900_", "1979"}}));
    writeFile("FORDTAUR.90", testing::carFileBytes(900));
    writeFile("SAAB900_.79", testing::carFileBytes(1500));
    // Kept apart from the full history because these three Ford records are exactly what the
    // import into the Ford is expected to carry over.
    const std::string fordHistory =
        testing::historyHeaderLine + testing::fordReading + testing::fordOil +
        "2026-02-03T09:30:00,FORDTAUR.90,FORD,TAURUS,1990,service,13,Rotate Tires,9100,02-03-2026,"
        "Szerviz Erd\xC5\x91s \xE2\x80\x93 Gy\xC5\x91r,25.0000\r\n";
    // The five rows split into three of the Ford, one of the Saab and one of a car added or
    // deleted, and the counts checked below follow from that.
    writeFile("HISTORY.CSV", fordHistory + testing::saabReading + testing::goneCar);
    std::filesystem::current_path("..");
    std::filesystem::create_directory("new");
    writeFile("new/KELVORAN.CFG", testing::directoryBytes({{"FORD", "TAURUS", "1990"}}));
    writeFile("new/FORDTAUR.90", testing::carFileBytes(900));

    // Every car's history: the records of the car of the same file, the rest named.
    const testing::Outcome whole = run({"-d", "new", "import", "--car", "1", "--apply", "old/HISTORY.CSV"});
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_NE(whole.out.find("old/HISTORY.CSV: kelvoran history, 5 rows, into car 1"), std::string::npos) << whole.out;
    EXPECT_NE(whole.out.find("Of another car, skipped: 1\n"), std::string::npos) << whole.out;
    EXPECT_NE(whole.out.find("Not a service or a reading, skipped: 1 (a car added or deleted)\n"), std::string::npos);
    // The three are the two letters with a double acute and the dash in "Erdős – Győr". The
    // e-acute of the oil change's place is in code page 437 and does not count.
    EXPECT_NE(whole.out.find("Characters replaced in the car file's places (code page 437 lacks them): 3\n"), std::string::npos)
        << whole.out;
    std::vector<std::string> expected;
    for (const std::string& line : linesOf(fordHistory)) expected.push_back(line.substr(line.find(',') + 1));
    // The command has entered the data directory.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(directory.path() / "new"));
    EXPECT_EQ(records(), expected);  // the UTF-8 place as it was
    // The car file gets the nearest plain characters, while the history checked above keeps the
    // original ones. The next service is 9100 + 7500 = 16600.
    EXPECT_EQ(item(13), "9100,16600,02-03-2026,Szerviz Erdos - Gyor,0.0000");
    EXPECT_EQ(item(6), "8800,16300,01-03-2026,\"Caf\xC3\xA9, Main St\",0.0000");

    // The schedule export: the items with a last service, as services.
    const testing::Outcome exported = run({"export"});
    std::filesystem::current_path(directory.path());
    writeFile("schedule.csv", exported.out);
    std::filesystem::create_directory("third");
    writeFile("third/KELVORAN.CFG", testing::directoryBytes({{"FORD", "TAURUS", "1990"}}));
    writeFile("third/FORDTAUR.90", testing::carFileBytes(900));
    const testing::Outcome schedule = run({"-d", "third", "import", "--car", "1", "--apply", "schedule.csv"});
    EXPECT_EQ(schedule.status, 0) << schedule.err;
    EXPECT_NE(schedule.out.find("kelvoran export (schedule), 17 rows"), std::string::npos) << schedule.out;
    // Only items 6 and 13 got a dated service from the history, so 15 of the 17 rows have nothing
    // to import.
    EXPECT_NE(schedule.out.find("Not a service or a reading, skipped: 15 (an item never serviced)\n"), std::string::npos);
    // The process is now inside "third", so this exports the newly filled car and must equal the
    // export that was read in.
    EXPECT_EQ(run({"export"}).out, exported.out);
    std::filesystem::current_path(directory.path());
}

// Whatever is no export ends the command before it writes anything: the file
// named, status 2.
TEST_F(ImportCommand, WhatIsNoExportIsRefusedNamedWithStatus2AndNothingWritten) {
    writeFile("list.txt", "Shopping list\nmilk\n");
    // The length is given because the text contains zero bytes; built from the pointer alone, the
    // string would end at the first of them.
    writeFile("picture.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    // A well-formed CSV with sensible rows is still refused: the header decides, not the look of
    // the data.
    writeFile("fuel.csv", "Date,Fuel,Cost\n3/14/2026,12.1,40.00\n");
    writeFile("open.csv", "Date,Description,Cost,Notes,Odometer,Tags\n3/14/2026,\"Oil change,45,,100,\n");
    writeFile("services.csv", lubeLogger);
    // 100 MiB without a single line break, far past the 64 KiB allowed for a first line.
    writeFile("one-line.csv", std::string(100u << 20, 'a'));
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so the
    // file's type must be checked without such an open or the test would hang.
    ASSERT_EQ(::mkfifo("pipe.csv", 0644), 0);
    std::filesystem::create_directory("folder.csv");
    // Taken after all the input files are made, so any difference at the end was caused by a
    // command.
    const auto before = testing::tree();
    const std::string known = "(lubelogger, lubelogger-odometer, fuelly, spritmonitor, kelvoran); with --from FORMAT, name the one it is";
    // The strings built with `known` are temporaries, and their c_str() pointers stay valid only
    // until this whole call has ended; moving the table into a variable of its own would leave
    // them dangling. Status 2 covers bad usage and unusable files, while a car missing from the
    // directory gives 1.
    testing::expectStatuses({
        {{"import", "--car", "1", "--apply", "list.txt"}, 2,
         ("kelvoran: list.txt: its first line is the header of no export known here " + known + "\n").c_str()},
        {{"import", "--car", "1", "--apply", "fuel.csv"}, 2,
         ("kelvoran: fuel.csv: its first line is the header of no export known here " + known + "\n").c_str()},
        {{"import", "--car", "1", "--apply", "picture.png"}, 2,
         "kelvoran: picture.png: holds bytes that no text holds: a binary file, not a CSV export\n"},
        {{"import", "--car", "1", "--apply", "open.csv"}, 2,
         "kelvoran: open.csv: line 2: a quote opened there is never closed: not CSV\n"},
        {{"import", "--car", "1", "--apply", "one-line.csv"}, 2,
         "kelvoran: one-line.csv: its first line runs past 64 KiB: not the header of an export\n"},
        {{"import", "--car", "1", "--apply", "pipe.csv"}, 2,
         "kelvoran: pipe.csv: not a regular file (a FIFO, a device or a folder)\n"},
        {{"import", "--car", "1", "--apply", "folder.csv"}, 2,
         "kelvoran: folder.csv: not a regular file (a FIFO, a device or a folder)\n"},
        {{"import", "--car", "1", "--apply", "gone.csv"}, 2, "kelvoran: gone.csv: not found\n"},
        {{"import", "--car", "1", "--apply", "--from", "fuelly", "services.csv"}, 2,
         "kelvoran: services.csv: its first line is not the header of a fuelly export (car_name,model,mpg,odometer,miles,"
         "gallons,price,city_percentage,fuelup_date,date_added,tags,notes,missed_fuelup,partial_fuelup,latitude,longitude,brand)\n"},
        {{"import", "--car", "1", "--apply", "--date-order", "mdy", "--map", "list.txt", "services.csv"}, 2,
         "kelvoran: list.txt: line 1: a rule is two fields, a pattern and an item\n"},
        {{"import", "--apply", "services.csv"}, 2, "Usage"},
        {{"import", "--car", "1"}, 2, "Usage"},
        {{"import", "--car", "1", "--from", "csv", "services.csv"}, 2,
         "kelvoran: there is no format 'csv' for --from (auto, lubelogger, lubelogger-odometer, fuelly, spritmonitor, kelvoran)\n"},
        {{"import", "--car", "1", "--date-order", "iso", "services.csv"}, 2, "kelvoran: --date-order takes mdy, dmy or ymd, not 'iso'\n"},
        {{"import", "--car", "1", "--distance-factor", "0", "services.csv"}, 2,
         "kelvoran: --distance-factor takes a number above 0 such as 0.621371, not '0'\n"},
        {{"import", "--car", "2", "--date-order", "mdy", "services.csv"}, 1,
         "kelvoran: there is no car 2 in the directory (it lists 1)\n"},
    });
    EXPECT_EQ(testing::tree(), before);
}

// Beside a screen program the plan is shown, and --apply is refused.
TEST_F(ImportCommand, ApplyIsRefusedWhileTheScreenProgramHoldsTheDirectory) {
    writeFile("services.csv", lubeLogger);
    const auto before = testing::tree();
    // Held until the test ends. The lock belongs to this very process, which is why the refusal is
    // expected to name getpid().
    const DataLock screenProgram;
    EXPECT_EQ(run({"import", "--car", "1", "--date-order", "mdy", "services.csv"}).status, 0);
    const testing::Outcome refused = run({"import", "--car", "1", "--date-order", "mdy", "--apply", "services.csv"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "kelvoran: the data in " + std::filesystem::canonical(directory.path()).string() +
                               " is in use by another kelvoran (process " + std::to_string(::getpid()) + ")\n");
    // The refusal comes without a plan, so nothing on the output can be mistaken for an import
    // that was done.
    EXPECT_EQ(refused.out, "");
    // Compared while the lock is still held, so holding it must not show up as a change in the
    // directory either.
    EXPECT_EQ(testing::tree(), before);
}

}  // namespace
}  // namespace kelvoran
