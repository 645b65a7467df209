/*
 * Checks that a pause advances the virtual clock by exactly the requested time, keeps keys and
 * sound served meanwhile, and ends early when the window closes.
 */
#include <gtest/gtest.h>

#include "platform/pause.h"
#include "support/virtual_fixture.h"

namespace {

class PauseTest : public VirtualTest {};

TEST_F(PauseTest, WaitsTheGivenVirtualTimeAndReturnsAtOnceForNothing) {
    struct Case {
        uint32_t start;
        int32_t ms;
        uint32_t waited;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0, -1, 0},
        {0, INT32_MIN, 0},
        {1000, 1, 1},
        {1000, 250, 250},
        {0xFFFFFF00u, 250, 250},  // the tick counter wraps during the wait
        {0xFFFFFFFFu, 1, 1},
    };
    for (const Case& c : cases) {
        vplat::SetClock(c.start);
        common::Pause(c.ms);
        // Unsigned subtraction measures across the wrap: from 0xFFFFFFFF a 1 ms pause ends at 0,
        // and 0 - 0xFFFFFFFF is 1.
        EXPECT_EQ(platform::TickCount() - c.start, c.waited) << "Pause(" << c.ms << ") from " << c.start;
    }
}

TEST_F(PauseTest, KeepsServingTheWindowWhileWaiting) {
    // Keys come in and sound plays during the wait; a close ends it.
    vplat::KeyDown(common::keys::Escape, 100);
    vplat::CaptureAudio(true);
    common::Pause(250);
    EXPECT_EQ(vplat::PendingKeyEvents(), 0u);
    common::PollKeyboard();
    EXPECT_TRUE(common::KeyDown(common::keys::Escape));
    EXPECT_EQ(vplat::CapturedAudio().size(), 2u * 5512) << "250 ms of audio: 5512.5 frames, the half carried";

    // The close falls inside the next pause, which must leave by exception with the clock at 400
    // instead of finishing its 1000 ms.
    vplat::CloseWindowAt(400);
    EXPECT_THROW(common::Pause(1000), vplat::ProgramEnded);
    EXPECT_EQ(platform::TickCount(), 400u);
}

}  // namespace
