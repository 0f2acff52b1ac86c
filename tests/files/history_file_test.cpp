// The history file: created with its header, records appended whole and
// never rewritten, a record cut short skipped and appended past, an append
// cut short taken back, the longest record read back, and a file that is not
// a history left as it is.
#include "files/history_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "files/disk_file.hpp"
#include "support/data_directory.hpp"
#include "support/fake_host_files.hpp"
#include "text/cp437.hpp"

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
    // Cut inside a quoted field, in the last field, and just before it (a
    // service has its cost): none is a record.
    for (const std::size_t cut : {second.find("Main"), second.size() - 4, second.size() - 9}) {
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
    // Readers and the appender alike: the same error, and nothing written.
    const auto expectRefused = [&](const std::string& what) {
        for (const bool appending : {false, true}) {
            try {
                appending ? appendHistory(files, {oilChange("1")}) : void(everyRecord(files));
                ADD_FAILURE() << what << (appending ? ": appended to" : ": read as a history");
            } catch (const HistoryError& error) {
                EXPECT_STREQ(error.what(), "HISTORY.CSV: damaged: its first line is not the header") << what;
            }
        }
    };
    const struct {
        const char* what;
        std::string bytes;
    } others[] = {
        {"another program's file", "Date,Fuel\r\n12-25-2026,40\r\n"},
        {"an empty first line", "\r\n" + header + historyLine(oilChange("1"))},
        {"a long first line", std::string(16 * 1024 + 1, 'x') + "\r\n"},
        {"a long first line without its end", std::string(16 * 1024 + 1, 'x')},
    };
    for (const auto& other : others) {
        writeFile("HISTORY.CSV", other.bytes);
        expectRefused(other.what);
        EXPECT_EQ(readFile("HISTORY.CSV"), other.bytes) << other.what;
    }
    // 100 MB of NUL bytes, as a hole: decided on its first bytes, and left a hole.
    writeFile("HISTORY.CSV", "");
    std::filesystem::resize_file("HISTORY.CSV", 100 << 20);
    expectRefused("NUL bytes");
    struct stat status {};
    ASSERT_EQ(::stat("HISTORY.CSV", &status), 0);
    EXPECT_EQ(status.st_size, 100 << 20);
    EXPECT_EQ(status.st_blocks, 0);
    // A header cut short while the file was made is a header: the records after it count.
    for (const std::size_t cut : {std::size_t{1}, std::size_t{20}, historyHeader.size() + 1}) {
        writeFile("HISTORY.CSV", header.substr(0, cut));
        appendHistory(files, {oilChange("1")});
        EXPECT_EQ(everyRecord(files), std::vector<HistoryRecord>{oilChange("1")}) << cut;
    }
    // An empty file is a history with no records yet.
    writeFile("HISTORY.CSV", "");
    EXPECT_TRUE(everyRecord(files).empty());
    appendHistory(files, {oilChange("1")});
    EXPECT_EQ(readFile("HISTORY.CSV"), header + historyLine(oilChange("1")));
}

// The file size limit of `ulimit -f`: a write past it is cut short there,
// and fails (EFBIG) as the program ignores SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit cut = previous_;
        cut.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &cut), 0);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*handler_)(int);
};

TEST_F(HistoryFile, AnAppendCutShortIsTakenBackAndEveryRecordIsInOnceWhenItIsSentAgain) {
    appendHistory(files, {oilChange("35000")});
    const std::string before = readFile("HISTORY.CSV");
    const std::vector<HistoryRecord> waiting = {oilChange("42000"), oilChange("50000")};
    const std::string second = historyLine(waiting[1]);
    // Within the second record, and just after its last comma: the first is in whole.
    for (const std::size_t cut : {second.find("Engine"), second.size() - 9}) {
        writeFile("HISTORY.CSV", before);
        {
            const FileSizeLimit limit(before.size() + historyLine(waiting[0]).size() + cut);
            EXPECT_THROW(appendHistory(files, waiting), HistoryError) << cut;
        }
        EXPECT_EQ(readFile("HISTORY.CSV"), before) << cut;
        appendHistory(files, waiting);  // as the program sends what waits
        EXPECT_EQ(everyRecord(files), (std::vector<HistoryRecord>{oilChange("35000"), oilChange("42000"), oilChange("50000")}))
            << cut;
    }
}

TEST_F(HistoryFile, TheLongestRecordIsReadBack) {
    // Every text the data files give at their longest item, in glyphs of
    // three bytes and with a quote to double; every number at its longest.
    const std::string text = cp437ToUtf8(std::string(longestItemBytes - 1, '\xCD') + "\"");
    const HistoryRecord longest{"9999-12-31T23:59:59", cp437ToUtf8("\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD.\xCD\xCD"),
                                text, text, text, "service", "17", text, "-2147483648", text, text,
                                "-922337203685477.5808"};
    appendHistory(files, {longest, oilChange("1")});
    EXPECT_EQ(everyRecord(files), (std::vector<HistoryRecord>{longest, oilChange("1")}));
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
