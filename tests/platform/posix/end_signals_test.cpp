// The end signals' handler: it notes each signal, wakes the pump, keeps errno, and stays.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/end_signals.h"

namespace {

class EndSignalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe2(pipe_, O_NONBLOCK | O_CLOEXEC), 0);
        platform::posix::CatchEndSignals(pipe_[1]);
    }
    void TearDown() override {
        platform::posix::ReleaseEndSignals();
        close(pipe_[0]);
        close(pipe_[1]);
    }
    size_t Drain() {
        char sink[4096];
        size_t total = 0;
        for (ssize_t n; (n = read(pipe_[0], sink, sizeof sink)) > 0;) total += static_cast<size_t>(n);
        return total;
    }
    int pipe_[2] = {-1, -1};
};

// Every signal, the second and later of a kind too, is noted and wakes the pump.
TEST_F(EndSignalsTest, EachSignalIsNotedAndWakesThePumpEveryTime) {
    for (int sig : {SIGTERM, SIGTERM, SIGINT, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        ASSERT_EQ(raise(sig), 0);
        EXPECT_EQ(Drain(), 1u);
        EXPECT_TRUE(platform::posix::TakeEndSignal());
        EXPECT_FALSE(platform::posix::TakeEndSignal()) << "once per signal";
    }
}

// A signal between a failed call and the check of its errno: the handler's own write fails
// too (the wake pipe is full), and the caller still finds the cause of its own failure.
TEST_F(EndSignalsTest, ASignalDuringAFailedWriteLeavesItsErrno) {
    const char byte = 0;
    while (write(pipe_[1], &byte, 1) == 1) {
    }
    ASSERT_EQ(errno, EAGAIN) << "the wake pipe is full";
    const char data[] = "saved game";
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        errno = 0;
        ASSERT_EQ(write(-1, data, sizeof data), -1);
        ASSERT_EQ(errno, EBADF);
        ASSERT_EQ(raise(sig), 0);
        EXPECT_EQ(errno, EBADF);
        EXPECT_TRUE(platform::posix::TakeEndSignal());
    }
}

// A signal ignored when the program started (nohup) stays ignored.
TEST(EndSignalsIgnored, ASignalIgnoredAtTheStartStaysIgnored) {
    int wake[2];
    ASSERT_EQ(pipe2(wake, O_NONBLOCK | O_CLOEXEC), 0);
    signal(SIGHUP, SIG_IGN);
    platform::posix::CatchEndSignals(wake[1]);
    ASSERT_EQ(raise(SIGHUP), 0);
    EXPECT_FALSE(platform::posix::TakeEndSignal());
    platform::posix::ReleaseEndSignals();
    signal(SIGHUP, SIG_DFL);
    close(wake[0]);
    close(wake[1]);
}

}  // namespace
