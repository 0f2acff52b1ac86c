// Data files that no run of this program writes: each is refused through the
// error route with its number and a stop, and no data file changes.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>

#include "errors/errors.hpp"
#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

namespace fs = std::filesystem;

// Puts damaged or unusual files where the program expects its own, runs it and compares screen and
// directory with what was there before. The table pairs a function that lays out the files with
// the expected error; HostileFiles takes a snapshot after the layout and again after the run, and
// the two must be equal. The later tests make a write fail instead, either through file
// permissions or through a fake host, and check that the old files survive and no half-made one is
// left.
const std::string ford = testing::directoryBytes({{"FORD", "TAURUS", "1990"}});

// The seed is fixed, so the bytes are the same in every run and a failure can be repeated. The
// multiplication wraps modulo 2^32, which unsigned arithmetic defines, and the top byte is taken
// because the low bits of such a generator repeat after short cycles.
std::string binaryBytes() {
    std::string bytes;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes += static_cast<char>(seed >> 24);
    }
    return bytes + std::string(16, '\0');
}

struct Hostile {
    const char* name;
    // The table is built before a test runs, so the layout is kept as a function and called inside
    // the test, where the relative names refer to that test's data directory.
    std::function<void()> make;  // lays out the data directory
    bool opensCar;               // the car is chosen on the directory screen
    int error;
};

const Hostile hostileCases[] = {
    {"more cars announced than held", [] { testing::writeFile("KELVORAN.CFG", " 2 \r\nFORD\r\nTAURUS\r\n1990\r\n"); },
     false, err::inputPastEnd},
    {"a count of 1000000", [] { testing::writeFile("KELVORAN.CFG", " 1000000 \r\n"); }, false, err::overflow},
    {"a count of -5", [] { testing::writeFile("KELVORAN.CFG", "-5 \r\n"); }, false, err::overflow},
    {"a count of 1E400", [] { testing::writeFile("KELVORAN.CFG", "1E400\r\n"); }, false, err::overflow},
    {"a quote that never closes", [] { testing::writeFile("KELVORAN.CFG", " 1 \r\n\"FORD\r\nTAURUS\r\n1990\r\n"); },
     false, err::inputPastEnd},
    {"a line of five megabytes", [] { testing::writeFile("KELVORAN.CFG", " 1 \r\n" + std::string(5 << 20, 'F') + "\r\nT\r\n1\r\n"); },
     false, err::overflow},
    {"a directory file of nine megabytes", [] { testing::writeFile("KELVORAN.CFG", ford + std::string(9 << 20, ' ')); },
     false, err::overflow},
    {"the directory file a directory", [] { fs::create_directory("KELVORAN.CFG"); }, false, err::pathFileAccess},
    {"the directory file a FIFO", [] { ::mkfifo("KELVORAN.CFG", 0644); }, false, err::pathFileAccess},
    {"the directory file a loop of links", [] {
         // A link may be created before its target exists, which is what lets the two links point
         // at each other: KELVORAN.CFG leads to other.cfg and that leads back.
         fs::create_symlink("other.cfg", "KELVORAN.CFG");
         fs::create_symlink("KELVORAN.CFG", "other.cfg");
     }, false, err::pathFileAccess},
    {"the directory file a link to an endless device", [] { fs::create_symlink("/dev/zero", "KELVORAN.CFG"); },
     false, err::pathFileAccess},
    {"a car file cut short", [] {
         testing::writeFile("KELVORAN.CFG", ford);
         // 300 bytes end well before the 102 lines a car file needs, so the reader runs out of
         // input in the middle of the schedule.
         testing::writeFile("FORDTAUR.90", testing::carFileBytes(900).substr(0, 300));
     }, true, err::inputPastEnd},
    {"a car file of binary bytes", [] {
         testing::writeFile("KELVORAN.CFG", ford);
         testing::writeFile("FORDTAUR.90", binaryBytes());
     }, true, err::inputPastEnd},
    {"an interval of 99999999999", [] {
         testing::writeFile("KELVORAN.CFG", ford);
         std::string bytes = testing::carFileBytes(900);
         // The first match is item 1's interval, and 7 is the length of the number with its two
         // blanks, so the line ending stays. 99999999999 is above 2147483647, the largest value a
         // 32-bit interval can hold.
         bytes.replace(bytes.find(" 30000 "), 7, " 99999999999 ");
         testing::writeFile("FORDTAUR.90", bytes);
     }, true, err::overflow},
    {"the car file a FIFO", [] {
         // A plain open of a FIFO for reading waits until something opens it for writing. Nothing
         // does here, so the file has to be refused without such a wait or the test would hang.
         testing::writeFile("KELVORAN.CFG", ford);
         ::mkfifo("FORDTAUR.90", 0644);
     }, true, err::pathFileAccess},
    {"the car file a directory", [] {
         testing::writeFile("KELVORAN.CFG", ford);
         fs::create_directory("FORDTAUR.90");
     }, true, err::pathFileAccess},
    {"the car file a link to a FIFO", [] {
         testing::writeFile("KELVORAN.CFG", ford);
         ::mkfifo("fifo", 0644);
         // The FIFO's kind shows only when the link is followed; looking at the link alone tells
         // nothing about what an open would meet.
         fs::create_symlink("fifo", "FORDTAUR.90");
     }, true, err::pathFileAccess},
    {"the car file a link to a directory", [] {
         testing::writeFile("KELVORAN.CFG", ford);
         fs::create_symlink("/", "FORDTAUR.90");
     }, true, err::pathFileAccess},
};

