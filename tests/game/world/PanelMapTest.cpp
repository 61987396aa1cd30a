/*
 * Drives the map page and the teleport window as instantiated prefabs inside a test region and
 * checks what they show. The map tests change the player's saved places, the avatar, the region
 * name or the egg collection, then either reopen the page or run a frame, and read the marker
 * positions, visibility and sprites back. The teleport test replaces the video presenter so that
 * it can choose the outcome, presses the button and looks at the avatar and the menu state. Shared
 * singletons such as the player, the current collection and the time scale carry state between
 * steps, so the order of calls matters.
 */
#include "game/world/PanelMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/MApplication.h"
#include "game/player/CollectingController.h"
#include "game/player/MyPlayer.h"
#include "game/services/MyAppodeal.h"
#include "game/world/PanelTeleport.h"
#include "game/world/UniqueObject.h"
#include "platform/services/LocalAdService.h"
#include "tests/game/persistence/RegionFixture.h"

namespace {

// The real map page in a region with the avatar, shown once it is made.
class PanelMapTest : public test::RegionTest {
protected:
    // A failed assertion here makes gtest skip the test body, so the tests use page and map
    // without checking them.
    void SetUp() override {
        RegionTest::SetUp();
        page = eng::Instantiate("prefabs/ui/PanelMap");
        ASSERT_NE(page, nullptr);
        map = page->GetComponent<PanelMap>();
        ASSERT_NE(map, nullptr);
    }

    // Shows the page again, as the menu does when its tab is chosen.
    void reopen() {
        // The page is already showing, so it has to go off first for the second call to count as a
        // new showing.
        page->SetActive(false);
        page->SetActive(true);
    }
    // The map with the design's picture scale: 350 map units for 1300 m.
    void useDefaultScale() {
        // Both lengths are set before Init(), which derives mapToReal from them: 350 / 1300, about
        // 0.269 units a metre.
        map->mapLenght = 350;
        map->realLength = 1300;
        map->Init();
    }
    void face(eng::Vector3 at, float heading) {
        avatar->SetPosition(at, eng::Quaternion::euler(0, heading, 0));
    }
    static eng::Vector2 at(const eng::Ref<eng::RectTransform>& marker) {
        // Map points to a thousandth of a unit: float products.
        const eng::Vector2 p = marker->anchoredPosition();
        // Rounding lets the tests compare with exact equality: a product such as -174.99998 reads
        // as -175.
        return {std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000};
    }
    static bool shown(const eng::Ref<eng::RectTransform>& marker) {
        return marker->gameObject()->activeSelf();
    }

    // A collection of eggs at the given points, the ones listed in `waiting` despawned.
    CollectingController* collection(const std::vector<eng::Vector3>& eggs, std::vector<int> waiting = {}) {
        // The map is not told about the new collection here; a test calls reopen() afterwards to
        // have the markers updated.
        eng::GameObject* holder = eng::GameObject::Create("Nasatoceratops_Eggs");
        auto* made = holder->AddComponent<CollectingController>();
        for (std::size_t i = 0; i < eggs.size(); ++i) {
            eng::GameObject* egg = eng::GameObject::Create("Egg_" + std::to_string(i));
            egg->transform()->setPosition(eggs[i]);
            auto* object = egg->AddComponent<UniqueObject>();
            // The numbers in waiting are zero-based positions in eggs. An egg not listed keeps its
            // initial state, which the map shows as ready to take.
            for (int w : waiting) {
                if (w == static_cast<int>(i)) {
                    object->thisState = UniqueObject::ResourceState::RESPAWN;
                }
            }
            made->NasatoceratopsEggs.emplace_back(object);
        }
        return made;
    }
    int shownEggs() const {
        int count = 0;
        for (const auto& marker : map->Eggs) {
            // The && binds tighter than the ?:, so a marker that is null or switched off adds 0.
            count += marker && marker->gameObject()->activeSelf() ? 1 : 0;
        }
        return count;
    }

