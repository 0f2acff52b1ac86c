/*
 * Runs Channels against real files in a temporary directory, through host calls that a test can
 * make fail, and compares the bytes left on disk, the error numbers raised and the directory's
 * entries. A file opened for writing keeps its old content until close succeeds; a failure, a
 * discard or the end of the Channels object leaves the old bytes and no temporary file. Reads take
 * items one at a time from an open channel, so the order of reads in a test is part of what it
 * checks. The names NUL, LPT1 and SCRN: lead to devices instead, and the printer tests send output
 * either to a path or to a spooler command.
 */
#include "files/channels.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "errors/errors.hpp"
#include "support/data_directory.hpp"
#include "support/fake_host_files.hpp"
#include "support/run_error.hpp"
#include "console/screen.hpp"

namespace kelvoran {
namespace {

namespace fs = std::filesystem;
using testing::FakeHostFiles;
using testing::HostCall;
using namespace std::string_literals;

using testing::runErrorOf;

// Every test runs in a fresh, empty current directory.
class ChannelsTest : public ::testing::Test {
protected:
    static void putFile(const std::string& name, const std::string& bytes) { testing::writeFile(name, bytes); }
    static std::string fileBytes(const std::string& name) { return testing::readFile(name); }
    // Lists hidden names too, so a leftover temporary file shows up whatever it is called. The set
    // makes the comparison independent of the order in which the host lists the directory.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory_.path())) names.insert(entry.path().filename().string());
        return names;
    }

