// INTERVALS.CSV: its exact bytes, read back; a damaged file named and never
// written over; a save that fails leaving the old file; a link kept a link.
#include "files/intervals_file.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/data_directory.hpp"
#include "support/fake_host_files.hpp"

namespace kelvoran {
namespace {

using testing::readFile;
using testing::writeFile;

// Drives the reading, writing and per-car removal of the intervals table against real files, with
// host calls that can be made to fail. Expected contents are built from this header line plus CRLF
// rows and compared byte for byte, so a change of quoting, order or line end shows up. Removal
// reads the file, drops one car's rows and saves the rest, which is why damage and failed saves
// are tested through it.
const std::string header = std::string(intervalsHeader) + "\r\n";

class IntervalsFile : public ::testing::Test {
protected:
    testing::DataDirectory directory;
    testing::FakeHostFiles files;
};

TEST_F(IntervalsFile, IsWrittenWholeInOrderAndReadsBack) {
    // Rows are set out of order, so the sorted result below cannot come from insertion order.
    TimeIntervals intervals;
    intervals.set("SAAB900_.79", 14, "Brake fluid", 24);
    intervals.set("FORDTAUR.90", 14, "Brake fluid", 6);
    intervals.set("FORDTAUR.90", 10, "Coolant, \"long life\"", 36);
    intervals.set("FORDTAUR.90", 3, "Caf\xC3\xA9 filter", 12);
    // Zero months takes the row out instead of storing it, so item 3 is missing from both the
    // bytes and the table read back.
    intervals.set("FORDTAUR.90", 3, "Caf\xC3\xA9 filter", 0);  // cleared again
    writeIntervals(files, intervals);
    // Rows sort by car file, then by item as a number. Just the name holding a comma and quotes is
    // quoted, with its inner quotes doubled; the two-byte accented letter never gets this far, as
    // its row was cleared.
    EXPECT_EQ(readFile("INTERVALS.CSV"), header +
                                            "FORDTAUR.90,10,\"Coolant, \"\"long life\"\"\",36\r\n"
                                            "FORDTAUR.90,14,Brake fluid,6\r\n"
                                            "SAAB900_.79,14,Brake fluid,24\r\n");
    const std::optional<TimeIntervals> back = readIntervals(files);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rows(), intervals.rows());
    ASSERT_NE(back->find("FORDTAUR.90", 10), nullptr);
    EXPECT_EQ(back->find("FORDTAUR.90", 10)->partName, "Coolant, \"long life\"");
    EXPECT_EQ(back->find("FORDTAUR.90", 3), nullptr);
    EXPECT_EQ(back->rowsOf("SAAB900_.79").size(), 1u);
}

// A spreadsheet's or an editor's file: a byte-order mark, LF, no last line end, blank lines.
TEST_F(IntervalsFile, TakesWhatASpreadsheetOrAnEditorSaves) {
    // The lower-case name must be found too, and the quoted "6" must read as the number 6.
    writeFile("intervals.csv", "\xEF\xBB\xBF" + std::string(intervalsHeader) + "\n\nFORDTAUR.90,6,Oil,\"6\"\nFORDTAUR.90,7,Air,12");
    const std::optional<TimeIntervals> read = readIntervals(files);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rows(), (std::vector<IntervalRow>{{"FORDTAUR.90", 6, "Oil", 6}, {"FORDTAUR.90", 7, "Air", 12}}));
    // Its own spelling is kept when it is written again.
    writeIntervals(files, *read);
    EXPECT_EQ(testing::files(), std::vector<std::string>{"intervals.csv"});
    writeFile("intervals.csv", "");
    // An empty file needs no header and gives a table without rows, whereas a missing file gives
    // no table at all.
    EXPECT_TRUE(readIntervals(files)->rows().empty());
}

TEST_F(IntervalsFile, NoFileIsNoIntervalAndRemovingMakesNone) {
    EXPECT_FALSE(readIntervals(files));
    // With no file there is nothing to remove, and the call must not leave a file holding just the
    // header.
    removeCarIntervals(files, "FORDTAUR.90");
    EXPECT_TRUE(testing::files().empty());
}

