// A history of some thousands of records, far more than one read block holds:
// every record reads back whole and in file order, the ones whose line spans
// two blocks (its line end split between them too) as well as the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/history_file.hpp"
#include "files/host_files.hpp"
#include "support/data_directory.hpp"

namespace kelvoran {
namespace {

constexpr std::size_t readBlock = 64 * 1024;

// Records of two cars, their lines of many lengths, so that block ends fall
// anywhere within a line.
std::vector<HistoryRecord> manyRecords(int count) {
    std::vector<HistoryRecord> records;
    for (int i = 0; i < count; ++i) {
        const bool ford = i % 3 != 0;
        records.push_back({"2026-01-02T08:00:00", ford ? "FORDTAUR.90" : "SAAB900_.79", ford ? "FORD" : "SAAB",
                           ford ? "TAURUS" : "900_", ford ? "1990" : "1979", "service", std::to_string(i % 17 + 1),
                           "Engine Oil/Filter", std::to_string(1000 + i), "01-02-2026",
                           "Shop " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 41), 'x'),
                           "12.5000"});
    }
    return records;
}

std::string fileOf(const std::vector<HistoryRecord>& records) {
    std::string bytes = std::string(historyHeader) + "\r\n";
    for (const HistoryRecord& record : records) bytes += historyLine(record);
    return bytes;
}

TEST(HistoryBlocks, ManyRecordsReadBackWholeAndInOrder) {
    testing::DataDirectory directory;
    std::vector<HistoryRecord> records = manyRecords(5000);
    // The first record made longer, so that the CR of a line ends the first
    // block and its LF starts the second.
    const std::string unpadded = fileOf(records);
    const std::size_t cr = unpadded.rfind('\r', readBlock - 1);
    records[0].place += std::string(readBlock - 1 - cr, 'p');
    const std::string bytes = fileOf(records);
    ASSERT_EQ(bytes.substr(readBlock - 1, 2), "\r\n");
    ASSERT_GT(bytes.size(), 8 * readBlock);
    testing::writeFile(historyFileName, bytes);

    HostFiles& files = systemHostFiles();
    std::vector<HistoryRecord> read;
    std::vector<std::string> lines;
    EXPECT_TRUE(readHistory(files, [&](const HistoryRecord& record, std::string_view line) {
        read.push_back(record);
        lines.emplace_back(line);
    }));
    ASSERT_EQ(read.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        ASSERT_EQ(read[i], records[i]) << "record " << i;
        ASSERT_EQ(lines[i] + "\r\n", historyLine(records[i])) << "record " << i;
    }

    // The shortcut of the readers that want one car's records passes over the others only.
    std::vector<HistoryRecord> saab, saabRead;
    for (const HistoryRecord& record : records)
        if (record.carFile == "SAAB900_.79") saab.push_back(record);
    readHistory(files, [&](const HistoryRecord& record, std::string_view) { saabRead.push_back(record); },
                {",service,", "SAAB900_.79"});
    EXPECT_EQ(saabRead, saab);
}

}  // namespace
}  // namespace kelvoran