    // Declared first, so it is destroyed last. Each test's Channels is a local that uses screen_
    // and files_, and it goes away before these members do.
    testing::DataDirectory directory_;
    Screen screen_;
    FakeHostFiles files_;
};

TEST_F(ChannelsTest, WritesTextAndNumberItemsByteForByteAndReadsThemBack) {
    Channels channels(screen_, files_);
    channels.open("PARTS.TXT", 1, ChannelMode::writing);
    channels.write(1, "Air Filter", true);
    channels.write(1, std::int64_t{30000}, true);
    // Money counts in ten-thousandths, so 125000 units are 12.5. A number that is not negative
    // gets a blank in place of its sign, and numbers end with a blank: " 12.5 " followed by "-7 "
    // gives " 12.5 -7 ".
    channels.write(1, Money::fromUnits(125000));
    channels.write(1, std::int64_t{-7});
    channels.endLine(1);
    channels.close(1);
    EXPECT_EQ(fileBytes("PARTS.TXT"), "Air Filter\r\n 30000 \r\n 12.5 -7 \r\n");

    channels.open("PARTS.TXT", 1, ChannelMode::reading);
    EXPECT_EQ(channels.readText(1), "Air Filter");
    EXPECT_EQ(channels.readInt32(1), 30000);
    // The blank after 12.5 ends this item but not the line, so the next read finds -7 on the same
    // line.
    EXPECT_EQ(channels.readMoney(1), Money::fromUnits(125000));
    EXPECT_EQ(channels.readInt16(1), -7);
    EXPECT_EQ(runErrorOf([&] { channels.readText(1); }), err::inputPastEnd);
    channels.close(1);
}

enum class Kind { text, int16, int32, money };
// Text, a number (money in ten-thousandths), or the error number raised.
using Expected = std::variant<std::string, std::int64_t, int>;
// One step of a case: which read method to call and what it must give. Steps run in order on one
// open channel, so each starts where the one before it stopped.
struct Read {
    Kind kind;
    Expected expected;
};
struct ReadCase {
    std::string bytes;
    std::vector<Read> reads;
};

std::string text(std::string s) { return s; }
// Picks the int alternative by index. Variants with different alternatives are unequal, so error
// 62 can't be mistaken for the number 62 read from a file.
Expected error(int number) { return Expected(std::in_place_index<2>, number); }

// Text ends at a comma or line end unless quoted, and loses its outer blanks. Numbers end at a
// blank as well: " 1  2 ,3" gives 1, 2 and 3. A blank line still counts as an item, 0 or empty
// text, but blanks with no line end after them raise 62, as an empty file does. A quoted item
// keeps commas and line ends, and may run to the end of the file without its closing quote.
TEST_F(ChannelsTest, ReadsItemsByTheLineRules) {
    // Zero bytes and lone line feeds are dropped, so "a\0b\nc" reads as "abc", while a lone
    // carriage return ends an item. Byte 0x1a ends the input even when more bytes follow. Halves
    // round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -7.5 gives -8. An int16 read of
    // 40000 raises 6. Some literals are split in two because an escape would otherwise take in the
    // digits or letters after it.
    const std::vector<ReadCase> cases = {
        {" leading\r\n", {{Kind::text, text("leading")}}},
        {"trailing   \r\nnext\r\n", {{Kind::text, text("trailing")}, {Kind::text, text("next")}}},
        {"Smith, John\r\n", {{Kind::text, text("Smith")}, {Kind::text, text("John")}}},
        {"\"Quoted, with\r\nline end\"   ,after\r\n",
         {{Kind::text, text("Quoted, with\r\nline end")}, {Kind::text, text("after")}}},
        {"first\r\n\"q, r\"\r\n", {{Kind::text, text("first")}, {Kind::text, text("q, r")}}},
        {"\"open to the end", {{Kind::text, text("open to the end")}}},
        {"\"\"\r\nx\r\n", {{Kind::text, text("")}, {Kind::text, text("x")}}},
        {"\r\n   \r\n", {{Kind::int32, std::int64_t{0}}, {Kind::int32, std::int64_t{0}}, {Kind::int32, error(62)}}},
        {"\r\nnext\r\n", {{Kind::text, text("")}, {Kind::text, text("next")}}},
        {"12", {{Kind::int32, std::int64_t{12}}, {Kind::text, error(62)}}},
        {"last line", {{Kind::text, text("last line")}}},
        {" 1  2 ,3\r\n",
         {{Kind::int16, std::int64_t{1}}, {Kind::int16, std::int64_t{2}}, {Kind::int16, std::int64_t{3}}}},
        {"a\0b\nc\r\n1\0" "2\r\n"s, {{Kind::text, text("abc")}, {Kind::int32, std::int64_t{12}}}},
        {"7\r\n\x1a 8\r\n", {{Kind::int32, std::int64_t{7}}, {Kind::int32, error(62)}}},
        {"ab\x1a" "cd\r\n", {{Kind::text, text("ab")}, {Kind::text, error(62)}}},
        {"a\rb\r\n", {{Kind::text, text("a")}, {Kind::text, text("b")}}},
        {"2.5\r\n3.5\r\n-7.5\r\n",
         {{Kind::int32, std::int64_t{2}}, {Kind::int32, std::int64_t{4}}, {Kind::int32, std::int64_t{-8}}}},
        {" 12.5 \r\n.0001\r\n", {{Kind::money, std::int64_t{125000}}, {Kind::money, std::int64_t{1}}}},
        {"32767\r\n-32768\r\n40000\r\n",
         {{Kind::int16, std::int64_t{32767}}, {Kind::int16, std::int64_t{-32768}}, {Kind::int16, error(6)}}},
        {"", {{Kind::text, error(62)}}},
        {"    ", {{Kind::int32, error(62)}}},
    };
    Channels channels(screen_, files_);
    for (const auto& [bytes, reads] : cases) {
        SCOPED_TRACE(bytes);
        putFile("IN.TXT", bytes);
        channels.open("IN.TXT", 2, ChannelMode::reading);
        for (const auto& [kind, expected] : reads) {
            Expected got;
            try {
                switch (kind) {
                case Kind::text: got = channels.readText(2); break;
                // Without the cast the value would land in the variant's int alternative, which
                // stands for an error number, and the comparison would fail even for the right
                // value.
                case Kind::int16: got = std::int64_t{channels.readInt16(2)}; break;
                case Kind::int32: got = std::int64_t{channels.readInt32(2)}; break;
                case Kind::money: got = channels.readMoney(2).units(); break;
                }
            } catch (const RunError& e) {
                got = error(e.number());
            }
            EXPECT_EQ(got, expected);
        }
        // Frees channel 2 and the file, so the next case can write new bytes to IN.TXT and open it
        // again.
        channels.close(2);
    }
}

TEST_F(ChannelsTest, PadsOnTheChannelsOwnColumnWithoutEverBreakingLines) {
    Channels channels(screen_, files_);
    channels.open("OUT.TXT", 1, ChannelMode::writing);
    channels.write(1, "abc");
    // "abc" leaves the column at 4, so six blanks follow and the x lands in column 10.
    channels.padToColumn(1, 10);   // blanks up to column 10
    channels.write(1, "x");
    channels.padToColumn(1, 5);    // past the target: line end first
    channels.write(1, "y");
    // The y stands in column 5, so nine blanks lead from column 6 to column 15.
    channels.padToColumn(1, 270);  // 270 mod 255 is 15
    channels.write(1, "z", true);
    channels.padToColumn(1, -4);   // target 1: nothing to do at column 1
    channels.padToColumn(1, 510);  // 510 mod 255 is 0, so column 1
    channels.write(1, std::string(300, 'w'));
    // 255 itself is not reduced: the new line gets 254 blanks. The 300 characters before it stay
    // on one line, since a file channel adds no line end of its own while writing.
    channels.padToColumn(1, 255);  // a line already past 255 gets a line end first
    channels.close(1);
    EXPECT_EQ(fileBytes("OUT.TXT"), "abc      x\r\n    y         z\r\n" + std::string(300, 'w') + "\r\n" +
                                        std::string(254, ' '));
}

TEST_F(ChannelsTest, ChannelNumbersAndModesAreChecked) {
    putFile("DATA.TXT", "1\r\n");
    Channels channels(screen_, files_);
    // Channel numbers run from 1 to 255. The tests on either side, 0 and 256, use a file that
    // exists, so only the number can be at fault.
    EXPECT_EQ(runErrorOf([&] { channels.open("DATA.TXT", 0, ChannelMode::reading); }), err::badFileName);
    EXPECT_EQ(runErrorOf([&] { channels.open("DATA.TXT", 256, ChannelMode::reading); }), err::badFileName);
    EXPECT_EQ(runErrorOf([&] { channels.write(1, "x"); }), err::badFileName);
    EXPECT_EQ(runErrorOf([&] { channels.readText(1); }), err::badFileName);
    EXPECT_EQ(runErrorOf([&] { channels.open("MISSING.TXT", 1, ChannelMode::reading); }), err::fileNotFound);
    // A failed open leaves the channel free for another try.
    EXPECT_FALSE(channels.isOpen(1));
    channels.close(1);  // not open: nothing

    channels.open("DATA.TXT", 1, ChannelMode::reading);
    channels.open("data.txt", 255, ChannelMode::reading);  // two readers may share a file
    // Here the channel is what is taken, not the file: OTHER.TXT is open nowhere, yet the error is
    // the same as for a file in use.
    EXPECT_EQ(runErrorOf([&] { channels.open("OTHER.TXT", 1, ChannelMode::writing); }), err::fileAlreadyOpen);
    EXPECT_EQ(runErrorOf([&] { channels.write(1, "x"); }), err::badFileMode);
    EXPECT_EQ(runErrorOf([&] { channels.endLine(1); }), err::badFileMode);
    // A writer needs the file to itself, and so does a delete. The check ignores letter case, so a
    // different spelling does not get around the readers on 1 and 255.
    EXPECT_EQ(runErrorOf([&] { channels.open("Data.Txt", 2, ChannelMode::writing); }), err::fileAlreadyOpen);
    EXPECT_EQ(runErrorOf([&] { channels.deleteFile("DATA.TXT"); }), err::fileAlreadyOpen);
    channels.close(1);
    channels.close(255);

    channels.open("DATA.TXT", 1, ChannelMode::writing);
    EXPECT_EQ(runErrorOf([&] { channels.open("data.txt", 2, ChannelMode::reading); }), err::fileAlreadyOpen);
    EXPECT_EQ(runErrorOf([&] { channels.readInt32(1); }), err::badFileMode);
    channels.close(1);
    EXPECT_EQ(runErrorOf([&] { channels.deleteFile("GONE.TXT"); }), err::fileNotFound);
}

TEST_F(ChannelsTest, RefusesNamesThatCouldLeaveTheDirectoryWithoutTouchingTheHost) {
    const fs::path outside = directory_.path() / "outside";
    fs::create_directory(outside);
    putFile("outside/VICTIM.TXT", "keep");
    // Goes down into the directory and up again, so the current directory is the fixture's own and
    // the relative names in the list start from there.
    fs::current_path(outside / "..");
    // The s suffix keeps the bytes after the embedded zero. A plain literal would stop there and
    // test just "VICTIM".
    const std::vector<std::string> names = {"outside/VICTIM.TXT", "../VICTIM.TXT", "/tmp/VICTIM.TXT",
                                            "outside\\VICTIM.TXT", "VICTIM\0.TXT"s, "VIC\tTIM.TXT",
                                            "VIC\x7fTIM", "", ".", ".."};
    Channels channels(screen_, files_);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runErrorOf([&] { channels.open(name, 1, ChannelMode::writing); }), err::badFileName);
        EXPECT_EQ(runErrorOf([&] { channels.open(name, 1, ChannelMode::reading); }), err::badFileName);
        EXPECT_EQ(runErrorOf([&] { channels.deleteFile(name); }), err::badFileName);
        EXPECT_FALSE(channels.isOpen(1));
    }
    // Names are judged on their text alone, before the first host call, so a refused name can't
    // cause even a directory listing.
    EXPECT_EQ(files_.calls(), 0);
    EXPECT_EQ(fileBytes("outside/VICTIM.TXT"), "keep");
    EXPECT_EQ(entries(), std::set<std::string>{"outside"});
}