    eng::GameObject* page = nullptr;
    PanelMap* map = nullptr;
};

// A position of all zeros stands for no bed or grave. Otherwise x and z are scaled and the height
// is dropped: {1300, 7, -650} gives 1300 * 350 / 1300 = 350 and -650 * 350 / 1300 = -175. In a
// cave the position is ignored in favour of the stump point.
TEST_F(PanelMapTest, BedAndGraveShowWhereTheyWereLeftOrHideWhenThereIsNone) {
    const eng::Vector2 stump{114, -122};  // the content's stump point
    const struct {
        eng::Vector3 bed;
        std::string region;
        bool shown;
        eng::Vector2 expected;
    } cases[] = {
        {{0, 0, 0}, "Island_1", false, {0, 0}},
        {{1300, 7, -650}, "Island_1", true, {350, -175}},
        {{3, 1, 4}, "Cave_Island_1_Tree", true, stump},
        {{3, 1, 4}, "Cave_Deep", true, stump},  // any region named with "Cave"
    };
    MyPlayer& player = MyPlayer::instance();
    for (const auto& c : cases) {
        useDefaultScale();
        map->StumpPosition = stump;
        // Moves the marker off its place so that a result left over from the previous case, or
        // never written, cannot pass.
        map->Bed->setAnchoredPosition({9, 9});
        player.bedPosition = c.bed;
        player.bedRegion = c.region;
        player.diePosition = c.bed;
        player.dieRegion = c.region;
        reopen();
        EXPECT_EQ(shown(map->Bed), c.shown) << c.region;
        EXPECT_EQ(at(map->Bed), c.expected) << c.region;
        EXPECT_EQ(shown(map->Grave), c.shown) << c.region;
        EXPECT_EQ(at(map->Grave), c.expected) << c.region;
    }
    EXPECT_NEAR(map->mapToReal, 350.0f / 1300.0f, 1e-6f);
}

TEST_F(PanelMapTest, ThePlayerMarkerFollowsEveryFrameAndTurnsWithTheHeading) {
    useDefaultScale();
    const struct {
        float heading;
        float turn;
    } cases[] = {{0, 270}, {90, 180}, {180, 90}, {270, 0}};
    // The expected turn is 270 minus the heading, so a clockwise quarter turn of the avatar takes
    // 90 degrees off the marker's z angle.
    for (const auto& c : cases) {
        face({1300, 40, -650}, c.heading);
        frames(1);
        EXPECT_EQ(at(map->MapPlayer), eng::Vector2(350, -175));
        const float z = map->MapPlayer->transform()->localRotation().eulerAngles().z;
        // Adding 360 before the remainder folds a negative angle into the expected range: -90
        // becomes 270.
        EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), c.turn, 1e-3f) << c.heading;
    }

    // Only the tree cave's floor is off the map; other caves follow the avatar.
    face({260, 0, 260}, 0);
    island->Region = "Cave_Island_1_Tree";
    frames(1);
    EXPECT_EQ(at(map->MapPlayer), map->StumpPosition);
    // Unlike the bed and grave, which go to the stump for a name containing "Cave", the avatar is
    // still plotted here: 260 * 350 / 1300 = 70.
    island->Region = "Cave_Other";
    frames(1);
    EXPECT_EQ(at(map->MapPlayer), eng::Vector2(70, 70));
}

TEST_F(PanelMapTest, EggMarkersAreMadeOnceAndShowWhetherTheEggCanBeTaken) {
    collection({{10, 0, 10}, {-20, 3, 5}, {0, 0, -30}}, {1});
    reopen();
    // Fatal checks, because the lines below index into both lists.
    ASSERT_EQ(map->Eggs.size(), 3u);
    ASSERT_EQ(map->EggIndicatorsImage.size(), 3u);
    EXPECT_EQ(at(map->Eggs[1]), eng::Vector2(-40, 10));  // two map units a metre
    EXPECT_EQ(map->EggIndicatorsImage[0]->sprite, map->EggActive);
    EXPECT_EQ(map->EggIndicatorsImage[1]->sprite, map->EggRespawn);
    EXPECT_EQ(map->EggIndicatorsImage[2]->sprite, map->EggActive);
    EXPECT_FALSE(map->EggFirstTime);
    EXPECT_FALSE(map->Egg->gameObject()->activeSelf()) << "the template stays hidden";
    EXPECT_EQ(map->Eggs[0]->transform()->parent(), map->Egg->transform()->parent());

    // The first markers fade in on real time, the game paused behind the menu.
    eng::Time::setTimeScale(0);
    EXPECT_LT(map->EggIndicatorsImage[0]->color.a, 0.01f);
    // With the time scale at 0, scaled time stands still, so the fade can finish in these 1.6
    // seconds only on unscaled time.
    step(1.6f);
    EXPECT_NEAR(map->EggIndicatorsImage[0]->color.a, 1.0f, 1e-4f);
    // The time scale is global, so it is put back before the test goes on.
    eng::Time::setTimeScale(1);

    reopen();
    reopen();
    EXPECT_EQ(map->Eggs.size(), 3u) << "no new markers on reopening";
    EXPECT_EQ(shownEggs(), 3);
}

TEST_F(PanelMapTest, EggMarkersBeyondTheCollectionHideAndARegionWithoutOneShowsNone) {
    CollectingController* first = collection({{10, 0, 10}, {-20, 3, 5}, {0, 0, -30}});
    reopen();
    ASSERT_EQ(shownEggs(), 3);

    // Another region's collection with fewer eggs.
    eng::DestroyImmediate(first->gameObject());
    // The old collection is destroyed at once, not at the end of the frame, so it is gone before
    // its successor is made.
    collection({{1, 0, 1}});
    reopen();
    // Surplus markers are hidden but kept for reuse: three in the list, one showing.
    EXPECT_EQ(map->Eggs.size(), 3u);
    EXPECT_EQ(shownEggs(), 1);
    EXPECT_EQ(at(map->Eggs[0]), eng::Vector2(2, 2));

    // A region with no collection: the destroyed one is not read.
    eng::DestroyImmediate(CollectingController::instance->gameObject());
    ASSERT_EQ(CollectingController::instance, nullptr);
    reopen();
    EXPECT_EQ(shownEggs(), 0);
}

