#include "platform/manual_reset_event.h"
#include "test_application.h"

#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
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
            &receiver, [&] { ranOnWaitingThread = QThread::currentThreadId() == waitingThread; },
            Qt::BlockingQueuedConnection);
        done.Set();
    });
    done.Wait();
    worker.join();
    EXPECT_TRUE(ranOnWaitingThread);
}

TEST_F(ManualResetEventTest, ReleasesEveryWaiterIncludingThreadsWithoutEventLoop)
{
    // The event is set only once all three threads block in Wait: one with an event loop,
    // two without.
    zq::ManualResetEvent start;
    std::atomic<int> released = 0;
    std::atomic<bool> hadEventLoop = false;
    std::unique_ptr<QThread> withLoop(QThread::create([&] {
        hadEventLoop = QThread::currentThread()->eventDispatcher() != nullptr;
        start.Wait();
        ++released;
    }));
    withLoop->start();
    const auto wait = [&] {
        start.Wait();
        ++released;
    };
    std::thread first(wait);
    std::thread second(wait);
    while (start.WaitingThreads() < 3)
        std::this_thread::yield();
    EXPECT_EQ(released, 0);
    start.Set();
    first.join();
    second.join();
    withLoop->wait();
    EXPECT_EQ(released, 3);
    EXPECT_TRUE(hadEventLoop);
    EXPECT_EQ(start.WaitingThreads(), 0);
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