TEST_F(ChannelsTest, NamesMatchTheExistingFileWhateverItsLetterCase) {
    putFile("KELVORAN.CFG", " 1 \r\n");
    Channels channels(screen_, files_);
    channels.open("kelvoran.cfg", 1, ChannelMode::reading);
    EXPECT_EQ(channels.readInt16(1), 1);
    channels.close(1);

    // Writing replaces the file under the spelling it already has. If the new name were used, a
    // case-sensitive host would end up with two files.
    channels.open("kelvoran.cfg", 1, ChannelMode::writing);
    channels.write(1, std::int64_t{2}, true);
    channels.close(1);
    EXPECT_EQ(entries(), std::set<std::string>{"KELVORAN.CFG"});
    EXPECT_EQ(fileBytes("KELVORAN.CFG"), " 2 \r\n");

    channels.deleteFile("Kelvoran.Cfg");
    EXPECT_TRUE(entries().empty());
}

// Writes reach a device that is always full, as a disk without space does.
class FullDiskHostFiles : public FakeHostFiles {
public:
    // Ignores the descriptor it is given and writes to /dev/full, where a write fails with ENOSPC.
    // The result is kept in a local so that closing the device can't disturb it.
    int write(int, std::string_view bytes) override {
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        const int error = HostFiles::write(full, bytes);
        ::close(full);
        return error;
    }
};

