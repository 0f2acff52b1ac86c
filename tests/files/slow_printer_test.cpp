// A printer that keeps taking, however slowly, is never at fault: only a
// printer that takes nothing for the stall time is. A FIFO read 16 KiB every
// 50 ms gets a send of 512 KiB whole, though the send lasts several stall times.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "console/screen.hpp"
#include "files/channels.hpp"
#include "support/data_directory.hpp"
#include "support/fake_host_files.hpp"
#include "support/run_error.hpp"

namespace kelvoran {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double stall = 0.3;
constexpr std::size_t sendSize = 512 * 1024, readSize = 16 * 1024;

// The bytes the channel sends for the text, as a printer file gets them.
std::string printedToAFile(Screen& screen, testing::FakeHostFiles& files, const std::string& text) {
    Channels channels(screen, files, PrinterSettings{"printer.out"});
    channels.open("LPT1", 1, ChannelMode::writing);
    channels.write(1, text);
    channels.close(1);
    return testing::readFile("printer.out");
}

TEST(SlowPrinter, AFifoReadSlowlyGetsALongSendWholeWithNoFault) {
    testing::DataDirectory directory;
    Screen screen;
    testing::FakeHostFiles files;
    std::string text;
    while (text.size() < sendSize) text += "Item " + std::to_string(text.size()) + " ";
    const std::string expected = printedToAFile(screen, files, text);
    ASSERT_GE(expected.size(), sendSize);

    ASSERT_EQ(::mkfifo("printer.fifo", 0600), 0);
    const int reader = ::open("printer.fifo", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string received;
    std::thread slowReader([&] {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        std::string block(readSize, '\0');
        while (received.size() < expected.size() && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const ssize_t got = ::read(reader, block.data(), block.size());
            if (got > 0) received.append(block.data(), static_cast<std::size_t>(got));
            if (got == 0 && !received.empty()) return;  // the printer was let go
        }
    });

    PrinterSettings printer{(directory.path() / "printer.fifo").string()};
    printer.stallSeconds = stall;
    Channels channels(screen, files, printer);
    const auto start = Clock::now();
    const int error = testing::runErrorOf([&] {
        channels.open("LPT1", 1, ChannelMode::writing);
        channels.write(1, text);
        channels.close(1);
    });
    const double taken = std::chrono::duration<double>(Clock::now() - start).count();
    slowReader.join();
    ::close(reader);

    EXPECT_EQ(error, 0);
    EXPECT_GT(taken, 3 * stall) << "the send lasts well beyond the stall time";
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected) << "the bytes as a printer file gets them";
}

}  // namespace
}  // namespace kelvoran
