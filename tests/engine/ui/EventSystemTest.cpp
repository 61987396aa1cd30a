#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputToUi.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiBuild.h"
#include "tests/support/UiDriver.h"

namespace {

using uitest::Placement;
class UiEvents : public test::HeadlessTest {
protected:
    // The scene these tests build takes pointers as content with an event system does.
    void SetUp() override {
        HeadlessTest::SetUp();
        test::addSyntheticEventSystem();
    }
};

std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Follows the pointer while dragged and notes each drag hook.
class DragProbe : public eng::Component {
    ENGINE_COMPONENT(DragProbe)
public:
    // As games do: the carried item lets raycasts through, so that the drop finds what is under it.
    void OnBeginDrag(eng::PointerEventData&) override {
        journal().push_back(gameObject()->name() + ".begin");
        group()->blocksRaycasts = false;
    }
    void OnDrag(eng::PointerEventData& e) override {
        ++drags;
        eng::rectOf(gameObject())->setPosition(e.position);
    }
    void OnEndDrag(eng::PointerEventData&) override {
        journal().push_back(gameObject()->name() + ".end");
        group()->blocksRaycasts = true;
    }
    eng::CanvasGroup* group() {
        auto* g = GetComponent<eng::CanvasGroup>();
        return g ? g : gameObject()->AddComponent<eng::CanvasGroup>();
    }
    void OnPointerClick(eng::PointerEventData&) override {
        journal().push_back(gameObject()->name() + ".click");
    }
    int drags = 0;
};
ENGINE_REGISTER_COMPONENT(DragProbe, eng::Component)

class DropProbe : public eng::Component {
    ENGINE_COMPONENT(DropProbe)
public:
    void OnDrop(eng::PointerEventData& e) override {
        journal().push_back(gameObject()->name() + ".drop:" + (e.pointerDrag ? e.pointerDrag->name() : "?"));
    }
};
ENGINE_REGISTER_COMPONENT(DropProbe, eng::Component)

class HoverProbe : public eng::Component {
    ENGINE_COMPONENT(HoverProbe)
public:
    void OnPointerEnter(eng::PointerEventData&) override {
        journal().push_back(gameObject()->name() + ".enter");
    }
    void OnPointerExit(eng::PointerEventData&) override {
        journal().push_back(gameObject()->name() + ".exit");
    }
};
ENGINE_REGISTER_COMPONENT(HoverProbe, eng::Component)

// Takes presses only, as a look area under the HUD does.
class PressProbe : public eng::Component {
    ENGINE_COMPONENT(PressProbe)
public:
    void OnPointerDown(eng::PointerEventData&) override {
        journal().push_back(gameObject()->name() + ".down");
    }
    void OnPointerUp(eng::PointerEventData&) override {
        journal().push_back(gameObject()->name() + ".up");
    }
};
ENGINE_REGISTER_COMPONENT(PressProbe, eng::Component)

class ClickProbe : public eng::Component {
    ENGINE_COMPONENT(ClickProbe)
public:
    void OnPointerClick(eng::PointerEventData&) override {
        journal().push_back(gameObject()->name() + ".click");
    }
};
ENGINE_REGISTER_COMPONENT(ClickProbe, eng::Component)

eng::Button* button(eng::GameObject* parent, const std::string& name, const Placement& p, int& clicks) {
    eng::GameObject* o = uitest::imageRect(parent, name, p);
    auto* b = o->AddComponent<eng::Button>();
    b->onClick.AddListener([&clicks] { ++clicks; });
    return b;
}

class UiClicks : public UiEvents {
protected:
    void SetUp() override {
        UiEvents::SetUp();
        journal().clear();
        canvas = uitest::canvas(engine());
        // Two buttons overlapping around (400, 300); the later sibling draws on top.
        below =
            button(canvas, "Below", Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {-50, 0}},
                   belowClicks);
        above = button(canvas, "Above",
                       Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {50, 0}}, aboveClicks);
        frames(1);
    }
    eng::GameObject* canvas = nullptr;
    eng::Button* below = nullptr;
    eng::Button* above = nullptr;
    int belowClicks = 0;
    int aboveClicks = 0;
    const eng::Vector2 overlap{400, 300};
};

TEST_F(UiClicks, ReachOnlyTheTopMostRaycastTarget) {
    EXPECT_TRUE(test::tapAt(overlap, above->gameObject()));
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    // Only the lower one is under this point.
    EXPECT_TRUE(test::tapAt({260, 300}, below->gameObject()));
    EXPECT_EQ(belowClicks, 1);
    // Moving the lower one last in its parent brings it on top.
    below->transform()->SetAsLastSibling();
    test::tapAt(overlap);
    EXPECT_EQ(belowClicks, 2);
    EXPECT_EQ(aboveClicks, 1);
    // A click outside every target reaches nothing.
    EXPECT_FALSE(test::tapAt({10, 10}));
}

