/*
 * Checks the queue that carries actions from any thread to the main thread, inside an engine
 * without a display. AddAction fills a static queue that exists with or without a component; a
 * DoOnMainThread component drains it when enabled and then at intervals of real time. The tests
 * post actions, advance the engine with frames or step, and read what the actions recorded. Quit
 * handling, which the same component takes part in, is covered too.
 */
#include "game/core/DoOnMainThread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/BuildSettings.h"
#include "game/core/MApplication.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using ::testing::ElementsAre;

class DoOnMainThreadTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Main");
    }
    // The first drain pass runs as the component is enabled.
    DoOnMainThread* makeQueue(const std::string& name = "MainThread", eng::Scene* scene = nullptr) {
        return eng::GameObject::Create(name, scene)->AddComponent<DoOnMainThread>();
    }
    // The entry is copied into the action and appended only when that action runs. A worker thread
    // may therefore call this without a lock on ran, which is touched by the pass alone.
    void post(const std::string& entry) {
        DoOnMainThread::AddAction([this, entry] { ran.push_back(entry); });
    }
    std::vector<std::string> ran;
};

TEST_F(DoOnMainThreadTest, RunsInOrderAndWhatAnActionPostsRunsInTheSamePass) {
    // Posted before the component exists: waits for its first pass.
    post("A");
    // D is posted while B runs, when C is already queued, so it comes after C. It also shows that
    // the thread running a pass can post without blocking on itself.
    DoOnMainThread::AddAction([this] {
        ran.push_back("B");
        post("D");
    });
    post("C");
    EXPECT_TRUE(ran.empty());
    makeQueue();
    EXPECT_THAT(ran, ElementsAre("A", "B", "C", "D"));
    EXPECT_EQ(DoOnMainThread::PendingCount(), 0u);
}

TEST_F(DoOnMainThreadTest, DrainsEveryTenthOfASecondOfRealTimeEvenWhilePaused) {
    makeQueue();
    // With scaled time standing still, only real time can make the next pass due.
    eng::Time::setTimeScale(0);
    post("paused");
    frames(2);  // 0.067 s: the next pass is not due yet
    EXPECT_TRUE(ran.empty());
    step(0.1f);
    EXPECT_THAT(ran, ElementsAre("paused"));
}

TEST_F(DoOnMainThreadTest, NullActionIsReportedAndSkipped) {
    makeQueue();
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug build" : "release build");
        BuildSettings::SetDebugForTests(debug);
        // Both builds share one log, so lines of the release round must not satisfy or spoil the
        // checks of the debug round.
        log.clear();
        ran.clear();
        post("before");
        DoOnMainThread::AddAction(nullptr);
        EXPECT_TRUE(log.contains("AddAction == null"));  // at once, in every build
        post("after");
        step(0.1f);
        EXPECT_THAT(ran, ElementsAre("before", "after"));
        // The developer log writes only in debug builds; its line was posted and ran in the same pass.
        EXPECT_EQ(log.contains("DoOnMainThread action == null"), debug);
    }
}

TEST_F(DoOnMainThreadTest, ThrowingActionEndsThePassAndTheRestRunsInTheNextOne) {
    makeQueue();
    post("A");
    DoOnMainThread::AddAction([] { throw std::runtime_error("boom"); });
    post("C");
    step(0.1f);
    EXPECT_THAT(ran, ElementsAre("A"));
    EXPECT_TRUE(log.contains("DoOnMainThread action failed: boom"));
    // The failed action has already left the queue and is not tried again; C alone is still
    // waiting.
    EXPECT_EQ(DoOnMainThread::PendingCount(), 1u);

    // The lock was released: another thread can post at once.
    std::thread([this] { post("from worker"); }).join();
    step(0.1f);
    EXPECT_THAT(ran, ElementsAre("A", "C", "from worker"));
}

