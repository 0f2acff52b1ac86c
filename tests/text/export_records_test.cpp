// The CSV of other programs, fed in blocks of any size: marks, line ends,
// quoted fields with separators and line breaks, and what no export is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/export_records.hpp"

namespace kelvoran {
namespace {

// What a run of the reader delivered, flattened to text so that a whole file compares in one
// expectation.
struct Read {
    std::vector<std::string> rows;  // "line: field|field", "!" after the line for a misplaced quote
    std::string firstLine;
};

// Fed in blocks of `block` bytes, so that every cut between blocks is met.
Read readRecords(const std::string& bytes, std::size_t block) {
    Read read;
    // The first callback sees the header line and answers with the separator for the file; the
    // second gets each record. Both write into `read` by reference, so it must outlive `records`.
    ExportRecords records(
        [&](std::string_view first) {
            read.firstLine = first;
            return first.find(';') != std::string_view::npos ? ';' : ',';
        },
        [&](ExportRecords::Record& record) {
            std::string row = std::to_string(record.line) + (record.misplacedQuote ? "!" : "") + ":";
            // The blank goes before the first field, not after the colon, so a blank line shows as
            // "5: ": one empty field, where no field at all would give "5:".
            for (std::size_t i = 0; i < record.fields.size(); ++i) row += (i == 0 ? " " : "|") + record.fields[i];
            read.rows.push_back(row);
        });
    // substr stops at the end of the bytes, so the last block may be shorter.
    for (std::size_t at = 0; at < bytes.size(); at += block) records.feed(std::string_view(bytes).substr(at, block));
    // A last line without a line end can only be delivered here, since until now more of it could
    // follow.
    records.finish();
    return read;
}

TEST(ExportRecords, EveryFormOfCsvReadsAlikeInBlocksOfAnySize) {
    const std::string file =
        "\xEF\xBB\xBF" "Date,Description,Notes\r\n"
        "3/14/2026,\"Oil, filter\",\"line one\r\nline \"\"two\"\"\"\r\n"
        "3/15/2026,Rotation,,,\n"
        "\r\n"
        "3/16/2026,\"Brakes\"x,\n"
        "3/17/2026,last,no line end";
    const std::vector<std::string> expected = {
        "1: Date|Description|Notes",
        "2: 3/14/2026|Oil, filter|line one\r\nline \"two\"",
        "4: 3/15/2026|Rotation|||",
        "5: ",
        "6!: 3/16/2026|Brakesx|",
        "7: 3/17/2026|last|no line end",
    };
    // Blocks of one byte cut the byte order mark, each CR LF and each doubled quote in two; 4096
    // takes the file whole.
    for (const std::size_t block : {1u, 2u, 3u, 7u, 4096u}) {
        const Read read = readRecords(file, block);
        EXPECT_EQ(read.firstLine, "Date,Description,Notes") << block;
        EXPECT_EQ(read.rows, expected) << block;
    }
    EXPECT_EQ(readRecords("Date;Odometer\n05.01.2026;\"52.310\"\n", 5).rows,
              (std::vector<std::string>{"1: Date|Odometer", "2: 05.01.2026|52.310"}));
}

TEST(ExportRecords, WhatIsNoExportIsRefusedWithItsReason) {
    // Gives the reason of a refusal, or "read" where none was thrown.
    const auto trouble = [](const std::string& bytes) {
        try {
            readRecords(bytes, 65536);
        } catch (const ExportTrouble& refused) {
            return refused.message;
        }
        return std::string("read");
    };
    // The length is given because a NUL would end the literal: 14 bytes reach through \x01 and
    // leave out the last line feed.
    EXPECT_EQ(trouble(std::string("Date,Cost\n1,\0\x01\n", 14)), "holds bytes that no text holds: a binary file, not a CSV export");
    EXPECT_EQ(trouble("Date,Notes\n1,\"open\n2,x\n"), "line 2: a quote opened there is never closed: not CSV");
    EXPECT_EQ(trouble(std::string(longestHeader + 10, 'x')), "its first line runs past 64 KiB: not the header of an export");
    EXPECT_EQ(trouble("Date,Notes\n1,\"" + std::string(longestRecord, 'x') + "\"\n"),
              "line 2: its record runs past 1 MiB (a quote left open?): not an export");
    // The counterpart of the case above: a long quoted field within the limit is read.
    EXPECT_EQ(trouble("Date,Notes\n1,\"" + std::string(1000, 'x') + "\"\n"), "read");
}

}  // namespace
}  // namespace kelvoran