// An egg destroyed with its object leaves no marker behind: the live ones take the first markers.
TEST_F(PanelMapTest, AnEggThatIsGoneLeavesNoMarker) {
    CollectingController* eggs = collection({{10, 0, 10}, {-20, 3, 5}, {0, 0, -30}});
    reopen();
    ASSERT_EQ(shownEggs(), 3);
    eng::DestroyImmediate(eggs->NasatoceratopsEggs[1]->gameObject());
    reopen();
    EXPECT_EQ(shownEggs(), 2);
    // The third egg moves up to the second marker: z -30 at two units a metre gives -60.
    EXPECT_EQ(at(map->Eggs[1]), eng::Vector2(0, -60));
}

TEST_F(PanelMapTest, TheZoomScalesThePictureWithItsMarkers) {
    EXPECT_EQ(map->mapScale, 1.0f) << "the slider's value at the first showing";
    map->Zoom->setValue(1.5f);
    EXPECT_EQ(map->mapScale, 1.5f);
    EXPECT_EQ(map->Content->transform()->localScale(), eng::Vector3(1.5f, 1.5f, 1));
    // The slider clamps the 5, so the scale ends at the slider's maximum.
    map->Zoom->setValue(5);  // beyond the slider's range
    EXPECT_EQ(map->mapScale, map->Zoom->maxValue());
}

TEST_F(PanelMapTest, AMapWithoutARealLengthWarnsAndKeepsTheMarkersAtTheOrigin) {
    map->realLength = 0;
    // Clearing the flag makes the reopened page set up its scale again, this time with the zero
    // length. The avatar stands away from the origin, so a marker at (0, 0) is not just its true
    // position.
    map->isInit = false;
    face({100, 0, 100}, 0);
    reopen();
    EXPECT_EQ(at(map->MapPlayer), eng::Vector2(0, 0));
    EXPECT_TRUE(log.contains("realLength"));
}

// The teleport window in the HUD, with rewarded videos whose outcome each case sets.
class PanelTeleportTest : public test::RegionTest {
protected:
    void SetUp() override {
        RegionTest::SetUp();
        eng::GameObject::Create("MainThread")->AddComponent<DoOnMainThread>();
        ads = std::make_shared<plat::LocalAdService>();
        // The service is in place before Init() runs. The fixture keeps its own share of it so
        // that a test can still change the presenter later.
        MyAppodeal::SetService(ads);
        MyAppodeal::Instance().Init();
        ads->waitIdle();
        step(0.15f);
        eng::GameObject* made = eng::Instantiate("prefabs/ui/PanelTeleport");
        ASSERT_NE(made, nullptr);
        window = made->GetComponent<PanelTeleport>();
        manager->NewGame(0);
    }
    void answer() {
        // One round lets the service finish its pending work and then runs frames for the game to
        // take up the result. The second round covers work that the first one set off.
        for (int i = 0; i < 2; ++i) {
            ads->waitIdle();
            step(0.15f);
        }
    }

    std::shared_ptr<plat::LocalAdService> ads;
    PanelTeleport* window = nullptr;
};

TEST_F(PanelTeleportTest, TheWindowMovesThePlayerToTheShelterOnlyForAWatchedVideo) {
    const struct {
        plat::AdOutcome outcome;
        bool moved;
    } cases[] = {{plat::AdOutcome::Skipped, false},
                 {plat::AdOutcome::Failed, false},
                 {plat::AdOutcome::Finished, true}};
    std::vector<std::string> placements;
    plat::AdOutcome outcome = plat::AdOutcome::Finished;
    // The presenter captures placements and outcome by reference, so assigning outcome in the loop
    // decides how the next video ends.
    ads->setPresenter(
        [&](plat::AdType, const std::string& placement, std::function<void(plat::AdOutcome)> finish) {
            placements.push_back(placement);
            finish(outcome);
        });
    for (const auto& c : cases) {
        // Takes the avatar away from the spawn point; otherwise the position check could not tell
        // a teleport from standing still.
        moveTo(80);
        window->Show();
        ASSERT_TRUE(window->gameObject()->activeSelf());
        EXPECT_TRUE(MApplication::fullMenu());
        outcome = c.outcome;

        window->TeleportButtonClicl();
        answer();

        EXPECT_EQ(avatar->position() == kSpawn, c.moved) << "no shelter stands: the spawn point";
        // After a skipped or failed video the window stays open and the full menu flag stays set,
        // so the player can try again.
        EXPECT_EQ(window->gameObject()->activeSelf(), !c.moved);
        EXPECT_EQ(MApplication::fullMenu(), !c.moved);
    }
    // Three presses, one video each: an unrewarded attempt still asks for a video, under the same
    // placement.
    EXPECT_EQ(placements, std::vector<std::string>(3, "Free_Template"));
    // The presenter refers to locals of this test and the service can outlive them, so it is
    // removed before they go out of scope.
    ads->setPresenter(nullptr);
}

}  // namespace