TEST_F(DoOnMainThreadTest, WorkerPostingDuringAPassWaitsForItsEnd) {
    makeQueue();
    // Both flags are shared with the worker. The result below starts as true so that the test
    // fails if the action never runs.
    std::atomic<bool> posting{false};
    std::atomic<bool> posted{false};
    std::thread worker;
    bool returnedDuringPass = true;
    DoOnMainThread::AddAction([&] {
        worker = std::thread([&] {
            posting = true;
            DoOnMainThread::AddAction([this] { ran.push_back("worker"); });
            posted = true;
        });
        // Waits until the worker is about to post, then gives it 20 ms in which an unblocked
        // AddAction would return. Still finding posted false after that means the call is held
        // back by the running pass.
        while (!posting) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        returnedDuringPass = posted;
        ran.push_back("pass");
    });
    step(0.1f);
    // Joining has to wait until the pass is over: inside the action it would never end, since the
    // worker itself waits for that pass.
    worker.join();
    EXPECT_FALSE(returnedDuringPass);
    step(0.1f);
    EXPECT_THAT(ran, ElementsAre("pass", "worker"));
}

TEST_F(DoOnMainThreadTest, ActionsFromManyThreadsAllRunInEachThreadsOrder) {
    makeQueue();
    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    // Sized before the threads start, with one list for each. The lists need no lock because the
    // actions that fill them run in the pass, not on the posting threads. Order is checked within
    // a thread only, as the interleaving between threads is open.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&seen, t] {
            for (int i = 0; i < kEach; ++i) {
                DoOnMainThread::AddAction([&seen, t, i] { seen[t].push_back(i); });
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    step(0.1f);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) {
            ASSERT_EQ(seen[t][i], i);
        }
    }
}

TEST_F(DoOnMainThreadTest, SecondCopyDestroysItselfAndDrainingGoesOn) {
    // The first scene holds the queue; loading it again must not leave two of them.
    ASSERT_TRUE(loadScene("Logo"));
    ASSERT_EQ(eng::FindObjectsOfType<DoOnMainThread>().size(), 1u);
    ASSERT_TRUE(loadScene("Logo"));
    frames(1);
    auto queues = eng::FindObjectsOfType<DoOnMainThread>();
    ASSERT_EQ(queues.size(), 1u);
    // The survivor lives in the persistent scene, so loading a scene again does not take the queue
    // away.
    EXPECT_EQ(queues[0]->gameObject()->scene(), engine().scenes().persistentScene());

    int runs = 0;
    DoOnMainThread::AddAction([&runs] { ++runs; });
    step(0.1f);
    EXPECT_EQ(runs, 1);
}

// Counts the quit calls in a variable of the test and then forwards to the base, so the normal
// quit handling still takes place.
struct RecordingApplication : MApplication {
    explicit RecordingApplication(int& calls) : calls(calls) {}
    void OnApplicationQuit() override {
        ++calls;
        MApplication::OnApplicationQuit();
    }
    int& calls;
};

TEST_F(DoOnMainThreadTest, QuitRunsTheApplicationsQuitHandlingThenLogsTheRunTime) {
    makeQueue();
    step(2.0f);
    // No application object yet: only the log line.
    engine().notifyQuit();
    const std::string prefix = "Application ending after ";
    bool found = false;
    for (const auto& line : log.lines()) {
        if (line.text.rfind(prefix, 0) == 0) {
            found = true;
            EXPECT_EQ(line.level, eng::Log::Level::Info);
            // The number follows the prefix directly, and stof stops at the blank before
            // "seconds".
            EXPECT_NEAR(std::stof(line.text.substr(prefix.size())), 2.0f, 0.05f);
            EXPECT_TRUE(line.text.ends_with(" seconds")) << line.text;
        }
    }
    EXPECT_TRUE(found);

    // A new engine starts the run time from zero; the single frame below is a thirtieth of a
    // second, which gives the 0.0333 in the expected line.
    restartEngine();
    engine().scenes().CreateScene("Main");
    int calls = 0;
    MApplication::setInstance(std::make_unique<RecordingApplication>(calls));
    makeQueue();
    frames(1);  // hooks reach components that have started
    log.clear();
    engine().notifyQuit();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.contains("Application ending after 0.0333"));
}

// No component is created here, so nothing drains the queue and only the two calls under test can
// empty it.
TEST_F(DoOnMainThreadTest, ClearAndTheEngineResetEmptyTheQueue) {
    post("x");
    DoOnMainThread::Clear();
    EXPECT_EQ(DoOnMainThread::PendingCount(), 0u);
    post("y");
    eng::Engine::resetSingletons();
    EXPECT_EQ(DoOnMainThread::PendingCount(), 0u);
}

}  // namespace