TEST_F(ChannelsTest, AFailedWriteLeavesTheEarlierFileAndNoTemporaryFile) {
    putFile("CAR.90", "old\r\n");
    FullDiskHostFiles fullDisk;
    Channels channels(screen_, fullDisk);
    channels.open("CAR.90", 1, ChannelMode::writing);
    // Raises nothing yet: a short write is held back, and the full disk is first met when close
    // passes it on.
    channels.write(1, "new", true);
    EXPECT_EQ(runErrorOf([&] { channels.close(1); }), err::diskFull);
    EXPECT_FALSE(channels.isOpen(1));
    EXPECT_EQ(fileBytes("CAR.90"), "old\r\n");
    EXPECT_EQ(entries(), std::set<std::string>{"CAR.90"});

    // A large write fails at once, and the close after it stays quiet.
    channels.open("CAR.90", 1, ChannelMode::writing);
    // 100000 bytes are too many to hold back, so this write reaches the host and fails. The
    // channel stays failed: the next write raises the same error, but close raises none, since the
    // failure has already been reported.
    EXPECT_EQ(runErrorOf([&] { channels.write(1, std::string(100000, 'x')); }), err::diskFull);
    EXPECT_EQ(runErrorOf([&] { channels.write(1, "more"); }), err::diskFull);
    EXPECT_EQ(runErrorOf([&] { channels.close(1); }), 0);
    EXPECT_EQ(fileBytes("CAR.90"), "old\r\n");
    EXPECT_EQ(entries(), std::set<std::string>{"CAR.90"});
}

