// The source folders are layers: every include of src/ points down, never up
// and never sideways into another screen folder. When it fails, move the code
// down or let the program layer pass it in; the table of layers stays as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace kelvoran {
namespace {

namespace fs = std::filesystem;

// From the ground up; the screen folders share one level and know nothing of each other.
const std::map<std::string, int> layerOf = {
    {"errors", 0}, {"text", 1},    {"files", 2},   {"console", 3}, {"core", 4},
    {"directory", 5}, {"editing", 5}, {"reports", 5}, {"program", 6}, {"", 7},
};

std::string topFolder(const std::string& folder) { return folder.substr(0, folder.find('/')); }

// folder and included are folders relative to src/ ("" for src/ itself).
bool includeAllowed(const std::string& folder, const std::string& included) {
    if (included == folder) return true;
    // A sub-folder builds on its parent (the terminal backend on the console).
    if (folder.starts_with(included + "/")) return true;
    const auto from = layerOf.find(topFolder(folder));
    const auto to = layerOf.find(topFolder(included));
    if (from == layerOf.end() || to == layerOf.end()) return false;
    return to->second < from->second;
}

TEST(Layers, IncludeRule) {
    struct Case {
        const char *folder, *included;
        bool allowed;
    } cases[] = {
        {"core", "console", true},          {"console", "core", false},
        {"directory", "core", true},        {"directory", "reports", false},
        {"editing", "directory", false},    {"program", "reports", true},
        {"console/terminal", "console", true}, {"console", "console/terminal", false},
        {"files", "text", true},            {"text", "files", false},
        {"errors", "text", false},          {"", "program", true},
        {"core", "somewhere", false},       {"core", "core", true},
    };
    for (const Case& c : cases) EXPECT_EQ(includeAllowed(c.folder, c.included), c.allowed) << c.folder << " -> " << c.included;
}

TEST(Layers, EveryIncludeOfTheSourcesPointsDown) {
    const fs::path root = KELVORAN_SOURCE_DIR;
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".hpp") continue;
        ++files;
        const std::string name = fs::relative(entry.path(), root).generic_string();
        const std::string folder = fs::relative(entry.path().parent_path(), root).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::string target = match[1];
            const std::size_t slash = target.rfind('/');
            const std::string included = slash == std::string::npos ? folder : target.substr(0, slash);
            EXPECT_TRUE(includeAllowed(folder == "." ? "" : folder, included))
                << "src/" << name << ":" << number << ": includes \"" << target << "\", which is not below it";
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace kelvoran
