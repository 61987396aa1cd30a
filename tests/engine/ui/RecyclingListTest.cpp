/*
 * Tests a list of 1000 items in which a handful of holder objects are bound again and again as the
 * view moves over the items. SetUp builds a canvas, a clamped vertical ScrollRect and a
 * NumberList, wires them together and resets the list to 1000 items. The tests then move the list
 * by jumps, drags, wheel turns and timed scrolls, running frames in between. After a move they
 * mostly call expectHoldersMatchItems, which compares the shown holders with the list's own item
 * starts, item sizes and scroll offset.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RecyclingListAdapter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiBuild.h"
#include "tests/support/UiDriver.h"

namespace {

using uitest::Placement;

// Items of three heights; each holder's label shows the item it is bound to.
class NumberList : public eng::RecyclingListAdapter {
    ENGINE_COMPONENT(NumberList)
public:
    struct NumberHolder : eng::ListViewHolder {
        eng::Text* label = nullptr;
        // Must have run before UpdateViewsHolder, which uses label without a null check.
        void CollectViews() override { label = root->GetComponentInChildren<eng::Text>(); }
    };
    // Last count passed to OnItemCountChanged; -1 tells "not called yet" from a reset to 0 items.
    int counted = -1;
    int binds = 0;
    int made = 0;

protected:
    // Heights repeat 30, 40, 50, so a triple takes 120 px. Item 500 starts after 166 triples and
    // items 498 and 499: 19920 + 30 + 40 = 19990.
    float GetItemSize(int index) override { return 30.0f + 10.0f * static_cast<float>(index % 3); }
    std::unique_ptr<eng::ListViewHolder> CreateViewsHolder(int) override {
        // The counter gives each holder a name of its own. expectHoldersMatchItems finds labels by
        // path, so two holders with one name could not be told apart.
        eng::GameObject* item = uitest::rect(nullptr, "Holder" + std::to_string(made++));
        item->transform()->SetParent(scrollRect->content->transform(), false);
        uitest::rect(item, "Label", uitest::kStretch)->AddComponent<eng::Text>();
        auto holder = std::make_unique<NumberHolder>();
        holder->root = item;
        return holder;
    }
    void UpdateViewsHolder(eng::ListViewHolder& holder) override {
        ++binds;
        // The cast holds because CreateViewsHolder makes NumberHolder and no other type.
        static_cast<NumberHolder&>(holder).label->setText(std::to_string(holder.itemIndex));
    }
    void OnItemCountChanged(int, int count) override { counted = count; }
};
ENGINE_REGISTER_COMPONENT(NumberList, eng::RecyclingListAdapter)

class UiRecyclingList : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        test::addSyntheticEventSystem();
        eng::GameObject* canvas = uitest::canvas(engine());
        // The list covers x 100 to 300 and y 100 to 400 on the 800 x 600 screen. Its image makes
        // it a raycast target for the pointer tests.
        eng::GameObject* view =
            uitest::imageRect(canvas, "List", Placement{{0, 0}, {0, 0}, {0, 0}, {200, 300}, {100, 100}});
        scroll = view->AddComponent<eng::ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = eng::MovementType::Clamped;
        eng::GameObject* content = uitest::rect(view, "Content");
        scroll->content = eng::rectOf(content);
        list = view->AddComponent<NumberList>();
        list->scrollRect = scroll;
        frames(1);
        // The scroll rect and its content must be set by now, since CreateViewsHolder parents new
        // items under scrollRect->content.
        list->ResetItems(1000);
    }

    // Every shown holder is bound to its own item, with its label and place to match.
    void expectHoldersMatchItems() {
        const eng::Rect view = uitest::worldRect(scroll->gameObject());
        const float offset = list->scrollOffset();
        std::set<int> shown;
        for (const auto& h : list->visibleHolders()) {
            const int i = h->itemIndex;
            EXPECT_TRUE(shown.insert(i).second) << "item " << i << " bound twice";
            EXPECT_EQ(*test::readText(h->root->path() + "/Label"), std::to_string(i));
            const eng::Rect r = h->rect()->worldRect();
            // World y grows upward while item starts grow downward, hence the subtraction. With
            // the view's top at 400 and an offset of 240, item 7 starts at 270 and its top edge
            // lies at 400 - 30 = 370.
            EXPECT_NEAR(r.yMax(), view.yMax() - (list->itemStart(i) - offset), 1e-2) << "item " << i;
            EXPECT_NEAR(r.height, list->itemSize(i), 1e-3);
            EXPECT_NEAR(r.width, 200, 1e-3);
            // Shown holders overlap the view.
            EXPECT_LT(r.yMin(), view.yMax());
            EXPECT_GT(r.yMax(), view.yMin());
        }
        // Guards the rbegin and begin below, which must not be read from an empty set.
        ASSERT_FALSE(shown.empty());
        // No gap: the items from the first shown to the last are all shown.
        EXPECT_EQ(static_cast<int>(shown.size()), *shown.rbegin() - *shown.begin() + 1);
    }

    eng::ScrollRect* scroll = nullptr;
    NumberList* list = nullptr;
};

TEST_F(UiRecyclingList, ReusesAFewHoldersWhileScrollingThroughAThousandItems) {
    EXPECT_EQ(list->counted, 1000);
    // 30 + 40 + 50 per three items: 40 on average, 40,000 in all.
    EXPECT_NEAR(list->contentLength(), 40000 - 10, 40);
    expectHoldersMatchItems();
    const int firstHolders = list->createdHolderCount();
    EXPECT_LE(firstHolders, 12);

    // 37 items are about 1480 px, far more than the 300 px view, so a jump leaves no item shown
    // from before. As 37 is not a multiple of 3, the item jumped to also changes height from step
    // to step.
    for (int i = 0; i < 1000; i += 37) {
        list->ScrollTo(i);
        frames(1);
        expectHoldersMatchItems();
    }
    list->ScrollTo(999);
    frames(1);
    expectHoldersMatchItems();
    // Item 999 starts at 39960, but the offset can reach only 39990 - 300 = 39690, so the jump is
    // clamped. A normalized position of 0 is the bottom and 1 the top.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4) << "the end of the list is at the view's end";
    EXPECT_NE(list->holderFor(999), nullptr);
    // The view holds at most 300 / 30 + 1 items at once; a holder or two more may have been made
    // while items crossed its edges, never one per item.
    EXPECT_LE(list->createdHolderCount(), 13);
    EXPECT_GT(list->binds, 10 * list->createdHolderCount()) << "the same holders were bound again and again";
}

TEST_F(UiRecyclingList, DragScrollsWithInertiaOnRealTimeAndStopsAtTheEnd) {
    // With game time stopped, any coasting after the release has to come from unscaled time.
    eng::Time::setTimeScale(0);
    const eng::Rect view = uitest::worldRect(scroll->gameObject());
    const eng::Vector2 start{view.center().x, view.yMin() + 20};
    eng::EventSystem& es = test::eventSystem();
    es.processPointer(0, start, eng::PointerPhase::Down);
    // A quick upward flick: 240 px over three frames.
    for (int k = 1; k <= 3; ++k) {
        es.processPointer(0, start + eng::Vector2{0, 80.0f * k}, eng::PointerPhase::Moved);
        frames(1);
    }
    es.processPointer(0, start + eng::Vector2{0, 240}, eng::PointerPhase::Up);
    const float released = list->scrollOffset();
    // The content follows the pointer one to one, as the canvas has scale 1.
    EXPECT_NEAR(released, 240, 1e-2);
    frames(10);
    const float coasted = list->scrollOffset();
    EXPECT_GT(coasted, released + 50) << "it goes on moving with the game paused";
    expectHoldersMatchItems();
    frames(200);
    EXPECT_EQ(scroll->velocity(), eng::Vector2());

    // Flung back past the start, it stops at the start.
    es.processPointer(0, start + eng::Vector2{0, 240}, eng::PointerPhase::Down);
    for (int k = 1; k <= 3; ++k) {
        // The pointer goes from 240 above the start to 960 below it, 1200 px in all. It is already
        // off the screen at the first step (120 - 160 = -40), and the drag must still reach the
        // list.
        es.processPointer(0, start + eng::Vector2{0, 240 - 400.0f * k}, eng::PointerPhase::Moved);
        frames(1);
    }
    es.processPointer(0, start + eng::Vector2{0, -960}, eng::PointerPhase::Up);
    frames(60);
    EXPECT_NEAR(list->scrollOffset(), 0, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
    expectHoldersMatchItems();
}

TEST_F(UiRecyclingList, TheMouseWheelOverTheListScrollsItByNotchesWithinItsEnds) {
    eng::Time::setTimeScale(0);
    const eng::Rect view = uitest::worldRect(scroll->gameObject());
    const eng::Vector2 over{view.center().x, view.center().y};
    const float notch = scroll->scrollSensitivity;
    ASSERT_GT(notch, 1) << "a notch moves a visible distance";
    // Fed to the input layer as the window does, with the mouse over an item of the list.
    const auto turn = [this](eng::Vector2 at, float notches) {
        eng::Input::feedMousePosition(at);
        eng::Input::feedMouseScroll({0, notches});
        // The frame handles the wheel turn and leaves the delta readable, which the check after
        // the turn beside the list relies on.
        frames(1);
    };
    turn(over, 1);
    EXPECT_NEAR(list->scrollOffset(), 0, 1e-3) << "away from the user at the top: it stays";
    turn(over, -3);
    EXPECT_NEAR(list->scrollOffset(), 3 * notch, 1e-2) << "toward the user: down the list";
    expectHoldersMatchItems();
    turn(over, 1);
    EXPECT_NEAR(list->scrollOffset(), 2 * notch, 1e-2);
    turn({view.xMax() + 50, view.center().y}, -5);
    EXPECT_NEAR(list->scrollOffset(), 2 * notch, 1e-2) << "a turn beside the list leaves it";
    // The input layer did receive the turn, so the list stayed because of where the mouse was, not
    // because the turn was lost.
    EXPECT_EQ(eng::Input::mouseScrollDelta(), eng::Vector2(0, -5));
    frames(1);
    EXPECT_EQ(eng::Input::mouseScrollDelta(), eng::Vector2()) << "a turn counts for its frame only";
    list->ScrollTo(999);
    frames(1);
    const float end = list->scrollOffset();
    turn(over, -2);
    EXPECT_NEAR(list->scrollOffset(), end, 1e-2) << "past the end it stays";
    expectHoldersMatchItems();
}

TEST_F(UiRecyclingList, SmoothScrollArrivesOverRealTimeAndSizeChangesRebind) {
    eng::Time::setTimeScale(0);
    bool done = false;
    list->SmoothScrollTo(500, 0.5f, [&done] { done = true; });
    frames(3);
    EXPECT_GT(list->scrollOffset(), 0);
    EXPECT_LT(list->scrollOffset(), list->itemStart(500));
    EXPECT_FALSE(done);
    // With the three frames before, 18 frames must cover the half second of the scroll.
    frames(15);
    EXPECT_TRUE(done);
    EXPECT_NEAR(list->scrollOffset(), list->itemStart(500), 1e-2);
    expectHoldersMatchItems();

    // A taller view shows more items; a shorter list rebinds what is shown.
    eng::rectOf(scroll->gameObject())->setSizeDelta({200, 500});
    list->NotifyViewSizeChanged();
    // No frame runs in between: NotifyViewSizeChanged has to bind the extra holders before it
    // returns.
    expectHoldersMatchItems();
    list->ResetItems(10);
    EXPECT_EQ(list->counted, 10);
    frames(1);
    expectHoldersMatchItems();
    // Ten items take 3 * 120 + 30 = 390 px, so they fit in the 500 px view together, and the old
    // offset near 19990 must not survive the reset.
    EXPECT_EQ(list->visibleHolders().size(), 10u);
    list->ResetItems(0);
    // Checked without a frame, so the reset itself must take the holders out of view.
    EXPECT_TRUE(list->visibleHolders().empty());
}

}  // namespace