// Every entry of the directory with its bytes (a link as its target, a
// directory or FIFO as its kind), to show that nothing changed.
std::map<std::string, std::string> snapshot() {
    // The map sorts by name, so two snapshots compare equal whatever order the directory iterator
    // delivers.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename();
        // symlink_status does not follow links. Following them would fail on the loop and would
        // lead from the device link to a file without an end.
        const fs::file_status status = fs::symlink_status(entry.path());
        if (fs::is_symlink(status))
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (fs::is_regular_file(status))
            entries[name] = testing::readFile(name);
        else
            entries[name] = "kind " + std::to_string(static_cast<int>(status.type()));
    }
    return entries;
}

class HostileFiles : public testing::ProgramFixture, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileFiles, StopThroughTheRouteAndChangeNoFile) {
    const Hostile& hostile = GetParam();
    hostile.make();
    const auto before = snapshot();
    backend.press(" ");
    if (hostile.opensCar) backend.press(keys::enter);
    backend.pressLater("k");  // answers the end-of-program prompt
    EXPECT_EQ(run(), 1) << "a stop is a failure";
    EXPECT_TRUE(screenShows(" " + std::to_string(hostile.error) + " in line 0 ")) << row(18);
    // The file it stopped on is named, after the number (on the next row: it
    // does not fit after the welcome screen's prompt) and in the terminal.
    const std::string file = hostile.opensCar ? "FORDTAUR.90" : "KELVORAN.CFG";
    EXPECT_TRUE(screenShows("of " + file)) << row(19);
    EXPECT_TRUE(screenShows("STOP in module KELVORAN"));
    EXPECT_EQ(backend.leftMessages, std::vector<std::string>{"kelvoran: " + file + ": stopped by error " +
                                                             std::to_string(hostile.error) + " (" +
                                                             errorMessage(hostile.error) + ")"});
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFiles, ::testing::ValuesIn(hostileCases),
                         [](const ::testing::TestParamInfo<Hostile>& param) {
                             // googletest accepts only letters, digits and underscores in a
                             // parameter name, so other characters are replaced: "a count of -5"
                             // becomes a_count_of__5. The results must stay distinct, which
                             // matters when a case is added.
                             std::string name;
                             for (const char c : std::string(param.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

class SavingFaults : public testing::ProgramFixture {};

// The directory file cannot be replaced: the car that was being added is not
// left behind as a file that would refuse the same car next time.
TEST_F(SavingFaults, AFailedAddLeavesNoCarFile) {
    haveCars({{"FORD", "TAURUS", "1990"}});
    fs::permissions("KELVORAN.CFG", fs::perms(0444));
    pressAll({" ", keys::insert});
    answerForm("Saab", "900", "1979", "1200");
    backend.pressLater("k");
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(screenShows(" 70 in line 0 of KELVORAN.CFG"));
    EXPECT_EQ(files(), (std::vector<std::string>{"FORDTAUR.90", "KELVORAN.CFG"}));
    EXPECT_EQ(readFile("KELVORAN.CFG"), ford);
}

// Two spellings of the directory file: the exact one is read and written, the
// other is never touched.
TEST_F(SavingFaults, TheDirectoryFileIsReadAndWrittenUnderOneSpelling) {
    haveCars({{"FORD", "TAURUS", "1990"}});
    // The second file lists different cars, and two instead of one, so reading it by mistake would
    // change both the screen and the saved list.
    const std::string other = testing::directoryBytes({{"VOLVO", "240", "1985"}, {"SAAB", "900", "1979"}});
    writeFile("kelvoran.cfg", other);
    pressAll({" ", keys::insert});
    answerForm("Honda", "Civic", "88", "900");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(readFile("KELVORAN.CFG"), testing::directoryBytes({{"FORD", "TAURUS", "1990"}, {"HONDA", "CIVIC", "88"}}));
    EXPECT_EQ(readFile("kelvoran.cfg"), other);
    EXPECT_TRUE(screenShows("HONDA          CIVIC          88"));
}

}  // namespace
}  // namespace kelvoran

#include <unistd.h>

#include "support/fake_host_files.hpp"

namespace kelvoran {
namespace {

// A save that fails part-way (the disk full, or the data directory read-only)
// stops through the route and leaves the old car file and no temporary file.
TEST(SavingFaultsWhole, AFailedSaveKeepsTheOldFile) {
    struct Case {
        const char* name;
        int error;
    } cases[] = {{"disk full", err::diskFull}, {"read-only directory", err::permissionDenied}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::DataDirectory directory;
        testing::writeFile("KELVORAN.CFG", ford);
        const std::string old = testing::carFileBytes(900);
        testing::writeFile("FORDTAUR.90", old);
        testing::FakeHostFiles host;
        MemoryBackend backend;
        backend.keysAfterRender = true;
        Console console(backend);
        ProgramContext program(console, host);
        for (const std::string& key : {std::string(" "), keys::enter, std::string("1500"), keys::enter})
            backend.press(key);
        backend.press(keys::f7);
        backend.pressLater("k");
        if (c.error == err::diskFull) {
            host.failOn(testing::HostCall::write, ENOSPC);
        } else {
            if (::geteuid() == 0) continue;  // the superuser writes into a read-only directory
            fs::permissions(".", fs::perms(0555));
        }
        EXPECT_EQ(runProgram(program), 1);
        fs::permissions(".", fs::perms(0755));
        EXPECT_EQ(backend.leftMessages.size(), 1u);
        EXPECT_NE(backend.leftMessages.at(0).find("error " + std::to_string(c.error)), std::string::npos);
        EXPECT_EQ(testing::readFile("FORDTAUR.90"), old);
        EXPECT_EQ(testing::files(), (std::vector<std::string>{"FORDTAUR.90", "KELVORAN.CFG"}));
    }
}

}  // namespace
}  // namespace kelvoran
