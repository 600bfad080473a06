/*
 * Feeds CutFrames with chunks of bytes as a socket might deliver them, then checks which texts
 * land in the queue, what stays in the buffer and when it refuses. A frame is the text between a
 * '#' and the next '!'. The buffer carries unfinished bytes from one call to the next, so one
 * buffer and one queue have to serve a whole stream. A false result means that too much unfinished
 * data has piled up.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "net/Framing.h"

namespace {

struct CutCase {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::string> frames; // queued after the last read
    std::string rest;                // left in the buffer
};

TEST(Framing, CutsFramesOutOfTheByteStream) {
    const CutCase cases[] = {
        {"one read", {"#abc!"}, {"abc"}, ""},
        {"split over two reads", {"#ab", "c!"}, {"abc"}, ""},
        {"two frames in one read", {"#a!#b!"}, {"a", "b"}, ""},
        {"stray bytes before '#'", {"xyz#a!"}, {"a"}, ""},
        {"'!' ahead of every '#'", {"zz!#a!"}, {"a"}, ""},
        {"empty frame", {"#!"}, {}, ""},
        {"second '#' stays inside", {"#a#b!"}, {"a#b"}, ""},
        {"unfinished frame waits", {"#ab"}, {}, "#ab"},
        {"'!' alone waits for a '#'", {"x!"}, {}, "x!"},
        {"'!'s ahead of an unfinished frame", {"x!!y#a"}, {}, "y#a"},
        {"'!'s ahead of a frame in a later read", {"!!x!", "y#a!"}, {"a"}, ""},
        {"frame then unfinished", {"#a!#bc"}, {"a"}, "#bc"},
        {"marks split one per read", {"#", "a", "b", "!", "#", "!"}, {"ab"}, ""},
    };
    for (const CutCase& c : cases) {
        std::string buffer;
        std::deque<std::string> queue;
        // With "#ab" and "c!" the first call leaves "#ab" in the buffer, and the second completes
        // "abc" from both.
        for (const std::string& r : c.reads) ASSERT_TRUE(CutFrames(buffer, r.data(), r.size(), queue)) << c.name;
        EXPECT_EQ(std::vector<std::string>(queue.begin(), queue.end()), c.frames) << c.name;
        EXPECT_EQ(buffer, c.rest) << c.name;
    }
}

TEST(Framing, FrameWaitsUntilItsEndArrives) {
    std::string buffer;
    std::deque<std::string> queue;
    CutFrames(buffer, "#ab", 3, queue);
    EXPECT_TRUE(queue.empty());
    CutFrames(buffer, "c!", 2, queue);
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.front(), "abc");
}

TEST(Framing, EndMarksAheadOfAFrameAreDroppedInOnePass) {
    // A buffer full of '!' followed by a frame: the cut holds the queue mutex,
    // so it must not cost the square of the buffer (seconds for 1 MiB).
    std::string buffer;
    std::deque<std::string> queue;
    // Without a '#' the marks stay buffered; 8 below the cap leaves room for the 4 bytes that
    // follow.
    const std::string marks(kMaxReceiveBuffer - 8, '!');
    ASSERT_TRUE(CutFrames(buffer, marks.data(), marks.size(), queue));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(CutFrames(buffer, "#ab!", 4, queue));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(std::vector<std::string>(queue.begin(), queue.end()), std::vector<std::string>{"ab"});
    EXPECT_TRUE(buffer.empty());
}

TEST(Framing, APeerThatNeverEndsAFrameIsCutOffAtTheCap) {
    std::string buffer;
    std::deque<std::string> queue;
    const std::string chunk(64 * 1024, 'A');
    EXPECT_TRUE(CutFrames(buffer, "#", 1, queue));
    // Counts the '#' already sent. The loop may run past the cap by a chunk, so a cut that never
    // refuses leaves ok true instead of looping for ever.
    size_t fed = 1;
    bool ok = true;
    while (ok && fed <= kMaxReceiveBuffer + chunk.size()) {
        ok = CutFrames(buffer, chunk.data(), chunk.size(), queue);
        fed += chunk.size();
    }
    EXPECT_FALSE(ok);
    EXPECT_GT(fed, kMaxReceiveBuffer);
    EXPECT_TRUE(buffer.empty());
    EXPECT_TRUE(queue.empty());

    // Complete frames of any number never count against the cap.
    std::string frames;
    while (frames.size() <= kMaxReceiveBuffer) frames += "#" + chunk + "!";
    EXPECT_TRUE(CutFrames(buffer, frames.data(), frames.size(), queue));
    // Each frame takes 65,536 + 2 bytes of input, so this holds only if all of them were queued.
    EXPECT_EQ(queue.size() * (chunk.size() + 2), frames.size());
}

} // namespace