TEST_F(IntervalsFile, ADamagedFileIsNamedAndNeverWrittenOver) {
    const struct {
        std::string bytes;
        // Line numbers in a reason count from 1 and include the header and blank lines: header 1,
        // blank 2, bad row 3. Zero months, which clears a row in memory, is damage when it stands
        // in the file.
        const char* reason;
    } cases[] = {
        {"Car,Item\r\n", "damaged: its first line is not the header"},
        {"\r\n" + header, "damaged: its first line is not the header"},
        {header + "FORDTAUR.90,18,Oil,6\r\n", "damaged: line 2 is not a car file, an item (1 to 17), a part name and months (1 to 120)"},
        {header + "FORDTAUR.90,6,Oil,121\r\n", "damaged: line 2 is not a car file, an item (1 to 17), a part name and months (1 to 120)"},
        {header + "FORDTAUR.90,6,Oil,0\r\n", "damaged: line 2 is not a car file, an item (1 to 17), a part name and months (1 to 120)"},
        {header + "FORDTAUR.90,6,Oil,six\r\n", "damaged: line 2 is not a car file, an item (1 to 17), a part name and months (1 to 120)"},
        {header + "\r\nFORDTAUR.90,6,\"Oil,6\r\n", "damaged: line 3 is not a car file, an item (1 to 17), a part name and months (1 to 120)"},
        {header + "FORDTAUR.90,6,Oil\r\n", "damaged: line 2 is not a car file, an item (1 to 17), a part name and months (1 to 120)"},
        {header + ",6,Oil,6\r\n", "damaged: line 2 is not a car file, an item (1 to 17), a part name and months (1 to 120)"},
        {header + "FORDTAUR.90,6,Oil,6\r\nFORDTAUR.90,6,Oil filter,12\r\n", "damaged: line 3 gives item 6 of FORDTAUR.90 again"},
    };
    for (const auto& c : cases) {
        writeFile("INTERVALS.CSV", c.bytes);
        try {
            readIntervals(files);
            // Reached when nothing was thrown; it records the failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << c.bytes;
        } catch (const IntervalsError& error) {
            EXPECT_EQ(error.file(), "INTERVALS.CSV");
            EXPECT_EQ(error.reason(), c.reason) << c.bytes;
        }
        // The removal has to read the file before saving, so damage stops it there. Saving a
        // partly understood table would lose the rows that could not be read.
        EXPECT_THROW(removeCarIntervals(files, "FORDTAUR.90"), IntervalsError);
        EXPECT_EQ(readFile("INTERVALS.CSV"), c.bytes);
    }
    // The file has to go first, as a directory cannot be created over it. A directory under this
    // name is an error, not a missing file, so the read throws instead of returning no table.
    std::filesystem::remove("INTERVALS.CSV");
    std::filesystem::create_directory("INTERVALS.CSV");
    EXPECT_THROW(readIntervals(files), IntervalsError);
}

TEST_F(IntervalsFile, ASaveThatFailsLeavesTheOldFileAndNoTemporary) {
    const std::string old = header + "FORDTAUR.90,6,Oil,6\r\n";
    // Each pass breaks one step of the save, from creating the temporary file to renaming it over
    // the old one.
    for (const testing::HostCall call : {testing::HostCall::createTemporary, testing::HostCall::write,
                                         testing::HostCall::sync, testing::HostCall::rename}) {
        writeFile("INTERVALS.CSV", old);
        files.failOnce(call, ENOSPC);
        try {
            removeCarIntervals(files, "FORDTAUR.90");
            ADD_FAILURE() << static_cast<int>(call);
        } catch (const IntervalsError& error) {
            // The message joins the file name and the reason, and is the same whichever step ran
            // out of space.
            EXPECT_EQ(std::string(error.what()), "INTERVALS.CSV: Disk full") << static_cast<int>(call);
        }
        EXPECT_EQ(readFile("INTERVALS.CSV"), old);
        // The sole name in the listing shows that the temporary file was cleaned up.
        EXPECT_EQ(testing::files(), std::vector<std::string>{"INTERVALS.CSV"});
    }
    // Each failure was armed for one call, so this save goes through. Removing the last row leaves
    // a file with just the header rather than deleting it.
    removeCarIntervals(files, "FORDTAUR.90");
    EXPECT_EQ(readFile("INTERVALS.CSV"), header);
}

TEST_F(IntervalsFile, ALinkStaysALinkAndItsFileIsReplaced) {
    std::filesystem::create_directory("store");
    writeFile("store/INTERVALS.CSV", header + "FORDTAUR.90,6,Oil,6\r\nSAAB900_.79,6,Oil,6\r\n");
    std::filesystem::create_symlink("store/INTERVALS.CSV", "INTERVALS.CSV");
    removeCarIntervals(files, "SAAB900_.79");
    // A rename onto the link's own name would turn it into a regular file and leave the old rows
    // in the store folder.
    EXPECT_TRUE(std::filesystem::is_symlink("INTERVALS.CSV"));
    EXPECT_EQ(readFile("store/INTERVALS.CSV"), header + "FORDTAUR.90,6,Oil,6\r\n");
}

}  // namespace
}  // namespace kelvoran
