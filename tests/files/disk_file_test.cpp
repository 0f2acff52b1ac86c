// Disk files: the reader's line rules, and the writer that replaces a file
// only once every byte is on the disk and otherwise leaves the old one.
#include "files/disk_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "errors/errors.hpp"
#include "files/channels.hpp"
#include "support/channels_fixture.hpp"
#include "support/run_error.hpp"

namespace kelvoran {
namespace {

using testing::FakeHostFiles;
using testing::HostCall;
using namespace std::string_literals;

using testing::runErrorOf;

class DiskFileTest : public testing::ChannelsFixture {};

// Which read method of the channel a step calls. The kind is chosen by the test and not by the
// bytes, so the same blank line can be read as text or as a number.
enum class Kind { text, int16, int32, money };
// Text, a number (money in ten-thousandths), or the error number raised.
using Expected = std::variant<std::string, std::int64_t, int>;
struct Read {
    Kind kind;
    Expected expected;
};
// The reads are made in order on one open channel, so each starts where the one before it stopped.
struct ReadCase {
    std::string bytes;
    std::vector<Read> reads;
};

std::string text(std::string s) { return s; }
// The alternative is picked by its position. Variants holding different alternatives are unequal,
// so a value 62 that was read cannot pass for error 62.
Expected error(int number) { return Expected(std::in_place_index<2>, number); }

TEST_F(DiskFileTest, ReadsItemsByTheLineRules) {
    // Spaces part numbers but not words of text, and a bare CR ends an item. NUL bytes and bare
    // LFs are dropped outside quotes, while a quoted item keeps its line end. A blank line reads
    // as 0 or as empty text, but blanks with no line end give 62, as does anything from byte 1A
    // on. Halves round to the even number: 2.5 gives 2, 3.5 gives 4, -7.5 gives -8. Error 6 is a
    // number out of range or a text over 32767 bytes. Some literals are split so that the digits
    // or letters after an escape are not taken into it.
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
        // The longest item, quoted or not (dropped bytes do not count), and one byte more.
        {"\"" + std::string(32767, 'q') + "\"\r\nnext\r\n", {{Kind::text, std::string(32767, 'q')}, {Kind::text, text("next")}}},
        {"\"" + std::string(32768, 'q') + "\"\r\n", {{Kind::text, error(6)}}},
        {std::string(32767, 'u') + "\0\n\r\n"s, {{Kind::text, std::string(32767, 'u')}}},
        {std::string(32768, 'u') + "\r\n", {{Kind::text, error(6)}}},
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
                // Widened to 64 bits to select the number alternative; a plain int would select
                // the one for errors.
                case Kind::int16: got = std::int64_t{channels.readInt16(2)}; break;
                case Kind::int32: got = std::int64_t{channels.readInt32(2)}; break;
                // In ten-thousandths, so 12.5 comes back as 125000.
                case Kind::money: got = channels.readMoney(2).units(); break;
                }
            } catch (const RunError& e) {
                // An expected error is a result like any other, and the comparison below handles
                // both.
                got = error(e.number());
            }
            EXPECT_EQ(got, expected);
        }
        // Reached after a failed read too, which frees channel 2 for the next case.
        channels.close(2);
    }
}

// Writes reach a device that is always full, as a disk without space does.
class FullDiskHostFiles : public FakeHostFiles {
public:
    // The descriptor passed in is ignored, so no byte reaches the temporary file. The error
    // returned is the one the real write gets from the device.
    int write(int, std::string_view bytes) override {
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        const int error = SystemFiles::write(full, bytes);
        ::close(full);
        return error;
    }
};

TEST_F(DiskFileTest, AFailedWriteLeavesTheEarlierFileAndNoTemporaryFile) {
    putFile("CAR.90", "old\r\n");
    FullDiskHostFiles fullDisk;
    Channels channels(screen_, fullDisk);
    channels.open("CAR.90", 1, ChannelMode::writing);
    // Three letters are held back, not yet sent to the host, so the failure shows only at the
    // close.
    channels.write(1, "new", true);
    EXPECT_EQ(runErrorOf([&] { channels.close(1); }), err::diskFull);
    // A failed close still frees the channel, and the open below uses the same number again.
    EXPECT_FALSE(channels.isOpen(1));
    EXPECT_EQ(fileBytes("CAR.90"), "old\r\n");
    EXPECT_EQ(entries(), std::set<std::string>{"CAR.90"});

    // A large write fails at once, and the close after it stays quiet.
    channels.open("CAR.90", 1, ChannelMode::writing);
    EXPECT_EQ(runErrorOf([&] { channels.write(1, std::string(100000, 'x')); }), err::diskFull);
    // The error stays with the channel: a short write, which would otherwise be held back, now
    // fails as well.
    EXPECT_EQ(runErrorOf([&] { channels.write(1, "more"); }), err::diskFull);
    // 0 means that no error was raised. The failure has been reported by the writes, yet the old
    // file must still be in place.
    EXPECT_EQ(runErrorOf([&] { channels.close(1); }), 0);
    EXPECT_EQ(fileBytes("CAR.90"), "old\r\n");
    EXPECT_EQ(entries(), std::set<std::string>{"CAR.90"});
}

TEST_F(DiskFileTest, HostFailuresMapToErrorNumbersAndKeepTheOldFile) {
    struct Case {
        HostCall call;
        int errnoValue;
        // True where the failure comes out of the open itself, false where it waits for the close.
        bool atOpen;
        int expected;
    };
    // The rename comes last, when the new file is complete, and even then the temporary file has
    // to go. A used-up quota counts as a full disk.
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
        // New for each case, so that a failure set for one call does not carry over to the next
        // case.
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
    // The failing read is reported by the open, before any item is asked for.
    EXPECT_EQ(runErrorOf([&] { channels.open("CAR.90", 1, ChannelMode::reading); }), err::permissionDenied);
    files.failOn(HostCall::remove, ENOENT);
    EXPECT_EQ(runErrorOf([&] { channels.deleteFile("CAR.90"); }), err::fileNotFound);
}

// Past the file size limit a write fails as a full disk; the old file and the
// directory stay as they were. SIGXFSZ is ignored, as the program does.
TEST_F(DiskFileTest, AFileSizeLimitIsADiskFullAndKeepsTheOldFile) {
    putFile("BIG.RPT", "old");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    // Only the soft limit is lowered; the hard one stays, so the old value can be set again
    // without privileges.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    Channels channels(screen_, files_);
    channels.open("BIG.RPT", 1, ChannelMode::writing);
    // The 2000 lines come to over 158000 bytes against a limit of 4096. The error may come from a
    // write or from the close, so both are inside.
    const int error = runErrorOf([&] {
        for (int i = 0; i < 2000; ++i) channels.write(1, std::string(79, 'r'), true);
        channels.close(1);
    });
    // A write that throws skips the close and leaves the channel open; this drops what it holds
    // before the directory is checked.
    channels.discardAll();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    // Checked only after the limit and the handler are restored, as both hold for the whole
    // process, the test's own output included.
    EXPECT_EQ(error, err::diskFull);
    EXPECT_EQ(fileBytes("BIG.RPT"), "old");
    EXPECT_EQ(entries(), std::set<std::string>{"BIG.RPT"});
}

}  // namespace
}  // namespace kelvoran
