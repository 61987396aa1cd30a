/*
 * Tests the shop's pager on its prefab: paging, page markers, side buttons, swipes and the
 * staggered slides of the cards. The fixture instantiates the prefab and feeds the pager lists of
 * numbered entries; SetItems hands over a list and ShowPage, called after it, brings a page out.
 * Tables of cases drive the page arithmetic and the swipes. Single tests cover what lasts between
 * calls, such as the page shown, the markers made and the slides still pending.
 */
#include "game/economy/ShopPageScroller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/economy/PanelShopSlotTemplate.h"
#include "game/economy/ShopTemplate.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Veldrin::Interface::Game::Shop::ShopPageScroller;
using Entries = ShopPageScroller::Entries;

// The shop's pager as content makes it, fed a stand-in list of bank entries.
class ShopPageScrollerTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        root = eng::Instantiate("prefabs/ui/ShopPager");
        ASSERT_NE(root, nullptr);
        pager = root->GetComponent<ShopPageScroller>();
        ASSERT_NE(pager, nullptr);
    }

    // Each call makes a new list. The pager tells lists apart by identity and not by content, so a
    // test that wants the same list twice has to keep the pointer.
    static std::shared_ptr<const Entries> entries(int count) {
        auto list = std::make_shared<Entries>();
        for (int i = 0; i < count; ++i) {
            auto entry = std::make_shared<ShopTemplate>();
            entry->name = "pack_" + std::to_string(i);
            list->push_back(entry);
        }
        return list;
    }
    void show(int count, int page = 0) {
        pager->SetItems(entries(count), ShopItemType::GOLD);
        pager->ShowPage(page);
    }
    int markersShown() const {
        int shown = 0;
        for (eng::Transform* marker : markers()) {
            shown += marker->gameObject()->activeSelf() ? 1 : 0;
        }
        return shown;
    }
    // Markers are picked by name, so other children of the holder do not count; rfind at position
    // 0 is a starts-with test. Hidden markers are included, and markersShown counts the active
    // ones among them.
    std::vector<eng::Transform*> markers() const {
        std::vector<eng::Transform*> out;
        eng::Transform* holder = pager->PageMarkersHolder.get();
        for (int i = 0; i < holder->childCount(); ++i) {
            if (holder->GetChild(i)->gameObject()->name().rfind("PageMarker_", 0) == 0) {
                out.push_back(holder->GetChild(i));
            }
        }
        return out;
    }
    bool leftUsable() const { return pager->bntLeft->interactable(); }
    bool rightUsable() const { return pager->bntRight->interactable(); }

    // The first point begins the drag and the others continue it, so the path needs at least one
    // point. No end of the drag is sent: the page is expected to turn while the pointer still
    // moves.
    void drag(std::vector<eng::Vector2> path) {
        eng::PointerEventData data;
        data.position = path.front();
        pager->OnBeginDrag(data);
        for (std::size_t i = 1; i < path.size(); ++i) {
            data.position = path[i];
            pager->OnDrag(data);
        }
    }

    eng::GameObject* root = nullptr;
    ShopPageScroller* pager = nullptr;
};

TEST_F(ShopPageScrollerTest, TheContentMakesThreeSlotsFromTheCard) {
    ASSERT_EQ(pager->slots().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(pager->slots()[i]);
        EXPECT_EQ(pager->slots()[i]->gameObject()->name(), "Item_" + std::to_string(i));
        EXPECT_EQ(pager->slots()[i]->transform()->parent(), root->transform());
    }
    // A second call has to leave the slots alone; making them again would give six.
    pager->InitializePage();
    EXPECT_EQ(pager->slots().size(), 3u) << "made once";
}

// The first two fields are the input, the others what is expected. Pages are the entries divided
// by three slots, rounded up: 7 gives 3, 2 gives 1 and 0 gives 0. Up to one page, no marker is
// shown.
struct PageCase {
    int entries;
    int page;
    int pages;
    int markers;
    bool left;
    bool right;
    int slotsWithEntries;
};