TEST_F(ChannelsTest, HostFailuresMapToErrorNumbersAndKeepTheOldFile) {
    struct Case {
        // Each case fails one host call. atOpen says where the error must surface: creating the
        // temporary file and listing the directory belong to open, while write, sync, close and
        // rename happen at close for a write this short.
        HostCall call;
        int errnoValue;
        bool atOpen;
        int expected;
    };
    const std::vector<Case> cases = {
        {HostCall::createTemporary, EROFS, true, err::permissionDenied},
        {HostCall::createTemporary, ENOTDIR, true, err::pathNotFound},
        {HostCall::list, EIO, true, err::deviceIoError},
        {HostCall::write, EDQUOT, false, err::diskFull},
        {HostCall::sync, EIO, false, err::deviceIoError},
        {HostCall::close, ENOSPC, false, err::diskFull},
        {HostCall::rename, EACCES, false, err::permissionDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.call));
        putFile("CAR.90", "old");
        // A new fake for each case, so a failure set for one call does not carry over into the
        // next case.
        FakeHostFiles files;
        files.failOn(c.call, c.errnoValue);
        Channels channels(screen_, files);
        const int atOpen = runErrorOf([&] { channels.open("CAR.90", 1, ChannelMode::writing); });
        if (c.atOpen) {
            EXPECT_EQ(atOpen, c.expected);
            EXPECT_FALSE(channels.isOpen(1));
        } else {
            channels.write(1, "new", true);
            EXPECT_EQ(runErrorOf([&] { channels.close(1); }), c.expected);
        }
        EXPECT_EQ(fileBytes("CAR.90"), "old");
        EXPECT_EQ(entries(), std::set<std::string>{"CAR.90"});
    }

    FakeHostFiles files;
    files.failOn(HostCall::read, EACCES);
    Channels channels(screen_, files);
    // The read error already comes out of open, so opening for reading touches the file's content
    // and does not wait for the first item.
    EXPECT_EQ(runErrorOf([&] { channels.open("CAR.90", 1, ChannelMode::reading); }), err::permissionDenied);
    // CAR.90 exists, so the error comes from the remove call itself. It covers a file that
    // vanishes between the lookup and the removal.
    files.failOn(HostCall::remove, ENOENT);
    EXPECT_EQ(runErrorOf([&] { channels.deleteFile("CAR.90"); }), err::fileNotFound);
}

TEST_F(ChannelsTest, ReplacementKeepsTheFilesPermissionsAndRefusesAReadOnlyFile) {
    putFile("KEEP.TXT", "old");
    fs::permissions("KEEP.TXT", fs::perms(0640));
    Channels channels(screen_, files_);
    channels.open("KEEP.TXT", 1, ChannelMode::writing);
    // Closing without a write still replaces the file, here with an empty one. The replacement
    // must take over mode 0640 from the old file.
    channels.close(1);
    EXPECT_EQ(fs::status("KEEP.TXT").permissions(), fs::perms(0640));
    EXPECT_EQ(fileBytes("KEEP.TXT"), "");

    // The mask is fixed for this step because the mode of a new file depends on it: 0666 without
    // 022 is 0644. It is put back afterwards, as it applies to the whole process.
    const mode_t mask = ::umask(022);
    channels.open("NEW.TXT", 1, ChannelMode::writing);
    channels.close(1);
    ::umask(mask);
    EXPECT_EQ(fs::status("NEW.TXT").permissions(), fs::perms(0644));

    // A rename needs write permission on the directory, not on the file it replaces. The host
    // would therefore let a read-only file be replaced, and open has to refuse it.
    fs::permissions("KEEP.TXT", fs::perms(0444));
    EXPECT_EQ(runErrorOf([&] { channels.open("keep.txt", 1, ChannelMode::writing); }), err::permissionDenied);
    EXPECT_EQ(entries(), (std::set<std::string>{"KEEP.TXT", "NEW.TXT"}));
}

TEST_F(ChannelsTest, DiscardAllKeepsEveryOldFile) {
    putFile("GOOD.TXT", "old");
    putFile("LEFT.TXT", "old");
    {
        Channels channels(screen_, files_);
        channels.open("GOOD.TXT", 1, ChannelMode::writing);
        channels.write(1, "new");
        channels.open("LEFT.TXT", 2, ChannelMode::reading);
        // Unlike close, this drops what was written. It frees readers and writers alike, so
        // LEFT.TXT can then be opened for writing.
        channels.discardAll();
        EXPECT_FALSE(channels.isOpen(1));
        EXPECT_FALSE(channels.isOpen(2));
        // Left unfinished when the channels go away: the old file stays.
        channels.open("LEFT.TXT", 3, ChannelMode::writing);
        channels.write(3, "unfinished");
    }
    EXPECT_EQ(fileBytes("GOOD.TXT"), "old");
    EXPECT_EQ(fileBytes("LEFT.TXT"), "old");
    EXPECT_EQ(entries(), (std::set<std::string>{"GOOD.TXT", "LEFT.TXT"}));
}

