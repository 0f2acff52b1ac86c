// The history file: created with its header, records appended whole and
// never rewritten, a record cut short skipped and appended past, and a file
// that is not a history left as it is.
#include "files/history_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "support/data_directory.hpp"
#include "support/fake_host_files.hpp"

namespace kelvoran {
namespace {

using testing::readFile;
using testing::writeFile;

const std::string header = std::string(historyHeader) + "\r\n";

HistoryRecord oilChange(const std::string& mileage, const std::string& place = "Joe's") {
    return {"2026-12-25T08:15:03", "FORDTAUR.90", "FORD", "TAURUS", "1990", "service",
            "6", "Engine Oil/Filter", mileage, "12-25-2026", place, "12.5000"};
}

std::vector<HistoryRecord> everyRecord(HostFiles& files, std::vector<std::string>* lines = nullptr) {
    std::vector<HistoryRecord> records;
    readHistory(files, [&](const HistoryRecord& record, std::string_view line) {
        records.push_back(record);
        if (lines) lines->emplace_back(line);
    });
    return records;
}

class HistoryFile : public ::testing::Test {
protected:
    testing::DataDirectory directory;
    testing::FakeHostFiles files;
};

TEST_F(HistoryFile, IsCreatedWithItsHeaderAndQuotesWhatNeedsIt) {
    EXPECT_FALSE(readHistory(files, [](const HistoryRecord&, std::string_view) { FAIL(); }));
    // "Caf\xC3\xA9" is the UTF-8 of the place typed in code page 437 as Caf\x82.
    appendHistory(files, {oilChange("35000", "Caf\xC3\xA9, \"Main\" St")});
    appendHistory(files, {oilChange("42000")});
    EXPECT_EQ(readFile("HISTORY.CSV"),
              header +
                  "2026-12-25T08:15:03,FORDTAUR.90,FORD,TAURUS,1990,service,6,Engine Oil/Filter,35000,12-25-2026,"
                  "\"Caf\xC3\xA9, \"\"Main\"\" St\",12.5000\r\n"
                  "2026-12-25T08:15:03,FORDTAUR.90,FORD,TAURUS,1990,service,6,Engine Oil/Filter,42000,12-25-2026,"
                  "Joe's,12.5000\r\n");
    EXPECT_EQ(everyRecord(files), (std::vector<HistoryRecord>{oilChange("35000", "Caf\xC3\xA9, \"Main\" St"), oilChange("42000")}));
}

TEST_F(HistoryFile, ACutLastRecordIsSkippedAndTheNextAppendEndsItsLine) {
    appendHistory(files, {oilChange("35000")});
    const std::string whole = readFile("HISTORY.CSV");
    const std::string second = historyLine(oilChange("42000", "Joe's, Main St"));
    // Cut inside a quoted field, and cut in the last field: neither is a record.
    for (const std::size_t cut : {second.find("Main"), second.size() - 4}) {
        writeFile("HISTORY.CSV", whole + second.substr(0, cut));
        EXPECT_EQ(everyRecord(files), std::vector<HistoryRecord>{oilChange("35000")}) << cut;
        appendHistory(files, {oilChange("50000")});
        EXPECT_EQ(readFile("HISTORY.CSV"), whole + second.substr(0, cut) + "\r\n" + historyLine(oilChange("50000")));
        EXPECT_EQ(everyRecord(files), (std::vector<HistoryRecord>{oilChange("35000"), oilChange("50000")})) << cut;
    }
}

TEST_F(HistoryFile, RecordsWithTheWrongFieldCountAreSkipped) {
    writeFile("history.csv", header + "a,b,c\r\n" + historyLine(oilChange("1")) + "\r\n" +
                                 historyLine(oilChange("2")).insert(0, "extra,") + historyLine(oilChange("3")));
    std::vector<std::string> lines;
    // Found under its name in any letter case; LF alone ends a line too.
    EXPECT_EQ(everyRecord(files, &lines), (std::vector<HistoryRecord>{oilChange("1"), oilChange("3")}));
    EXPECT_EQ(lines.at(0) + "\r\n", historyLine(oilChange("1")));
    appendHistory(files, {oilChange("4")});
    EXPECT_EQ(testing::files(), std::vector<std::string>{"history.csv"});
}

TEST_F(HistoryFile, AFileThatIsNotAHistoryIsLeftAsItIs) {
    const std::string other = "Date,Fuel\r\n12-25-2026,40\r\n";
    writeFile("HISTORY.CSV", other);
    EXPECT_THROW(everyRecord(files), HistoryError);
    EXPECT_THROW(appendHistory(files, {oilChange("1")}), HistoryError);
    EXPECT_EQ(readFile("HISTORY.CSV"), other);
    // A header cut short while the file was made is a header: the records after it count.
    writeFile("HISTORY.CSV", header.substr(0, 20));
    appendHistory(files, {oilChange("1")});
    EXPECT_EQ(everyRecord(files), std::vector<HistoryRecord>{oilChange("1")});
}

TEST_F(HistoryFile, WhatCannotBeWrittenOrReadIsAHistoryError) {
    std::filesystem::create_directory("HISTORY.CSV");
    EXPECT_THROW(appendHistory(files, {oilChange("1")}), HistoryError);
    std::filesystem::remove("HISTORY.CSV");
    ASSERT_EQ(::mkfifo("HISTORY.CSV", 0600), 0);
    EXPECT_THROW(appendHistory(files, {oilChange("1")}), HistoryError);  // without waiting for a reader
    EXPECT_THROW(everyRecord(files), HistoryError);
    std::filesystem::remove("HISTORY.CSV");
    files.failOn(testing::HostCall::appendRecords, ENOSPC);
    try {
        appendHistory(files, {oilChange("1")});
        FAIL();
    } catch (const HistoryError& error) {
        EXPECT_STREQ(error.what(), "HISTORY.CSV: Disk full");
    }
    EXPECT_EQ(testing::files(), std::vector<std::string>{});
}

TEST(HistoryTime, RecordedIsIsoLocalTime) {
    EXPECT_EQ(isoDateTime({2026, 12, 25}, 8 * 3600 + 15 * 60 + 3.99), "2026-12-25T08:15:03");
    EXPECT_EQ(isoDateTime({1990, 3, 5}, 0), "1990-03-05T00:00:00");
}

}  // namespace
}  // namespace kelvoran
