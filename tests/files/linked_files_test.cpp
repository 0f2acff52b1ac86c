// Data files kept as symbolic links: read through, saved by replacing the file
// at the end of the chain, the links left as they were; what is not a regular
// file at the end, or no end, refused.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "errors/errors.hpp"
#include "files/channels.hpp"
#include "console/screen.hpp"
#include "support/data_directory.hpp"
#include "support/fake_host_files.hpp"
#include "support/run_error.hpp"

namespace kelvoran {
namespace {

namespace fs = std::filesystem;
using testing::runErrorOf;

using testing::tree;

std::string writtenThrough(Channels& channels, const std::string& name, const std::string& line) {
    channels.open(name, 1, ChannelMode::writing);
    channels.write(1, line, true);
    channels.close(1);
    return line + "\r\n";
}

struct Chain {
    const char* name;
    std::function<void()> make;  // lays out the links and the file at their end
    const char* opened;          // the name the program opens
    const char* end;             // the file at the end of the chain
};

const Chain chains[] = {
    {"a link beside its file", [] { fs::create_symlink("CAR.TXT", "LINK.TXT"); }, "LINK.TXT", "CAR.TXT"},
    {"a link under another letter case", [] { fs::create_symlink("CAR.TXT", "LINK.TXT"); }, "link.txt", "CAR.TXT"},
    // The second link's target is taken from its own folder, not from the current one.
    {"two relative links into other folders", [] {
         fs::create_directories("store/real");
         fs::create_symlink("real/CAR.TXT", "store/B.TXT");
         fs::create_symlink("store/B.TXT", "LINK.TXT");
     }, "LINK.TXT", "store/real/CAR.TXT"},
    {"an absolute link", [] {
         fs::create_directory("elsewhere");
         fs::create_symlink(fs::absolute("elsewhere/CAR.TXT"), "LINK.TXT");
     }, "LINK.TXT", "elsewhere/CAR.TXT"},
};

class LinkedFiles : public ::testing::TestWithParam<Chain> {
protected:
    testing::DataDirectory directory_;
    Screen screen_;
    testing::FakeHostFiles files_;
};

// The temporary file is in the folder of the file at the end, so that the
// rename replaces it atomically, and that file keeps its permissions.
TEST_P(LinkedFiles, AreReadThroughAndSavedAtTheEndOfTheChain) {
    const Chain& chain = GetParam();
    chain.make();
    testing::writeFile(chain.end, "old\r\n");
    fs::permissions(chain.end, fs::perms(0640));
    std::map<std::string, std::string> expected = tree();
    Channels channels(screen_, files_);

    channels.open(chain.opened, 1, ChannelMode::reading);
    EXPECT_EQ(channels.readText(1), "old");
    channels.close(1);

    channels.open(chain.opened, 1, ChannelMode::writing);
    channels.write(1, "new", true);
    const std::string folder = fs::path(chain.end).parent_path().string();
    int besideTheEnd = 0;
    for (const auto& entry : fs::directory_iterator(folder.empty() ? "." : folder))
        besideTheEnd += isTemporaryName(entry.path().filename().string());
    EXPECT_EQ(besideTheEnd, 1);
    channels.close(1);

    expected[chain.end] = "new\r\n";
    EXPECT_EQ(tree(), expected);
    EXPECT_EQ(fs::status(chain.end).permissions(), fs::perms(0640));
}

// A save that fails leaves the file at the end as it was, and no temporary
// file beside it.
TEST_P(LinkedFiles, AFailedSaveKeepsTheFileAtTheEnd) {
    const Chain& chain = GetParam();
    chain.make();
    testing::writeFile(chain.end, "old\r\n");
    const auto before = tree();
    files_.failOn(testing::HostCall::write, ENOSPC);
    Channels channels(screen_, files_);
    channels.open(chain.opened, 1, ChannelMode::writing);
    channels.write(1, "new", true);
    EXPECT_EQ(runErrorOf([&] { channels.close(1); }), err::diskFull);
    EXPECT_EQ(tree(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, LinkedFiles, ::testing::ValuesIn(chains),
                         [](const ::testing::TestParamInfo<Chain>& param) {
                             std::string name;
                             for (const char c : std::string(param.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// A link that leads nowhere is a missing file to read; a save creates the
// file where it leads.
TEST(LinkedFilesDangling, AreMissingToReadAndCreatedWhereTheyLeadWhenSaved) {
    testing::DataDirectory directory;
    fs::create_directory("store");
    fs::create_symlink("store/CAR.TXT", "LINK.TXT");
    Screen screen;
    testing::FakeHostFiles files;
    Channels channels(screen, files);
    EXPECT_EQ(runErrorOf([&] { channels.open("LINK.TXT", 1, ChannelMode::reading); }), err::fileNotFound);
    const std::string bytes = writtenThrough(channels, "LINK.TXT", "new");
    EXPECT_EQ(tree(), (std::map<std::string, std::string>{
                          {"LINK.TXT", "-> store/CAR.TXT"}, {"store", "kind 2"}, {"store/CAR.TXT", bytes}}));
}

// Today's refusal (75) both ways, at once even for a FIFO nobody writes, and
// nothing changes.
TEST(LinkedFilesRefused, ToWhatIsNoRegularFileOrToNoEnd) {
    struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a FIFO", [] { ::mkfifo("fifo", 0644); fs::create_symlink("fifo", "LINK.TXT"); }},
        {"a directory", [] { fs::create_directory("folder"); fs::create_symlink("folder", "LINK.TXT"); }},
        {"a device", [] { fs::create_symlink("/dev/null", "LINK.TXT"); }},
        {"itself", [] { fs::create_symlink("LINK.TXT", "LINK.TXT"); }},
        {"a loop of two", [] {
             fs::create_symlink("OTHER.TXT", "LINK.TXT");
             fs::create_symlink("LINK.TXT", "OTHER.TXT");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::DataDirectory directory;
        c.make();
        const auto before = tree();
        Screen screen;
        testing::FakeHostFiles files;
        Channels channels(screen, files);
        EXPECT_EQ(runErrorOf([&] { channels.open("LINK.TXT", 1, ChannelMode::reading); }), err::pathFileAccess);
        EXPECT_EQ(runErrorOf([&] { channels.open("LINK.TXT", 1, ChannelMode::writing); }), err::pathFileAccess);
        EXPECT_FALSE(channels.isOpen(1));
        EXPECT_EQ(tree(), before);
    }
}

// Links are told apart in any letter case, whether they lead anywhere or not.
TEST(LinkedFilesNamed, AreKnownAsLinks) {
    testing::DataDirectory directory;
    testing::writeFile("PLAIN.TXT", "x");
    fs::create_symlink("PLAIN.TXT", "LINK.TXT");
    fs::create_symlink("nowhere", "DANGLING.TXT");
    Screen screen;
    testing::FakeHostFiles files;
    const Channels channels(screen, files);
    EXPECT_TRUE(channels.isLink("link.txt"));
    EXPECT_TRUE(channels.isLink("DANGLING.TXT"));
    EXPECT_FALSE(channels.isLink("PLAIN.TXT"));
    EXPECT_FALSE(channels.isLink("MISSING.TXT"));
    EXPECT_FALSE(channels.isLink("../LINK.TXT"));
}

}  // namespace
}  // namespace kelvoran
