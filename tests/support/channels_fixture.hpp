// What the tests of the channel layer open channels on: a fresh, empty current
// directory, a screen model for "SCRN:", and the fake host.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "console/screen.hpp"
#include "support/data_directory.hpp"
#include "support/fake_host_files.hpp"

namespace kelvoran::testing {

class ChannelsFixture : public ::testing::Test {
protected:
    static void putFile(const std::string& name, const std::string& bytes) { testing::writeFile(name, bytes); }
    static std::string fileBytes(const std::string& name) { return testing::readFile(name); }
    // The names in the test's directory.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory_.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    DataDirectory directory_;
    Screen screen_;
    FakeHostFiles files_;
};

}  // namespace kelvoran::testing
