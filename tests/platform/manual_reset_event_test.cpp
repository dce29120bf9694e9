#include "platform/manual_reset_event.h"
#include "test_application.h"

#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class ManualResetEventTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

TEST_F(ManualResetEventTest, StaysSetUntilReset)
{
    zq::ManualResetEvent event;
    EXPECT_FALSE(event.IsSet());
    event.Set();
    event.Wait();
    event.Wait();  // still set: a second wait returns at once
    EXPECT_TRUE(event.IsSet());
    event.Reset();
    EXPECT_FALSE(event.IsSet());
    EXPECT_TRUE(zq::ManualResetEvent(true).IsSet());
}

TEST_F(ManualResetEventTest, WaitingThreadRunsCallsOtherThreadsSendIt)
{
    // The worker can only set the event after the waiting thread has run its blocking call,
    // so a wait that stopped delivering would never end.
    zq::ManualResetEvent done;
    QObject receiver;
    std::atomic<bool> ranOnWaitingThread = false;
    const Qt::HANDLE waitingThread = QThread::currentThreadId();
    std::thread worker([&] {
        QMetaObject::invokeMethod(
            &receiver,
            [&] { ranOnWaitingThread = QThread::currentThreadId() == waitingThread; },
            Qt::BlockingQueuedConnection);
        done.Set();
    });
    done.Wait();
    worker.join();
    EXPECT_TRUE(ranOnWaitingThread);
}

TEST_F(ManualResetEventTest, ReleasesEveryWaiterIncludingThreadsWithoutEventLoop)
{
    zq::ManualResetEvent start;
    zq::ManualResetEvent ready;
    std::atomic<int> released = 0;
    std::thread first([&] {
        start.Wait();
        ++released;
    });
    std::thread second([&] {
        start.Wait();
        ++released;
        ready.Set();
    });
    start.Set();
    ready.Wait();
    first.join();
    second.join();
    EXPECT_EQ(released, 2);
}

TEST_F(ManualResetEventTest, TwoEventsHandABufferBackAndForth)
{
    // The shape of a conversion: each side waits for the other's event, then resets it.
    zq::ManualResetEvent filled;
    zq::ManualResetEvent emptied;
    int buffer = 0;
    int total = 0;
    std::thread producer([&] {
        for (int block = 1; block <= 50; ++block) {
            buffer = block;
            filled.Set();
            emptied.Wait();
            emptied.Reset();
        }
    });
    for (int block = 1; block <= 50; ++block) {
        filled.Wait();
        filled.Reset();
        total += buffer;
        emptied.Set();
    }
    producer.join();
    EXPECT_EQ(total, 50 * 51 / 2);
}

}  // namespace