class ShopPageCases : public ShopPageScrollerTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(ShopPageCases, PagesMarkersButtonsAndSlots) {
    const PageCase c = GetParam();
    // Switched off first, so a slot found active afterwards was brought out by ShowPage and not
    // left on by the prefab.
    for (const auto& slot : pager->slots()) {
        slot->gameObject()->SetActive(false);
    }
    show(c.entries, 0);
    if (c.page != 0) {
        pager->ShowPage(c.page);
    }
    EXPECT_EQ(pager->currentPage(), c.page);
    EXPECT_EQ(pager->maxPage(), c.pages);
    EXPECT_EQ(markersShown(), c.markers);
    EXPECT_EQ(leftUsable(), c.left);
    EXPECT_EQ(rightUsable(), c.right);
    // Counted on page 0 alone. A later page is reached through page 0, which has already brought
    // its slots out, so the count would not tell which page did it.
    if (c.page == 0) {
        int active = 0;
        for (const auto& slot : pager->slots()) {
            active += slot->gameObject()->activeSelf() ? 1 : 0;
        }
        EXPECT_EQ(active, c.slotsWithEntries) << "only slots with an entry are brought out";
    }
}

// Seven entries fill 3 + 3 + 1 slots: page 0 can only go right, page 1 both ways and page 2 only
// left. With no entries the current page still reads 0, although there are no pages.
INSTANTIATE_TEST_SUITE_P(
    Pager, ShopPageCases,
    ::testing::Values(PageCase{7, 0, 3, 3, false, true, 3}, PageCase{7, 1, 3, 3, true, true, 3},
                      PageCase{7, 2, 3, 3, true, false, 1}, PageCase{3, 0, 1, 0, false, false, 3},
                      PageCase{2, 0, 1, 0, false, false, 2}, PageCase{0, 0, 0, 0, false, false, 0}));

TEST_F(ShopPageScrollerTest, TheCurrentPagesMarkerIsSelectedAndLarger) {
    show(7, 1);
    const auto all = markers();
    ASSERT_EQ(all.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto* image = all[static_cast<std::size_t>(i)]->gameObject()->GetComponent<eng::Image>();
        EXPECT_EQ(image->sprite, i == 1 ? pager->SelectedPageSprite : pager->NormalPageSprite) << i;
        EXPECT_FLOAT_EQ(all[static_cast<std::size_t>(i)]->localScale().x, i == 1 ? 1.4f : 1.0f) << i;
    }
    // A shorter list keeps the markers made and hides the ones it does not need.
    pager->SetItems(entries(4), ShopItemType::SAPPHIRE);
    pager->ShowPage(0);
    EXPECT_EQ(markers().size(), 3u);
    // Four entries need two pages, so two of the three markers stay visible.
    EXPECT_EQ(markersShown(), 2);
}

// Turning past either end leaves the page where it is; it does not wrap round.
TEST_F(ShopPageScrollerTest, TheButtonsTurnThePageAndStopAtTheEnds) {
    show(7, 0);
    pager->PrevPage();
    EXPECT_EQ(pager->currentPage(), 0);
    pager->NextPage();
    pager->NextPage();
    EXPECT_EQ(pager->currentPage(), 2);
    pager->NextPage();
    EXPECT_EQ(pager->currentPage(), 2);
    pager->PrevPage();
    EXPECT_EQ(pager->currentPage(), 1);
}

struct DragCase {
    const char* what;
    int startPage;
    std::vector<eng::Vector2> path;
    int page;
};

class ShopDragCases : public ShopPageScrollerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ShopDragCases, ASwipeTurnsAtMostOnePage) {
    const DragCase& c = GetParam();
    show(7, 0);
    // Seven entries end at page 2, where NextPage stops, so a startPage above 2 would keep this
    // loop running for ever.
    while (pager->currentPage() < c.startPage) {
        pager->NextPage();
    }
    drag(c.path);
    EXPECT_EQ(pager->currentPage(), c.page) << c.what;
}