TEST_F(UiClicks, AHigherSortingCanvasIsOnTopWhateverItsPlaceInTheScene) {
    // Made before the first canvas's objects in no sense that matters: it sorts higher.
    eng::GameObject* overlay = uitest::canvas(engine(), "Overlay", 800, 600, 5);
    int overlayClicks = 0;
    button(overlay, "Front", Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {}},
           overlayClicks);
    overlay->GetComponent<eng::Canvas>()->sortingOrder = 5;
    canvas->GetComponent<eng::Canvas>()->sortingOrder = 10;
    test::tapAt(overlap);
    EXPECT_EQ(aboveClicks, 1) << "sort order 10 is above 5";
    EXPECT_EQ(overlayClicks, 0);
    canvas->GetComponent<eng::Canvas>()->sortingOrder = 0;
    test::tapAt(overlap);
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(aboveClicks, 1);
}

// A panel over the buttons whose canvas group blocks raycasts takes the click; once it lets
// raycasts through, the button under it gets it.
TEST_F(UiClicks, DoNotPassThroughACanvasGroupThatBlocks) {
    eng::GameObject* cover = uitest::imageRect(canvas, "Cover", uitest::kStretch);
    auto* group = cover->AddComponent<eng::CanvasGroup>();
    EXPECT_FALSE(test::tapAt(overlap, above->gameObject()));
    EXPECT_EQ(aboveClicks + belowClicks, 0);
    group->blocksRaycasts = false;
    EXPECT_TRUE(test::tapAt(overlap, above->gameObject()));
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);
}

// A button that is not interactable (itself, or through its group) raises nothing, and the click does
// not fall through to the button under it.
TEST_F(UiClicks, DoNotReachANonInteractableButtonNorFallThroughIt) {
    above->setInteractable(false);
    EXPECT_TRUE(test::tapAt(overlap, above->gameObject()));
    EXPECT_EQ(aboveClicks, 0);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(above->currentSelectionState(), eng::SelectionState::Disabled);

    above->setInteractable(true);
    auto* group = above->gameObject()->AddComponent<eng::CanvasGroup>();
    group->interactable = false;
    frames(1);
    EXPECT_EQ(above->targetGraphic->tint(), above->disabledColor) << "shown disabled once the group says so";
    test::tapAt(overlap);
    EXPECT_EQ(aboveClicks, 0);
    group->interactable = true;
    test::tapAt(overlap);
    EXPECT_EQ(aboveClicks, 1);
}

TEST_F(UiClicks, ReleasingOffTheButtonIsNoClick) {
    eng::EventSystem& es = test::eventSystem();
    es.processPointer(0, overlap, eng::PointerPhase::Down);
    EXPECT_EQ(above->currentSelectionState(), eng::SelectionState::Pressed);
    es.processPointer(0, {10, 10}, eng::PointerPhase::Up);
    EXPECT_EQ(aboveClicks, 0);
    EXPECT_NE(above->currentSelectionState(), eng::SelectionState::Pressed);
}

// A mouse pointer hovering from one target to another exits the first and enters the second; a
// touch that lifts exits.
TEST_F(UiClicks, HoverEntersAndExits) {
    above->gameObject()->AddComponent<HoverProbe>();
    below->gameObject()->AddComponent<HoverProbe>();
    eng::EventSystem& es = test::eventSystem();
    es.processPointer(-1, {260, 300}, eng::PointerPhase::Moved);
    es.processPointer(-1, overlap, eng::PointerPhase::Moved);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Below.enter", "Below.exit", "Above.enter"}));
    EXPECT_EQ(above->currentSelectionState(), eng::SelectionState::Highlighted);
    journal().clear();
    es.processPointer(3, overlap, eng::PointerPhase::Down);
    es.processPointer(3, overlap, eng::PointerPhase::Up);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Above.enter", "Above.exit"}));
}

// Listeners: an (object, member) pair counts once; callables come off by id; the content-free
// RemoveAllListeners empties the list.
class ClickCounter : public eng::Component {
    ENGINE_COMPONENT(ClickCounter)
public:
    void Count() { ++count; }
    int count = 0;
};
ENGINE_REGISTER_COMPONENT(ClickCounter, eng::Component)

