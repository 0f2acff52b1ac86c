#include "console/console.hpp"

#include <gtest/gtest.h>

#include "support/memory_backend.hpp"

namespace kelvoran {
namespace {

TEST(Console, ReadKeyNeverWaits) {
    MemoryBackend backend;
    Console console(backend);
    EXPECT_EQ(console.readKey(), "");
    EXPECT_EQ(backend.monotonicSeconds(), 0);
    backend.press(keys::f1);
    backend.press("a");
    EXPECT_EQ(console.readKey(), std::string("\0;", 2));  // keys in the order pressed
    EXPECT_EQ(console.readKey(), "a");
    EXPECT_EQ(backend.presents, 0);  // reading without waiting renders nothing
}

TEST(Console, WaitingRendersFirst) {
    MemoryBackend backend;
    Console console(backend);
    backend.pressAt(2.5, "k");
    EXPECT_FALSE(console.waitForKey(1.0));
    EXPECT_EQ(backend.presents, 1);
    EXPECT_EQ(console.waitKey(), "k");
    EXPECT_EQ(backend.monotonicSeconds(), 2.5);
    EXPECT_THROW(console.waitKey(), KeysExhausted);
}

TEST(Console, TonesFollowOneAnotherAndNoneWaitsForItself) {
    MemoryBackend backend;
    Console console(backend);
    const double tick = 1 / 18.2;
    console.playTone(1000, 1);
    EXPECT_EQ(backend.monotonicSeconds(), 0);  // the first starts at once
    console.playTone(2000, 1);
    console.playTone(3000, 2);
    EXPECT_NEAR(backend.monotonicSeconds(), 2 * tick, 1e-9);  // each waited for the one before
    EXPECT_EQ(backend.tones, (std::vector<RecordedTone>{{1000, tick}, {2000, tick}, {3000, 2 * tick}}));
    backend.sleepSeconds(1);
    console.playTone(400, 1);  // long after: no wait
    EXPECT_NEAR(backend.monotonicSeconds(), 2 * tick + 1, 1e-9);
}

// A key that waits, or that arrives while a tone waits for the one before, is
// never kept waiting: the tone is dropped. The next tone after it waits again.
TEST(Console, ATonePassesOverAKeyThatWaits) {
    MemoryBackend backend;
    Console console(backend);
    const double tick = 1 / 18.2;
    backend.press("a");
    console.playTone(1000, 1);
    console.playTone(2000, 1);
    EXPECT_EQ(backend.monotonicSeconds(), 0);
    EXPECT_EQ(console.readKey(), "a");
    backend.pressAt(0.02, "b");
    console.playTone(3000, 1);
    console.playTone(4000, 1);
    EXPECT_EQ(backend.monotonicSeconds(), 0.02) << "the wait ended with the key";
    EXPECT_EQ(console.readKey(), "b");
    console.playTone(5000, 1);
    EXPECT_NEAR(backend.monotonicSeconds(), tick, 1e-9) << "no key: it waits for the first to end";
    EXPECT_EQ(backend.tones, (std::vector<RecordedTone>{{1000, tick}, {5000, tick}}));
}

TEST(Console, EndOfProgramPromptDropsEarlierKeysAndTakesOne) {
    MemoryBackend backend;
    Console console(backend);
    console.screen().moveCursor(10, 5);
    backend.type("typed ahead");
    backend.pressLater("k");
    console.endOfProgramPrompt();
    EXPECT_EQ(backend.keysLeft(), 0u);  // the keys typed before were dropped, "k" answered
    EXPECT_EQ(backend.discards, 1);
    EXPECT_EQ(backend.rowText(11, 1, 31), "Hit any key to return to system");
    EXPECT_EQ(console.screen().rawRow(), 12);
    EXPECT_GT(backend.monotonicSeconds(), 0);  // the short pause
}

}  // namespace
}  // namespace kelvoran
