// The quit of the shipped game, played to a new game: what its save hooks write together.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "engine/core/AtomicWrite.h"
#include "engine/core/Engine.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/AtomicGet.h"
#include "tests/support/NewGameFixture.h"

namespace {

class QuitSaveTest : public test::NewGameTest {
protected:
    void TearDown() override {
        eng::setSyncObserverForTests({});
        NewGameTest::TearDown();
    }
};

// The save, the action log (what was added to it: its list of parts), the timers and the quest state of
// one moment: one commit at a quit or a focus loss, whose new copies are all synced before its one
// manifest.
TEST_F(QuitSaveTest, TheQuitOrAFocusLossWritesEveryRecordInOneCommit) {
    startNewGame();
    const struct {
        const char* event;
        std::function<void()> raise;
    } events[] = {
        {"focus loss", [this] { engine().notifyFocus(false); }},
        {"quit", [this] { engine().notifyQuit(); }},
    };
    for (const auto& e : events) {
        SCOPED_TRACE(e.event);
        step(3);
        // Something new in the action log since its last commit: the log writes only what was added.
        auto gathered = std::make_shared<Veldrin::Incendent::AtomicGet>();
        gathered->What = std::make_shared<Veldrin::Incendent::ActionEntityWhatItem>("Wood");
        gathered->What->Amount = 1;
        Veldrin::Incendent::AtomicActionChecker::AddAction(gathered);
        int manifests = 0;
        std::set<std::string> beforeManifest;
        eng::setSyncObserverForTests([&](eng::SyncKind kind, const std::filesystem::path& what) {
            const std::string name = what.filename().string();
            if (kind != eng::SyncKind::File) {
                return;
            }
            if (name.starts_with("manifest")) {
                ++manifests;
            } else if (manifests == 0) {
                beforeManifest.insert(name);
            }
        });
        const std::uint64_t before = eng::fsyncsIssued();
        e.raise();
        const std::uint64_t fsyncs = eng::fsyncsIssued() - before;
        eng::setSyncObserverForTests({});
        RecordProperty(std::string("fsyncs at ") + e.event, static_cast<int>(fsyncs));

        EXPECT_EQ(manifests, 1) << "commits; " << fsyncs << " fsyncs";
        for (const char* record : {"currentIncendentsTemp.xml", "timersTemp.xml",
                                   "atomicActionsLogPartsTemp.xml", "itemsTemp.xml", "balanceTemp.xml"}) {
            EXPECT_TRUE(beforeManifest.contains(record)) << record << " is not in the one commit";
        }
    }
}

}  // namespace