TEST_F(UiClicks, ListenersAddAndRemoveAsPairsAndIds) {
    auto* counter = canvas->AddComponent<ClickCounter>();
    above->onClick.AddListener(counter, &ClickCounter::Count);
    above->onClick.AddListener(counter, &ClickCounter::Count);
    int extra = 0;
    const eng::ListenerId id = above->onClick.AddListener([&extra] { ++extra; });
    test::tapAt(overlap);
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(extra, 1);
    above->onClick.RemoveListener(id);
    above->onClick.RemoveListener(counter, &ClickCounter::Count);
    test::tapAt(overlap);
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(aboveClicks, 2) << "the fixture's own listener stays";

    // A listener whose object is destroyed is dropped, not called.
    auto* doomed = canvas->AddComponent<ClickCounter>();
    above->onClick.AddListener(doomed, &ClickCounter::Count);
    eng::Destroy(doomed);
    frames(1);
    test::tapAt(overlap);
    EXPECT_EQ(aboveClicks, 3);
    above->onClick.RemoveAllListeners();
    EXPECT_EQ(above->onClick.listenerCount(), 0);
}

// Drag from one item to a slot: begin once past the threshold, drags that move it, a drop on the
// slot naming the dragged object, then the end; no click on the dragged item.
TEST_F(UiEvents, DragAndDropBetweenTwoTargets) {
    journal().clear();
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* slot =
        uitest::imageRect(canvas, "Slot", Placement{{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {600, 300}});
    slot->AddComponent<DropProbe>();
    eng::GameObject* item =
        uitest::imageRect(canvas, "Item", Placement{{0, 0}, {0, 0}, {0.5f, 0.5f}, {80, 80}, {200, 300}});
    auto* drag = item->AddComponent<DragProbe>();
    frames(1);

    eng::EventSystem& es = test::eventSystem();
    es.processPointer(0, {200, 300}, eng::PointerPhase::Down);
    es.processPointer(0, {205, 300}, eng::PointerPhase::Moved);
    EXPECT_TRUE(journal().empty()) << "5 px is inside the drag threshold";
    for (float x = 250; x <= 600; x += 50) {
        es.processPointer(0, {x, 300}, eng::PointerPhase::Moved);
    }
    es.processPointer(0, {600, 300}, eng::PointerPhase::Up);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Item.begin", "Slot.drop:Item", "Item.end"}));
    EXPECT_EQ(drag->drags, 8);
    EXPECT_NEAR(uitest::worldRect(item).center().x, 600, 1e-3);

    // A press and release without moving is a click and no drag.
    journal().clear();
    test::tapAt(uitest::worldRect(item).center());
    EXPECT_EQ(journal(), (std::vector<std::string>{"Item.click"}));
}

// A parent that takes presses does not swallow the click of a child that takes clicks only; a press
// that ends off the child is no click.
TEST_F(UiEvents, AChildTakesItsClickUnderAParentThatTakesThePress) {
    journal().clear();
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* area =
        uitest::imageRect(canvas, "Area", Placement{{0, 0}, {0, 0}, {0.5f, 0.5f}, {400, 400}, {300, 300}});
    area->AddComponent<PressProbe>();
    eng::GameObject* cell =
        uitest::imageRect(area, "Cell", Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 60}, {0, 0}});
    cell->AddComponent<ClickProbe>();
    frames(1);
    test::tapAt(uitest::worldRect(cell).center());
    EXPECT_EQ(journal(), (std::vector<std::string>{"Area.down", "Area.up", "Cell.click"}));

    journal().clear();
    eng::EventSystem& es = test::eventSystem();
    const eng::Vector2 centre = uitest::worldRect(cell).center();
    es.processPointer(0, centre, eng::PointerPhase::Down);
    es.processPointer(0, centre + eng::Vector2{150, 0}, eng::PointerPhase::Up);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Area.down", "Area.up"}));
}

// A drag starts at the threshold's distance exactly, not a pixel short of it.
TEST_F(UiEvents, ADragBeginsAtTheThresholdDistance) {
    journal().clear();
    eng::GameObject* canvas = uitest::canvas(engine());
    eng::GameObject* item =
        uitest::imageRect(canvas, "Item", Placement{{0, 0}, {0, 0}, {0.5f, 0.5f}, {80, 80}, {200, 300}});
    item->AddComponent<DragProbe>();
    frames(1);
    eng::EventSystem& es = test::eventSystem();
    const float threshold = static_cast<float>(es.pixelDragThreshold);
    es.processPointer(0, {200, 300}, eng::PointerPhase::Down);
    es.processPointer(0, {200, 300 + threshold - 1}, eng::PointerPhase::Moved);
    EXPECT_TRUE(journal().empty());
    es.processPointer(0, {200, 300 + threshold}, eng::PointerPhase::Moved);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Item.begin"}));
    es.processPointer(0, {200, 300 + threshold}, eng::PointerPhase::Up);
}

