// The whole program on data files kept as symbolic links into another folder:
// each is read through and saved with the same bytes as a plain file, the link
// kept; a car whose file name a link takes is not added over it.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>

#include "support/program_fixture.hpp"

namespace kelvoran {
namespace {

namespace fs = std::filesystem;
using testing::rowWith;

const std::string ford = testing::directoryBytes({{"FORD", "TAURUS", "1990"}});

// The car file as a hand-made one: numbers without the blanks this program
// writes around them, so that a save changes its bytes.
std::string handMadeCarFile() {
    std::string bytes = testing::carFileBytes(900);
    for (const std::string blank : {"\r\n ", " \r\n"}) {
        for (std::size_t at; (at = bytes.find(blank)) != std::string::npos;) bytes.replace(at, 3, "\r\n");
    }
    return bytes;
}

using testing::tree;

// The keys that fill the add-car form.
std::vector<std::string> formKeys(const std::string& make, const std::string& model, const std::string& year,
                                  const std::string& mileage) {
    std::vector<std::string> keys;
    for (const std::string& answer : {make, model, year, mileage}) {
        for (const char c : answer) keys.emplace_back(1, c);
        keys.push_back(keys::enter);
    }
    return keys;
}

// The data in "data", the folder the program runs in, with the named files
// moved to "store" beside it and linked from where they were.
class LinkedData : public ::testing::Test {
protected:
    LinkedData() {
        fs::create_directory("data");
        fs::create_directory("store");
    }
    static void put(const std::string& name, const std::string& bytes) { testing::writeFile("data/" + name, bytes); }
    static void linkToStore(const std::string& name) {
        if (fs::exists("data/" + name)) fs::rename("data/" + name, "store/" + name);
        fs::create_symlink("../store/" + name, "data/" + name);
    }
    // Runs the program in "data" with these keys until they run out.
    static void runWith(MemoryBackend& backend, const std::vector<std::string>& keys) {
        const fs::path top = fs::current_path();
        fs::current_path("data");
        Console console(backend);
        ProgramContext program(console, systemHostFiles());
        for (const std::string& key : keys) backend.press(key);
        try {
            runProgram(program);
            ADD_FAILURE() << "the program ended";
        } catch (const KeysExhausted&) {
        }
        fs::current_path(top);
    }
    testing::DataDirectory directory;
};

// A report to disk, F7 and an added car: the report file, the car file and the
// directory file are each read and written once.
std::vector<std::string> everySaveKeys() {
    std::vector<std::string> keys = {" ", keys::enter, "1", "5", "0", "0", keys::enter, keys::f9, keys::f5, "d", "k",
                                     keys::f7, keys::insert};
    for (const std::string& key : formKeys("Saab", "900", "1979", "1200")) keys.push_back(key);
    return keys;
}

TEST_F(LinkedData, EachFileBehindALinkGetsThePlainFilesBytesAndStaysALink) {
    const auto layOut = [] {
        fs::remove_all("data");
        fs::remove_all("store");
        fs::create_directory("data");
        fs::create_directory("store");
        put("KELVORAN.CFG", ford);
        put("FORDTAUR.90", handMadeCarFile());
        put("FORDTAUR.RPT", "the earlier report\r\n");
    };
    layOut();
    MemoryBackend plainBackend;
    plainBackend.keysAfterRender = true;
    runWith(plainBackend, everySaveKeys());
    const auto plain = tree();
    EXPECT_EQ(plain.at("data/KELVORAN.CFG"), testing::directoryBytes({{"FORD", "TAURUS", "1990"}, {"SAAB", "900_", "1979"}}));
    EXPECT_EQ(plain.at("data/FORDTAUR.90"), testing::carFileBytes(900));
    EXPECT_EQ(plain.at("data/SAAB900_.79"), testing::carFileBytes(1200));
    EXPECT_NE(plain.at("data/FORDTAUR.RPT").find("Configuration Report"), std::string::npos);

    const std::vector<std::vector<std::string>> linkedSets = {
        {"FORDTAUR.90"}, {"KELVORAN.CFG"}, {"FORDTAUR.RPT"}, {"FORDTAUR.90", "KELVORAN.CFG", "FORDTAUR.RPT"}};
    for (const auto& linked : linkedSets) {
        SCOPED_TRACE(linked.front() + (linked.size() > 1 ? " and the others" : ""));
        layOut();
        for (const std::string& name : linked) linkToStore(name);
        MemoryBackend backend;
        backend.keysAfterRender = true;
        runWith(backend, everySaveKeys());
        auto expected = plain;
        for (const std::string& name : linked) {
            expected["store/" + name] = expected.at("data/" + name);
            expected["data/" + name] = "-> ../store/" + name;
        }
        EXPECT_EQ(tree(), expected);
        EXPECT_EQ(backend.rowText(8), plainBackend.rowText(8)) << "the added car listed";
    }
}

// On a first run a directory file that is a link to nowhere is missing: the
// first car is asked for, and the directory file is created where the link leads.
TEST_F(LinkedData, ADanglingDirectoryFileIsAFirstRun) {
    linkToStore("KELVORAN.CFG");
    MemoryBackend backend;
    backend.keysAfterRender = true;
    std::vector<std::string> keys = {" "};
    for (const std::string& key : formKeys("Ford", "Taurus", "1990", "900")) keys.push_back(key);
    runWith(backend, keys);
    EXPECT_EQ(backend.rowText(7), rowWith({{23, "FORD           TAURUS         1990"}}));
    EXPECT_EQ(tree(), (std::map<std::string, std::string>{{"data", "kind 2"},
                                                          {"data/FORDTAUR.90", testing::carFileBytes(900)},
                                                          {"data/HISTORY.CSV", "Recorded,Car file,Make,Model,Year,Event,Item,Part name,Mileage,Date,Place,Cost\r\n"
                                                           "1990-03-05T12:00:00,FORDTAUR.90,FORD,TAURUS,1990,added,,,900,03-05-1990,,\r\n"},
                                                          {"data/KELVORAN.CFG", "-> ../store/KELVORAN.CFG"},
                                                          {"store", "kind 2"},
                                                          {"store/KELVORAN.CFG", ford}}));
}

// A listed car whose file is a link to nowhere has no file: the add-car form
// comes as for any missing car file, and the same car is not added over the link.
TEST_F(LinkedData, ADanglingCarFileIsMissingAndKeepsItsLink) {
    put("KELVORAN.CFG", ford);
    linkToStore("FORDTAUR.90");
    const auto before = tree();
    MemoryBackend backend;
    backend.keysAfterRender = true;
    std::vector<std::string> keys = {" ", keys::enter};
    for (const std::string& key : formKeys("Ford", "Taurus", "1990", "900")) keys.push_back(key);
    runWith(backend, keys);
    EXPECT_EQ(backend.rowText(14), rowWith({{20, "Car Make:"}}));
    EXPECT_EQ(backend.rowText(19), rowWith({{17, "A car with the file FORDTAUR.90 exists already."}}));
    EXPECT_EQ(tree(), before);
}

// A link where the new car's file would go is the user's: whatever it leads
// to, the car is refused as one whose file a listed car owns, and nothing changes.
TEST_F(LinkedData, ANewCarWhoseFileNameALinkTakesIsRefused) {
    struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a file no car lists", [] { testing::writeFile("store/SAAB900_.79", "kept elsewhere\r\n"); }},
        {"a FIFO", [] { ::mkfifo("store/SAAB900_.79", 0644); }},
        {"nowhere", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("data");
        fs::remove_all("store");
        fs::create_directory("data");
        fs::create_directory("store");
        put("KELVORAN.CFG", ford);
        put("FORDTAUR.90", testing::carFileBytes(900));
        c.make();
        fs::create_symlink("../store/SAAB900_.79", "data/saab900_.79");
        const auto before = tree();
        MemoryBackend backend;
        backend.keysAfterRender = true;
        std::vector<std::string> keys = {" ", keys::insert};
        for (const std::string& key : formKeys("Saab", "900", "1979", "1200")) keys.push_back(key);
        runWith(backend, keys);
        EXPECT_EQ(backend.beeps, 1);
        EXPECT_EQ(backend.rowText(19), rowWith({{17, "A car with the file SAAB900_.79 exists already."}}));
        EXPECT_EQ(tree(), before);
    }
}

// Deleting a car whose file is a link removes the link: the file it leads to
// is the user's, kept elsewhere.
TEST_F(LinkedData, DeletingACarRemovesItsLinkAndKeepsTheFileItLeadsTo) {
    put("KELVORAN.CFG", testing::directoryBytes({{"FORD", "TAURUS", "1990"}, {"SAAB", "900_", "1979"}}));
    put("FORDTAUR.90", testing::carFileBytes(900));
    put("SAAB900_.79", testing::carFileBytes(1200));
    linkToStore("SAAB900_.79");
    MemoryBackend backend;
    backend.keysAfterRender = true;
    runWith(backend, {" ", keys::down, keys::del, "y"});
    EXPECT_EQ(tree(), (std::map<std::string, std::string>{{"data", "kind 2"},
                                                          {"data/FORDTAUR.90", testing::carFileBytes(900)},
                                                          {"data/HISTORY.CSV", "Recorded,Car file,Make,Model,Year,Event,Item,Part name,Mileage,Date,Place,Cost\r\n"
                                                           "1990-03-05T12:00:00,SAAB900_.79,SAAB,900_,1979,deleted,,,,03-05-1990,,\r\n"},
                                                          {"data/KELVORAN.CFG", ford},
                                                          {"store", "kind 2"},
                                                          {"store/SAAB900_.79", testing::carFileBytes(1200)}}));
}

}  // namespace
}  // namespace kelvoran
