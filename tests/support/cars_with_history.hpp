// Two cars and a history with an odometer reading of each, a service, a
// deleted car and a record cut short: the data the history commands read.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "files/history_file.hpp"
#include "support/command_run.hpp"
#include "support/data_directory.hpp"
#include "support/data_files.hpp"

namespace kelvoran::testing {

inline const std::string historyHeaderLine = std::string(historyHeader) + "\r\n";
inline const std::string fordReading =
    "2026-01-02T08:00:00,FORDTAUR.90,FORD,TAURUS,1990,odometer,,,9000,01-02-2026,,\r\n";
inline const std::string fordOil =
    "2026-01-03T09:30:00,FORDTAUR.90,FORD,TAURUS,1990,service,6,Engine Oil/Filter,8800,01-03-2026,"
    "\"Caf\xC3\xA9, Main St\",12.5000\r\n";
inline const std::string saabReading =
    "2026-01-04T10:00:00,SAAB900_.79,SAAB,900_,1979,odometer,,,1600,01-04-2026,,\r\n";
inline const std::string goneCar = "2026-01-05T11:00:00,VW__GOLF.85,VW,GOLF,85,deleted,,,,01-05-2026,,\r\n";

class CarsWithHistory : public ::testing::Test {
protected:
    CarsWithHistory() {
        writeFile("KELVORAN.CFG", directoryBytes({{"FORD", "TAURUS", "1990"}, {"SAAB", "900_", "1979"}}));
        writeFile("FORDTAUR.90", carFileBytes(900));
        writeFile("SAAB900_.79", carFileBytes(1500));
        // A record cut short by a kill, then ended by the next append: skipped.
        writeFile("HISTORY.CSV", historyHeaderLine + fordReading + "2026-01-02T08:30:00,FORDTAUR.90,FO\r\n" + fordOil +
                                     saabReading + goneCar);
    }
    static Outcome run(const std::vector<std::string>& arguments) { return runCommand(arguments); }
    DataDirectory directory;
};

}  // namespace kelvoran::testing