// A canvas nested without its own sorting is part of its parent's: its widgets take clicks in the
// parent's order.
TEST_F(UiClicks, ReachWidgetsOfANestedCanvas) {
    eng::GameObject* panel = uitest::imageRect(canvas, "Panel", uitest::kStretch);
    panel->AddComponent<eng::Canvas>();
    int innerClicks = 0;
    button(panel, "Inner", Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {}}, innerClicks);
    frames(1);
    test::tapAt(overlap);
    EXPECT_EQ(innerClicks, 1);
    EXPECT_EQ(aboveClicks + belowClicks, 0);
}

// A button destroyed this frame (a panel closing under the finger) takes no more clicks.
TEST_F(UiClicks, AButtonDestroyedThisFrameTakesNoClick) {
    eng::Destroy(above);
    test::tapAt(overlap);
    EXPECT_EQ(aboveClicks, 0);
    EXPECT_EQ(belowClicks, 0);
}

// Toggles of a group: one on at a time; clicking the one that is on keeps it on unless the group
// allows none, and each change is told once.
TEST_F(UiEvents, AToggleGroupKeepsASingleSelection) {
    eng::GameObject* canvas = uitest::canvas(engine());
    auto* group = canvas->AddComponent<eng::ToggleGroup>();
    std::vector<eng::Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Tab" + std::to_string(i);
        eng::GameObject* o =
            uitest::imageRect(canvas, name, Placement{{0, 0}, {0, 0}, {0, 0}, {100, 50}, {110.0f * i, 0}});
        auto* t = o->AddComponent<eng::Toggle>();
        t->SetIsOnWithoutNotify(i == 0);
        t->setGroup(group);
        t->onValueChanged.AddListener(
            [&changes, name](bool on) { changes.push_back(name + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    frames(1);
    auto onStates = [&] {
        std::string s;
        for (auto* t : toggles) {
            s += t->isOn() ? '1' : '0';
        }
        return s;
    };
    EXPECT_EQ(onStates(), "100");
    EXPECT_TRUE(test::clickToggle("Canvas/Tab1"));
    EXPECT_EQ(onStates(), "010");
    EXPECT_EQ(changes, (std::vector<std::string>{"Tab0-", "Tab1+"}));
    changes.clear();
    test::clickToggle("Canvas/Tab1");
    EXPECT_EQ(onStates(), "010") << "the last one on stays on";
    EXPECT_TRUE(changes.empty());
    toggles[2]->setIsOn(true);
    EXPECT_EQ(onStates(), "001");
    group->allowSwitchOff = true;
    test::clickToggle("Canvas/Tab2");
    EXPECT_EQ(onStates(), "000");
    EXPECT_FALSE(group->AnyTogglesOn());
}

// Two scenes loaded at once, each with its own event system (a region's and an interface scene's):
// the one enabled last takes the mouse, and when its scene goes the other takes it again. The clicks
// come through the input layer's mouse feed, as a window's do.
using UiTwoEventSystems = test::HeadlessTest;
TEST_F(UiTwoEventSystems, TheLastEnabledTakesTheMouseAndTheOtherTakesOverWhenItsSceneUnloads) {
    eng::Scene* first = engine().scenes().CreateScene("First");
    engine().scenes().SetActiveScene(first);
    eng::GameObject* canvas = uitest::canvas(engine());
    int clicks = 0;
    button(canvas, "Button", Placement{{0, 0}, {0, 0}, {0, 0}, {200, 60}, {100, 100}}, clicks);
    auto* own = eng::GameObject::Create("EventSystem", first)->AddComponent<eng::EventSystem>();
    eng::Scene* second = engine().scenes().CreateScene("Second");
    auto* other = eng::GameObject::Create("EventSystem", second)->AddComponent<eng::EventSystem>();
    frames(1);
    EXPECT_EQ(eng::EventSystem::current(), other);

    auto click = [this] {
        eng::Input::feedMousePosition({150, 130});
        eng::Input::feedMouseButton(0, true);
        eng::Input::feedMouseButton(0, false);
        frames(2);
    };
    click();
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(other->pointerData(eng::detail::kMousePointerId), nullptr) << "the later one took it";

    engine().scenes().UnloadSceneAsync("Second");
    frames(2);
    ASSERT_FALSE(engine().scenes().IsLoaded("Second"));
    EXPECT_EQ(eng::EventSystem::current(), own);
    click();
    EXPECT_EQ(clicks, 2) << "the remaining event system delivers the pointer";
}

}  // namespace