// Distance counts from the start of the drag and not from the last move: 500 to 485 is 15 px and
// does nothing, 10 px more make 25 and turn the page. The drag is then spent, so going on to 200
// still ends on page 1.
INSTANTIATE_TEST_SUITE_P(
    Pager, ShopDragCases,
    ::testing::Values(DragCase{"15 px left is not a swipe", 0, {{500, 300}, {485, 300}}, 0},
                      DragCase{"on to 25 px left is", 0, {{500, 300}, {485, 300}, {475, 300}}, 1},
                      DragCase{"and dragging on changes nothing more",
                               0,
                               {{500, 300}, {475, 300}, {400, 300}, {200, 300}},
                               1},
                      DragCase{"left on the last page", 2, {{500, 300}, {470, 300}}, 2},
                      DragCase{"right goes back", 2, {{500, 300}, {530, 300}}, 1},
                      DragCase{"30 px up counts as right", 1, {{500, 300}, {500, 330}}, 0},
                      DragCase{"30 px down counts as right", 1, {{500, 300}, {500, 270}}, 0},
                      DragCase{"right on page 0", 0, {{500, 300}, {500, 330}}, 0}));

TEST_F(ShopPageScrollerTest, ThePageShownIsNotShownAgainUntilANewListComes) {
    const auto list = entries(7);
    pager->SetItems(list, ShopItemType::GOLD);
    pager->ShowPage(0);
    eng::GameObject* first = pager->slots()[0]->gameObject();
    // Serves as a probe: showing a page activates its slots, so a slot that stays off proves that
    // ShowPage did nothing.
    first->SetActive(false);
    pager->ShowPage(0);
    EXPECT_FALSE(first->activeSelf()) << "the page already shown";

    pager->SetItems(list, ShopItemType::GOLD);
    pager->ShowPage(0);
    EXPECT_FALSE(first->activeSelf()) << "the very list again keeps its page";

    pager->SetItems(entries(7), ShopItemType::GOLD);
    // -1 means that no page is shown yet, so the ShowPage(0) that follows is not taken for a
    // repeat.
    EXPECT_EQ(pager->currentPage(), -1);
    pager->ShowPage(0);
    EXPECT_TRUE(first->activeSelf()) << "a new list shows page 0 again";
}

TEST_F(ShopPageScrollerTest, NoSlotsPerPageReadsAsOne) {
    // Four entries at one a page make four pages. A page size of 0 taken literally would leave the
    // page count undefined.
    pager->ItemsToPage = 0;
    show(4, 0);
    EXPECT_EQ(pager->maxPage(), 4);
    EXPECT_TRUE(rightUsable());
}

TEST_F(ShopPageScrollerTest, DisableEmptySlotsShowsTheFirstChildOfTheFilledOnes) {
    pager->DisableEmptySlots(2);
    for (int i = 0; i < 3; ++i) {
        const auto& slot = pager->slots()[static_cast<std::size_t>(i)];
        // The first child is checked and not the slot object itself: on for slots 0 and 1, off for
        // slot 2.
        EXPECT_EQ(slot->transform()->GetChild(0)->gameObject()->activeSelf(), i < 2) << i;
    }
}

// The stagger's pending slides hold their entries; closing the shop drops them, so no card slides
// back in after the close and a dropped catalogue is freed.
TEST_F(ShopPageScrollerTest, HidingThePageCancelsThePendingSlides) {
    // Weak, so the test does not keep the entry alive itself and expired() tells whether something
    // else still does.
    std::weak_ptr<ShopTemplate> last;
    {
        auto list = entries(7);
        // Page 1 holds entries 3, 4 and 5, so this one belongs to the third slot. The test's own
        // hold on the list ends with the block.
        last = (*list)[5];
        pager->SetItems(list, ShopItemType::SPECIAL);
        pager->ShowPage(0);
        // Come in: a card that shows nothing would take its entry at once.
        step(1.0f);
        pager->ShowPage(1);
    }
    // Takes the old list away from the pager, which leaves the pending slide as what keeps entry 5
    // alive.
    pager->SetItems(entries(1), ShopItemType::SPECIAL);
    ASSERT_FALSE(last.expired()) << "the third slot's slide is still to come";
    pager->HidePage();
    // Gives the pager a frame to let go of the cancelled slide before the check.
    frames(1);
    EXPECT_TRUE(last.expired());
}

}  // namespace