TEST_F(ChannelsTest, NulDiscardsEverythingAndReadsAsEmpty) {
    Channels channels(screen_, files_);
    channels.open("nul", 1, ChannelMode::writing);
    channels.write(1, "gone", true);
    // Padding needs a column, and the null device must accept it like other writes. The closing
    // check on entries shows that no file named nul was made, in either letter case.
    channels.padToColumn(1, 40);
    channels.close(1);
    channels.open("NUL", 1, ChannelMode::reading);
    EXPECT_EQ(runErrorOf([&] { channels.readText(1); }), err::inputPastEnd);
    channels.close(1);
    EXPECT_TRUE(entries().empty());
}

TEST_F(ChannelsTest, PrinterPathIsAppendedToAtEachWrite) {
    putFile("printer.out", "earlier\n");
    Channels channels(screen_, files_, PrinterSettings{(directory_.path() / "printer.out").string()});
    channels.open("Lpt1", 1, ChannelMode::writing);
    channels.write(1, std::string(100, 'p'));
    // Read while the channel is still open: printer output is not held back until close, and it
    // goes after what the file already had.
    EXPECT_EQ(fileBytes("printer.out"), "earlier\n" + std::string(100, 'p'));
    channels.endLine(1);
    EXPECT_EQ(fileBytes("printer.out"), "earlier\n" + std::string(100, 'p') + "\r\n");
    channels.close(1);

    EXPECT_EQ(runErrorOf([&] { channels.open("LPT1", 1, ChannelMode::reading); }), err::badFileMode);
    files_.failOn(HostCall::write, EIO);
    channels.open("LPT1", 1, ChannelMode::writing);
    // The same EIO gives deviceIoError for a file but deviceFault for the printer. The failed
    // write leaves nothing that would make the close below raise.
    EXPECT_EQ(runErrorOf([&] { channels.write(1, "x"); }), err::deviceFault);
    channels.close(1);

    // The directory "no" does not exist, so the path can't be opened, and the error comes at open
    // rather than at the first write.
    Channels nowhere(screen_, files_, PrinterSettings{(directory_.path() / "no" / "printer").string()});
    EXPECT_EQ(runErrorOf([&] { nowhere.open("LPT1", 1, ChannelMode::writing); }), err::deviceFault);
    EXPECT_FALSE(nowhere.isOpen(1));
}

// The printer's margin starts a new line of paper after column 80, so a pad
// after a full line counts from the new line; a file has no margin.
TEST_F(ChannelsTest, PrinterCountsItsColumnFromTheNewLineAfterAFullOne) {
    Channels channels(screen_, files_, PrinterSettings{(directory_.path() / "printer.out").string()});
    // On the printer, 80 characters fill a line, so "Air Filter" ends in column 10 and 12 blanks
    // lead to column 23. After the x, 57 dashes fill columns 24 to 80 and 27 go on the next line,
    // so two blanks lead from column 28 to 30. The bytes hold no line end at the margin, because
    // the printer moves on by itself.
    const auto writeRow = [&](int number) {
        channels.write(number, std::string(80, '='));
        channels.write(number, "Air Filter");
        channels.padToColumn(number, 23);
        channels.write(number, "x");
        channels.write(number, std::string(84, '-'));  // from column 24 on to column 28 of the next line
        channels.padToColumn(number, 30);
        channels.write(number, "y", true);
    };
    channels.open("LPT1", 1, ChannelMode::writing);
    writeRow(1);
    channels.close(1);
    EXPECT_EQ(fileBytes("printer.out"), std::string(80, '=') + "Air Filter" + std::string(12, ' ') + "x" +
                                            std::string(84, '-') + "  y\r\n");
    // The same row in a file counts straight on: after "Air Filter" the column is 91, past 23, so
    // a line end and 22 blanks come first. After the dashes it is 108, past 30, so a line end and
    // 29 blanks follow.
    channels.open("REPORT.RPT", 1, ChannelMode::writing);
    writeRow(1);
    channels.close(1);
    EXPECT_EQ(fileBytes("REPORT.RPT"), std::string(80, '=') + "Air Filter\r\n" + std::string(22, ' ') + "x" +
                                           std::string(84, '-') + "\r\n" + std::string(29, ' ') + "y\r\n");
}

