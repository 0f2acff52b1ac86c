// A storm of seeded random keys over every screen, the program started again in
// the same directory whenever it ends; after every save the files must read back
// whole and agree with what the program holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "directory/car_file.hpp"
#include "errors/errors.hpp"
#include "directory/directory_file.hpp"
#include "files/channels.hpp"
#include "files/host_files.hpp"
#include "program/run_program.hpp"
#include "support/data_directory.hpp"
#include "support/fake_host_files.hpp"
#include "support/memory_backend.hpp"

namespace kelvoran {
namespace {

// The keys a user could press, common ones more often.
const std::vector<std::string>& keyPool() {
    static const std::vector<std::string> pool = [] {
        std::vector<std::string> keys = {keys::f1,    keys::f3,    keys::f5,     keys::f7,     keys::f9,
                                         keys::f2,    keys::f10,   keys::insert, keys::del,    keys::home,
                                         keys::end,   keys::left,  keys::right,  keys::ctrlLeft, keys::ctrlRight,
                                         keys::backspace, keys::tab, keys::ctrlY, keys::ctrlQ, "y", "n", "S", "d",
                                         "P", ",", "\"", " ", "-", ".", "E", "$", "%"};
        for (int i = 0; i < 6; ++i) keys.insert(keys.end(), {keys::enter, keys::up, keys::down});
        for (char c = '0'; c <= '9'; ++c) keys.push_back(std::string(1, c));
        for (const char* word : {"Ford", "Saab", "VW", "a", "b"}) keys.push_back(word);
        keys.push_back(keys::escape);
        return keys;
    }();
    return pool;
}

// Reads a saved file back with the program's own reader.
struct ReadBack {
    explicit ReadBack(const std::string& name) { channels.open(name, 1, ChannelMode::reading); }
    ~ReadBack() { channels.discardAll(); }
    Screen screen;
    Channels channels{screen, systemHostFiles()};
};

// The fake host with nothing made to fail, checking the files after each save.
class CheckingHost : public testing::FakeHostFiles {
public:
    ProgramContext* program = nullptr;
    int saves = 0;
    std::vector<std::string> faults;

    int rename(const std::string& from, const std::string& to) override {
        const int error = FakeHostFiles::rename(from, to);
        if (error == 0 && program != nullptr) {
            ++saves;
            check(to);
        }
        return error;
    }

private:
    void fault(const std::string& what) { faults.push_back("save " + std::to_string(saves) + ": " + what); }

    void check(const std::string& saved) {
        try {
            checkDirectory();
            if (saved != directoryFileName && !saved.ends_with(".RPT")) checkCarFile(saved);
        } catch (const RunError& error) {
            fault(saved + " does not read back: error " + std::to_string(error.number()));
        }
    }

    void checkDirectory() {
        // The first car's file is saved before there is a directory to list it.
        if (!std::filesystem::exists(directoryFileName)) return;
        ReadBack file(directoryFileName);
        const int count = file.channels.readInt16(1);
        if (count < 0 || count > maxCars) fault("the directory lists " + std::to_string(count) + " cars");
        for (int i = 0; i < count; ++i) {
            DirectoryEntry car;
            car.make = file.channels.readText(1);
            car.model = file.channels.readText(1);
            car.year = file.channels.readText(1);
            const std::string name = carFileNameOf(car);
            ReadBack carFile(name);
            for (int item = 0; item < itemCount * 6; ++item) carFile.channels.readText(1);
        }
    }

    // The file holds the schedule in memory; a new car's file holds its
    // starting mileage and no dates or places instead.
    void checkCarFile(const std::string& name) {
        const ProgramState& state = program->state;
        ReadBack file(name);
        bool fresh = true, same = true;
        for (const MaintenanceItem& item : state.schedule) {
            // Trailing blanks pad a name to the editor's field; a quoted name keeps them.
            std::string partName = file.channels.readText(1);
            partName.erase(partName.find_last_not_of(' ') + 1);
            const std::int32_t interval = file.channels.readInt32(1);
            const std::string lastDate = file.channels.readText(1);
            const std::int32_t lastMileage = file.channels.readInt32(1);
            const std::string place = file.channels.readText(1);
            const Money cost = file.channels.readMoney(1);
            std::string trimmed = item.partName;
            trimmed.erase(trimmed.find_last_not_of(' ') + 1);
            if (partName != trimmed || interval != item.interval || cost != item.cost)
                fault(name + ": item '" + trimmed + "' reads back as '" + partName + "'");
            fresh = fresh && lastDate.empty() && place.empty() && lastMileage == state.car.currentMileage;
            same = same && lastDate == item.lastDate && place == item.place && lastMileage == item.lastMileage;
        }
        if (!fresh && !same) fault(name + ": the service records differ from the schedule in memory");
    }
};

std::size_t keyCount() {
    const char* wanted = std::getenv("KELVORAN_SOAK_KEYS");
    return wanted != nullptr ? std::strtoul(wanted, nullptr, 10) : 20000;
}

TEST(Soak, RandomKeysOverEveryScreenKeepEveryFileWhole) {
    testing::DataDirectory directory;
    CheckingHost host;
    std::mt19937 random(20261223);
    const auto& pool = keyPool();
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    const std::size_t total = keyCount();
    std::size_t pressed = 0;
    int runs = 0;
    while (pressed < total) {
        MemoryBackend backend;
        backend.keysAfterRender = true;
        for (int i = 0; i < 400; ++i) backend.press(pool[pick(random)]);
        backend.pressLater("k");  // answers an end-of-program prompt
        Console console(backend);
        ProgramContext program(console, host, PrinterSettings{(directory.path() / "printer.out").string()});
        host.program = &program;
        int status = -1;
        try {
            status = runProgram(program);
        } catch (const KeysExhausted&) {
        }
        host.program = nullptr;
        ++runs;
        pressed += 400 - std::min<std::size_t>(backend.keysLeft(), 400);  // the keys the run took
        for (const std::string& message : backend.leftMessages) ADD_FAILURE() << "run " << runs << ": " << message;
        ASSERT_NE(status, 255) << "run " << runs;
        ASSERT_TRUE(host.faults.empty()) << host.faults.front();
        // At most ten car files and the directory; report files come one a car.
        const auto names = testing::files();
        ASSERT_LE(std::count_if(names.begin(), names.end(),
                                [](const std::string& name) { return !name.ends_with(".RPT") && name != "printer.out"; }),
                  11)
            << "data files pile up";
    }
    std::printf("soak: %zu keys, %d runs, %d saves checked\n", pressed, runs, host.saves);
    EXPECT_GT(host.saves, 10);
}

}  // namespace
}  // namespace kelvoran
