/*
 * Checks that debug messages are dropped in a release build and, in a debug build, are queued and
 * written later on the main thread. A DoOnMainThread component holds the queue, a step drains it,
 * and the captured log shows the result. The build flag is set at the top of each test because
 * both share the same setting.
 */
#include "game/core/MyDebug.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/BuildSettings.h"
#include "game/core/DoOnMainThread.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class MyDebugTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine().scenes().CreateScene("Main");
        eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
        frames(1);
    }
    // Error lines get the prefix E and the rest I, so one comparison covers level, text and order.
    std::vector<std::string> linesWith(const std::string& fragment) {
        std::vector<std::string> out;
        for (const auto& line : log.lines()) {
            if (line.text.find(fragment) != std::string::npos) {
                out.push_back((line.level == eng::Log::Level::Error ? "E " : "I ") + line.text);
            }
        }
        return out;
    }
};

TEST_F(MyDebugTest, ReleaseBuildWritesNothingFromAnyThread) {
    BuildSettings::SetDebugForTests(false);
    std::thread([] {
        MyDebug::LogError("dev: worker");
        MyDebug::Log("dev: worker info");
    }).join();
    MyDebug::Log("dev: main");
    // The message is dropped before it is queued, so a release build does not even pay for a pass
    // over it.
    EXPECT_EQ(DoOnMainThread::PendingCount(), 0u);
    step(0.2f);
    EXPECT_TRUE(linesWith("dev:").empty());
}

TEST_F(MyDebugTest, DebugBuildWritesOnTheMainThreadAtTheNextPassInPostingOrder) {
    BuildSettings::SetDebugForTests(true);
    // Joining at once guarantees that A is queued before B is posted. Without it the order would
    // depend on the scheduler.
    std::thread([] { MyDebug::LogError("dev: A"); }).join();
    MyDebug::Log("dev: B");
    EXPECT_TRUE(linesWith("dev:").empty());  // queued, not written yet
    step(0.1f);
    EXPECT_EQ(linesWith("dev:"), (std::vector<std::string>{"E dev: A", "I dev: B"}));
}

}  // namespace