TEST(PrinterSettings, ComeFromTheEnvironmentWithAnEmptyPathCountingAsUnset) {
    ::setenv("KELVORAN_PRINTER", "/dev/usb/lp0", 1);
    EXPECT_EQ(PrinterSettings::fromEnvironment().path, "/dev/usb/lp0");
    ::setenv("KELVORAN_PRINTER", "", 1);
    // An empty path must not count as a path to open. With no path set, printer output goes to the
    // spooler command.
    EXPECT_EQ(PrinterSettings::fromEnvironment().path, std::nullopt);
    ::unsetenv("KELVORAN_PRINTER");
    EXPECT_EQ(PrinterSettings::fromEnvironment().path, std::nullopt);
    EXPECT_EQ(PrinterSettings::fromEnvironment().spoolerCommand, "lp");
}

// Sets up a printer with no path, so that LPT1 is piped to a small script in the test's directory.
class SpoolerTest : public ChannelsTest {
protected:
    // A spooler command that runs body as a shell script.
    std::string spooler(const std::string& body) {
        const std::string path = (directory_.path() / "spooler").string();
        // Each call overwrites the one script and printer_, so a test should be done with one
        // spooler before it asks for the next, and must build its Channels after the call.
        putFile(path, "#!/bin/sh\n" + body + "\n");
        fs::permissions(path, fs::perms(0755));
        PrinterSettings settings;
        settings.spoolerCommand = path;
        printer_ = settings;
        return path;
    }
    PrinterSettings printer_;
};

TEST_F(SpoolerTest, PipesThePrinterOutputToTheSpooler) {
    spooler("cat > spooled.out");
    Channels channels(screen_, files_, printer_);
    channels.open("LPT1", 1, ChannelMode::writing);
    channels.write(1, "Report", true);
    channels.write(1, std::int64_t{42}, true);
    channels.close(1);
    // The file is read right after close, so close has to wait until the spooler has ended. The
    // script's relative file name works because it runs in the test's current directory.
    EXPECT_EQ(fileBytes("spooled.out"), "Report\r\n 42 \r\n");
}

TEST_F(SpoolerTest, SpoolerFailuresRaiseDeviceFault) {
    PrinterSettings missing;
    missing.spoolerCommand = "kelvoran-no-such-spooler";
    Channels noSpooler(screen_, files_, missing);
    // A command that can't be started is reported at open, before output is lost.
    EXPECT_EQ(runErrorOf([&] { noSpooler.open("LPT1", 1, ChannelMode::writing); }), err::deviceFault);
    EXPECT_FALSE(noSpooler.isOpen(1));

    // A spooler that goes away breaks the pipe; the job's end says so.
    spooler("exit 0");
    Channels gone(screen_, files_, printer_);
    gone.open("LPT1", 1, ChannelMode::writing);
    // 1 << 20 is 1048576 bytes, more than a pipe normally holds, so the write must run into the
    // closed end. It must raise nothing here, and the process must survive SIGPIPE, whose default
    // action would end it.
    gone.write(1, std::string(1 << 20, 'x'));
    EXPECT_EQ(runErrorOf([&] { gone.close(1); }), err::deviceFault);
    gone.discard(1);

    // A refused job keeps the channel open, for the close to be tried again.
    spooler("cat > /dev/null; exit 3");
    // This spooler reads all its input and then exits with 3, so the failure is known only from
    // its exit status, after the last byte was taken.
    Channels refusing(screen_, files_, printer_);
    refusing.open("LPT1", 1, ChannelMode::writing);
    refusing.write(1, "x");
    EXPECT_EQ(runErrorOf([&] { refusing.close(1); }), err::deviceFault);
    EXPECT_TRUE(refusing.isOpen(1));
    // Trying again gives the same error and does not turn into a success. Discard is the way to
    // free the channel without an error.
    EXPECT_EQ(runErrorOf([&] { refusing.close(1); }), err::deviceFault);
    refusing.discard(1);
    EXPECT_FALSE(refusing.isOpen(1));
}

