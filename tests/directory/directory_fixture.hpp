// Whole-program tests of the car directory: directory and car files on disk.
#pragma once

#include <string>
#include <vector>

#include "directory/car_file.hpp"
#include "support/program_fixture.hpp"

namespace kelvoran::testing {

struct Car {
    std::string make, model, year;
};

// The bytes this program writes for a directory.
inline std::string directoryBytes(const std::vector<Car>& cars) {
    std::string bytes = " " + std::to_string(cars.size()) + " \r\n";
    for (const Car& car : cars) bytes += car.make + "\r\n" + car.model + "\r\n" + car.year + "\r\n";
    return bytes;
}

// A never-serviced default schedule with every last mileage at mileage.
inline std::string carFileBytes(int mileage) {
    std::string bytes;
    for (const auto& item : defaultSchedule)
        bytes += std::string(item.partName) + "\r\n " + std::to_string(item.interval) + " \r\n\r\n " +
                 std::to_string(mileage) + " \r\n\r\n 0 \r\n";
    return bytes;
}

inline std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    return lines;
}

class DirectoryFixture : public ProgramFixture {
protected:
    // Cars listed in the directory file, each with its car file.
    void haveCars(const std::vector<Car>& cars, int mileage = 900) {
        writeFile("KELVORAN.CFG", directoryBytes(cars));
        for (const Car& car : cars) {
            CurrentCar current{car.make, car.model, car.year};
            writeFile(carFileName(current), carFileBytes(mileage));
        }
    }
    // Keys that fill the add-car form.
    void answerForm(const std::string& make, const std::string& model, const std::string& year,
                    const std::string& mileage) {
        for (const std::string* answer : {&make, &model, &year, &mileage}) {
            backend.type(*answer);
            backend.press(keys::enter);
        }
    }
    // Works one directory further down, so that "../" names stay inside the test's own.
    static void enterSubdirectory() {
        std::filesystem::create_directory("inner");
        std::filesystem::current_path("inner");
    }
    // True when some row of the screen holds the text.
    bool screenShows(const std::string& wanted) const {
        for (int r = 1; r <= 25; ++r)
            if (row(r).find(wanted) != std::string::npos) return true;
        return false;
    }
    void pressAll(std::initializer_list<std::string> keyTexts) {
        for (const auto& key : keyTexts) backend.press(key);
    }
};

}  // namespace kelvoran::testing