TEST_F(ChannelsTest, ScreenDeviceWritesThroughTheScreenRules) {
    Channels channels(screen_, files_);
    EXPECT_EQ(runErrorOf([&] { channels.open("SCRN:", 1, ChannelMode::reading); }), err::badFileMode);
    // The text after the colon is accepted and unused: the last check finds no file called
    // "report" or the like.
    channels.open("scrn:report", 1, ChannelMode::writing);
    channels.write(1, std::string(100, 'a'));
    // The screen wraps at 80 columns, so 80 of the 100 letters fill row 1 and 20 go to row 2,
    // which leaves column 21 blank.
    EXPECT_EQ(screen_.cell(1, 80).code, 'a');
    EXPECT_EQ(screen_.cell(2, 20).code, 'a');
    EXPECT_EQ(screen_.cell(2, 21).code, ' ');
    channels.endLine(1);
    // Row 3 gets four blanks, then " 7 " from column 5: the blank for the sign is in column 5 and
    // the digit in column 6. The line end takes the cursor to row 4.
    channels.padToColumn(1, 5);
    channels.write(1, std::int64_t{7}, true);
    EXPECT_EQ(screen_.cell(3, 5).code, ' ');
    EXPECT_EQ(screen_.cell(3, 6).code, '7');
    EXPECT_EQ(screen_.cursorRow(), 4);
    channels.write(1, "\x0c");  // clears the text window
    EXPECT_EQ(screen_.cell(1, 1).code, ' ');
    EXPECT_EQ(screen_.cursorRow(), 1);
    channels.close(1);
    EXPECT_TRUE(entries().empty());
}

TEST(ErrorNumberForErrno, MapsHostFailures) {
    EXPECT_EQ(errorNumberForErrno(ENOSPC, FileAction::writing), err::diskFull);
    EXPECT_EQ(errorNumberForErrno(EPERM, FileAction::deleting), err::permissionDenied);
    EXPECT_EQ(errorNumberForErrno(ENOENT, FileAction::reading), err::fileNotFound);
    EXPECT_EQ(errorNumberForErrno(ENOENT, FileAction::deleting), err::fileNotFound);
    // Writing creates a file that isn't there, so ENOENT can only mean that the directory is
    // missing. For reading and deleting it means the file itself.
    EXPECT_EQ(errorNumberForErrno(ENOENT, FileAction::writing), err::pathNotFound);
    EXPECT_EQ(errorNumberForErrno(ENOTDIR, FileAction::reading), err::pathNotFound);
    EXPECT_EQ(errorNumberForErrno(EIO, FileAction::reading), err::deviceIoError);
}

}  // namespace
}  // namespace kelvoran

namespace kelvoran {
namespace {

// Past the file size limit a write fails as a full disk; the old file and the
// directory stay as they were. SIGXFSZ is ignored, as the program does.
TEST_F(ChannelsTest, AFileSizeLimitIsADiskFullAndKeepsTheOldFile) {
    putFile("BIG.RPT", "old");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that
    // Channels can turn into diskFull.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    Channels channels(screen_, files_);
    channels.open("BIG.RPT", 1, ChannelMode::writing);
    const int error = runErrorOf([&] {
        // Each line is 81 bytes with its line end, 162000 in all, far past 4096. The error may
        // come from a write or from the close, and the first one ends the lambda.
        for (int i = 0; i < 2000; ++i) channels.write(1, std::string(79, 'r'), true);
        channels.close(1);
    });
    // Drops the channel if the error left it open. The limit and the handler are put back before
    // the checks, since both apply to the whole process.
    channels.discardAll();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(error, err::diskFull);
    EXPECT_EQ(fileBytes("BIG.RPT"), "old");
    EXPECT_EQ(entries(), std::set<std::string>{"BIG.RPT"});
}

// Saving through a link would replace the link or write where it points:
// refused, and both stay.
TEST_F(ChannelsTest, ALinkIsNeitherReplacedNorWrittenThrough) {
    putFile("TARGET.TXT", "old");
    fs::create_symlink("TARGET.TXT", "LINK.TXT");
    Channels channels(screen_, files_);
    EXPECT_EQ(runErrorOf([&] { channels.open("LINK.TXT", 1, ChannelMode::writing); }), err::pathFileAccess);
    EXPECT_EQ(runErrorOf([&] { channels.open("LINK.TXT", 1, ChannelMode::reading); }), err::pathFileAccess);
    // symlink_status looks at the link itself. fs::status would follow it to TARGET.TXT and never
    // report a link.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("LINK.TXT")));
    EXPECT_EQ(fileBytes("TARGET.TXT"), "old");
    EXPECT_EQ(entries(), (std::set<std::string>{"LINK.TXT", "TARGET.TXT"}));
}

}  // namespace
}  // namespace kelvoran
