/*
 * Plays through the pet tab of the in-game menu in a new game: listing species, taming, reviving,
 * calling and dismissing pets, buying colours and the tutorial's taming step. A test first sets up
 * the bag, the gold or the pet collection, then calls openPets, which opens the menu and fills the
 * list and detail pointers the other helpers use. Buttons are mostly pressed by their path in the
 * scene, and the outcome is read both from the objects on screen and from the player's data. Some
 * tests also read the stored save through a fresh parser, to see that a purchase was written out
 * and not just applied in memory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/animals/DinoBase.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/PanelPet.h"
#include "game/animals/PanelPetTame.h"
#include "game/animals/PanelPetTemplate.h"
#include "game/core/Balance.h"
#include "game/core/CanvasSwitcher.h"
#include "game/core/Localization.h"
#include "game/core/MyLoad.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/OptionTabs.h"
#include "game/core/PanelOption.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneOption.h"
#include "game/core/WorldEvents.h"
#include "game/economy/PanelRoulette.h"
#include "game/economy/PanelShop.h"
#include "game/economy/SceneRoulette.h"
#include "game/persistence/BalanceDataCollection.h"
#include "game/persistence/PetsData.h"
#include "game/persistence/SaveGeneration.h"
#include "game/persistence/SaveItems.h"
#include "game/player/MyPlayer.h"
#include "game/quests/TutorialController.h"
#include "tests/support/NewGameFixture.h"

namespace {

using Veldrin::Interface::Game::Pet::PanelPet;
using Veldrin::Interface::Game::Pet::PanelPetTame;
using Veldrin::Interface::Game::Pet::PanelPetTemplate;

// The helpers below take paths relative to this page, so a renamed object in the menu's hierarchy
// has to be followed here or in the relative paths.
constexpr const char* kPage = "OptionMenu/PanelOption/Pages/PagePet";

std::string at(const std::string& below) {
    return std::string(kPage) + "/" + below;
}

// An object that cannot be found counts as not shown. A false result therefore does not prove that
// the path exists, which is why the tests usually expect the same path to be shown in another
// state.
bool shown(const std::string& below) {
    const eng::GameObject* o = eng::GameObject::Find(at(below));
    return o && o->activeInHierarchy();
}

// When there is no text, the result names the path, so a failed comparison tells which object was
// missing instead of showing an empty string.
std::string textAt(const std::string& below) {
    const eng::GameObject* o = eng::GameObject::Find(at(below));
    const auto* text = o ? o->GetComponent<eng::Text>() : nullptr;
    return text ? text->text() : "<no text at " + below + ">";
}

// Adds up all stacks of the item, since the bag may hold it in more than one, and skips empty
// slots and stacks without item data.
int countIn(const std::vector<std::shared_ptr<PlayerItemsTemplate>>& items, const std::string& name) {
    int n = 0;
    for (const auto& stack : items) {
        if (stack && stack->itemInfo && stack->itemInfo->itemName == name) {
            n += stack->itemCount;
        }
    }
    return n;
}

// A new game on the island with the pet tab of the in-game menu open, pressed through as a player.
class PanelPetTest : public test::NewGameTest {
protected:
    void SetUp() override {
        test::NewGameTest::SetUp();
        Localization::instance().SetLanguage("EN", false);
        startNewGame();
        // A fatal failure inside startNewGame only leaves that function, so it has to be checked
        // here before the player's data is touched.
        if (HasFatalFailure()) {
            return;
        }
        // The items a new game starts with would spoil the exact counts, such as the 7/5 shown for
        // seven added eggs.
        player().items.Items.clear();
        player().AddItemSilently("Wood", 1);  // something else in the bag, never touched
    }

    static MyPlayer& player() { return MyPlayer::instance(); }
    static std::shared_ptr<NPCTemplate> species(const std::string& name) {
        return ParseObjects::instance().npcs()->GetTemplateByName(name);
    }

    // The menu as the HUD opens it, then the Pet tab pressed.
    void openPets() {
        // The tab button can be pressed only once the menu is up, so a frame runs between the two.
        // Tests that add items or pets do so before this call, and the window then opens with them
        // already counted.
        SceneOption::instance->panelOption->ShowGroup(OptionTabs::Bag);
        frames(1);
        ASSERT_TRUE(test::clickButton("OptionMenu/PanelOption/TogglesMenu/TabPet"));
        frames(1);
        ASSERT_TRUE(shown(""));
        list = SceneOption::instance->panelPet.get();
        ASSERT_NE(list, nullptr);
        detail = list->panelPetTame.get();
        ASSERT_NE(detail, nullptr);
    }
    // The index is the row's id, which is also the number in its object's name.
    void pickRow(int index) {
        ASSERT_TRUE(test::clickButton(at("List/Content/Item_" + std::to_string(index))));
        frames(1);
    }
    // Gives -1 for a species without a row. Then pick fails its assertion, but statusOf and row
    // use the result directly as an index, so they need a species that is listed and an earlier
    // openPets. They also rely on a row's id being its position in childObject.
    int rowOf(const std::string& name) const {
        for (const auto& row : list->childObject) {
            if (row->npc->name == name) {
                return row->id;
            }
        }
        return -1;
    }
    void pick(const std::string& name) { pickRow(rowOf(name)); }
    // A frame runs even if the press failed, and the result is left to the caller to assert.
    bool press(const std::string& below) {
        const bool pressed = test::clickButton(at(below));
        frames(1);
        return pressed;
    }
    // The sprite is returned as a bare pointer, to be compared by identity with the row's own
    // spNotTame, spAlive, spDie and spCall.
    const eng::Sprite* statusOf(const std::string& name) const {
        const auto& row = list->childObject[static_cast<std::size_t>(rowOf(name))];
        return row->imgStatus->sprite.get();
    }
    const PanelPetTemplate& row(const std::string& name) const {
        return *list->childObject[static_cast<std::size_t>(rowOf(name))];
    }

    // What a new process reads of the slot.
    struct Stored {
        // The -1 in the counts means that nothing could be read, which keeps a failed load apart
        // from a stored 0. The revival test relies on this when it expects no eggs left.
        int eggs = -1;
        bool tamed = false;
        float hp = 0;
        std::vector<NPCColorEnum> colours;
        float gold = -1;
    };
    static Stored stored(const std::string& eggName, const std::string& speciesName) {
        // The generation is reset and a new ParseObjects is used, so the values come from the
        // stored save and not from the objects the running game holds.
        Veldrin::SaveGeneration::reset();
        ParseObjects fresh;
        Stored s;
        if (auto items = fresh.ItemsSave()) {
            s.eggs = countIn(items->Items, eggName);
        }
        // A missing collection or a missing entry leaves tamed false, so an untamed species and an
        // unreadable save look alike here.
        if (auto pets = fresh.Pets(); pets && pets->PetCollection && pets->PetCollection->pets) {
            if (auto* entry = pets->PetCollection->pets->Find(speciesName); entry && *entry) {
                s.tamed = true;
                s.hp = (*entry)->HP;
                s.colours = (*entry)->buyColor;
            }
        }
        if (auto balance = fresh.CurrentBalance()) {
            s.gold = balance->Golds;
        }
        return s;
    }

    // Both are null until openPets has run; they point to the scene's own panels and are not owned
    // by the test.
    PanelPet* list = nullptr;
    PanelPetTame* detail = nullptr;
};

TEST_F(PanelPetTest, EverySpeciesButTheWhistleCrabIsARowInDocumentOrderWithTheDodoFirst) {
    openPets();
    std::vector<std::string> expected;
    // The expected rows are built from the loaded species, not from a fixed list, so a new species
    // needs no change here as long as the panel lists it in the same order.
    for (const auto& s : ParseObjects::instance().npcs()->NPCs) {
        if (s->name != "WhistleCrab") {
            expected.push_back(s->name);
        }
    }
    std::vector<std::string> rows;
    for (const auto& r : list->childObject) {
        rows.push_back(r->npc->name);
        EXPECT_EQ(r->gameObject()->name(), "Item_" + std::to_string(r->id));
    }
    EXPECT_EQ(rows, expected);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "Dodo");
    // Row 0 is selected at first; a tap on another row selects it and shows its species.
    EXPECT_EQ(textAt("Tame/Window/Name"), "Dodo");
    EXPECT_TRUE(shown("List/Content/Item_0/Select"));
    pick("Raptor");
    EXPECT_EQ(textAt("Tame/Window/Name"), "Raptor");
    EXPECT_FALSE(shown("List/Content/Item_0/Select"));
    EXPECT_TRUE(shown("List/Content/Item_" + std::to_string(rowOf("Raptor")) + "/Select"));
    // An untamed species shows its full hit points as a single number; once tamed it shows the
    // current and the full value with a slash between.
    EXPECT_EQ(textAt("Tame/Window/HP"), std::to_string(species("Raptor")->stats.max_hp));
    EXPECT_EQ(textAt("Tame/Window/Damage"), std::to_string(species("Raptor")->stats.attack));
    // The selection stays across closing and opening the window.
    SceneOption::instance->panelOption->Hide();
    frames(1);
    openPets();
    EXPECT_EQ(textAt("Tame/Window/Name"), "Raptor");
}

TEST_F(PanelPetTest, FiveEggsFromTheBagTameTheDodoAndTheBagAndThePetCommitTogether) {
    // Two more than the five that taming costs, so the test can tell paying the price from
    // emptying the whole stack.
    player().AddItemSilently("DodoEgg", 7);
    openPets();
    EXPECT_EQ(statusOf("Dodo"), row("Dodo").spNotTame.get());
    EXPECT_TRUE(shown("Tame/Window/Buy"));
    EXPECT_FALSE(shown("Tame/Window/ResTimer"));  // an untamed species has no countdown
    EXPECT_EQ(textAt("Tame/Window/Buy/Count"), "7/5");
    EXPECT_EQ(textAt("Tame/Window/Buy/BtnBuy/Label"), Localization::GetText("#Tame"));
    EXPECT_FALSE(shown("Tame/Window/CallButton"));

    ASSERT_TRUE(press("Tame/Window/Buy/BtnBuy"));
    EXPECT_TRUE(player().petCollection.isTame("Dodo"));
    EXPECT_EQ(player().petCollection.GetHP("Dodo"), static_cast<float>(species("Dodo")->stats.max_hp));
    EXPECT_EQ(player().items.GetItemCountByTemplateId("DodoEgg"), 2);
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Wood"), 1);
    EXPECT_EQ(statusOf("Dodo"), row("Dodo").spAlive.get());
    EXPECT_FALSE(shown("Tame/Window/Buy"));
    EXPECT_TRUE(shown("Tame/Window/CallButton"));
    EXPECT_EQ(textAt("Tame/Window/HP"), std::to_string(species("Dodo")->stats.max_hp) + "/" +
                                            std::to_string(species("Dodo")->stats.max_hp));
    // Both halves are read from one stored state: two eggs left and the Dodo tamed. If only one
    // had been written, a restart would give the pet for nothing or lose the eggs.
    const Stored s = stored("DodoEgg", "Dodo");
    EXPECT_EQ(s.eggs, 2);
    EXPECT_TRUE(s.tamed);
}

TEST_F(PanelPetTest, TooFewItemsTakeNothingAndSendThePlayerToWhereTheItemsComeFrom) {
    struct Case {
        const char* species;
        NPCTakeEnum take;
    };
    // One species for each way its item can be obtained, since that decides where the button leads
    // when the bag holds too few.
    const Case cases[] = {{"Dodo", NPCTakeEnum::gold_gacha},
                          {"Raptor", NPCTakeEnum::crystal_gacha},
                          {"Kentrosaurus", NPCTakeEnum::offers},
                          {"Nasatoceratops", NPCTakeEnum::egg_laying}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.species);
        ASSERT_EQ(species(c.species)->take, c.take);
        player().items.Items.clear();
        // A single item is below the price of each of these species, yet not zero, so the test can
        // see that nothing is taken from it.
        player().AddItemSilently(species(c.species)->tame.item, 1);
        auto* shop = Veldrin::Interface::Game::Shop::PanelShop::Current();
        ASSERT_NE(shop, nullptr);
        // Starts the shop on ordinary items, so that a later SPECIAL can only come from the press.
        shop->SetSelectType(ShopItemType::ITEM);
        openPets();
        pick(c.species);
        EXPECT_EQ(textAt("Tame/Window/Buy/BtnBuy/Label"), Localization::GetText("#Get"));
        // Kept to show that the offers and egg-laying routes leave the roulette's page as it was.
        // It is optional because no page may have been chosen yet.
        const std::optional<int> pageBefore = PanelRoulette::lastPage();
        ASSERT_TRUE(press("Tame/Window/Buy/BtnBuy"));
        EXPECT_FALSE(player().petCollection.isTame(c.species));
        EXPECT_EQ(player().items.GetItemCountByTemplateId(species(c.species)->tame.item), 1);
        switch (c.take) {
            case NPCTakeEnum::gold_gacha:
            case NPCTakeEnum::crystal_gacha: {
                // The gold roulette is page 0 and the crystal one page 1; both the remembered page
                // and the one selected on screen must match.
                const int page = c.take == NPCTakeEnum::gold_gacha ? 0 : 1;
                EXPECT_EQ(PanelRoulette::lastPage(), page);
                // The roulette opens over the menu on that egg's page; closing it goes back to the menu.
                frames(CanvasSwitcher::kShowDelayFrames + 1);
                PanelRoulette* roulette =
                    SceneRoulette::instance ? SceneRoulette::instance->panelRoulette.get() : nullptr;
                ASSERT_NE(roulette, nullptr);
                EXPECT_TRUE(roulette->gameObject()->activeInHierarchy());
                EXPECT_EQ(roulette->selectItem, page);
                // The roulette lies over the menu, so it has to be closed before the menu can be
                // used for the next species.
                roulette->Hide();
                break;
            }
            case NPCTakeEnum::offers:
                EXPECT_EQ(PanelRoulette::lastPage(), pageBefore);
                EXPECT_EQ(shop->selectType, ShopItemType::SPECIAL) << "the shop opens on the special bundles";
                EXPECT_TRUE(
                    eng::GameObject::Find("OptionMenu/PanelOption/Pages/PageShop")->activeInHierarchy());
                EXPECT_FALSE(shown(""));
                break;
            case NPCTakeEnum::egg_laying:
                EXPECT_EQ(PanelRoulette::lastPage(), pageBefore);
                EXPECT_TRUE(shown("Tame/InfoPlace"));
                EXPECT_FALSE(shown("Tame/Window"));
                // Another row brings the detail back.
                pickRow(0);
                EXPECT_TRUE(shown("Tame/Window"));
                EXPECT_FALSE(shown("Tame/InfoPlace"));
                break;
        }
        // The loop opens the menu anew for each species, so it is closed here, whichever page the
        // press led to.
        SceneOption::instance->panelOption->Hide();
        frames(1);
    }
}

TEST_F(PanelPetTest, ASpeciesThatTakesNoItemsIsTamedForNothingByTheOtherBuyButton) {
    // With a price of zero the buy area swaps its usual button for the one without an egg, and
    // there is no item count that could be too low.
    species("Raptor")->tame.count = 0;
    openPets();
    pick("Raptor");
    EXPECT_FALSE(shown("Tame/Window/Buy/BtnBuy"));
    EXPECT_TRUE(shown("Tame/Window/Buy/BtnBuyWithoutEgg"));
    EXPECT_EQ(textAt("Tame/Window/Buy/BtnBuyWithoutEgg/Label"), Localization::GetText("#RessurectDino"));
    // Remembered because this path must cost neither items nor gold; the wood in the bag is
    // checked for the same reason.
    const float gold = Balance::golds();
    ASSERT_TRUE(press("Tame/Window/Buy/BtnBuyWithoutEgg"));
    EXPECT_TRUE(player().petCollection.isTame("Raptor"));
    EXPECT_EQ(player().items.GetItemCountByTemplateId("Wood"), 1);
    EXPECT_EQ(Balance::golds(), gold);
}

TEST_F(PanelPetTest, ADeadSpeciesShowsItsRevivalItemsAndItsCountdownAndAPaidRevivalLeavesNoTimer) {
    // The countdown runs on the network clock, and shows only once it is known.
    MyNetworkTime::useForTests(plat::DateTime{2026, 6, 1, 12, 0, 0, 0, plat::DateTimeKind::Utc});
    player().petCollection.BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    // A dead pet is still a tamed one, just with no hit points. The death event is raised as well,
    // since setting the value is only half of what a death does in the game.
    player().petCollection.SetHP("Dodo", 0);
    WorldEvents::TamePetDie(species("Dodo"));
    player().AddItemSilently("DodoEgg", 1);
    openPets();
    EXPECT_EQ(statusOf("Dodo"), row("Dodo").spDie.get());
    EXPECT_TRUE(shown("Tame/Window/Buy"));
    // Revival has a price of its own, two eggs against the five for taming. With one egg the
    // button still says where to get more, and with the second it offers the revival.
    EXPECT_EQ(textAt("Tame/Window/Buy/Count"), "1/2");
    EXPECT_EQ(textAt("Tame/Window/Buy/BtnBuy/Label"), Localization::GetText("#Get"));
    EXPECT_TRUE(shown("Tame/Window/ResTimer"));
    EXPECT_FALSE(shown("Tame/Window/CallButton"));
    EXPECT_FALSE(shown("Tame/Window/RecallButton"));

    player().AddItemSilently("DodoEgg", 1);
    // The egg was added silently while the window was open, so the list has to be refreshed by
    // hand before the button can change.
    list->UpdateChild();
    EXPECT_EQ(textAt("Tame/Window/Buy/BtnBuy/Label"), Localization::GetText("#RessurectDino"));
    ASSERT_TRUE(press("Tame/Window/Buy/BtnBuy"));
    EXPECT_EQ(player().petCollection.GetHP("Dodo"), static_cast<float>(species("Dodo")->stats.max_hp));
    EXPECT_EQ(player().items.GetItemCountByTemplateId("DodoEgg"), 0);
    EXPECT_EQ(statusOf("Dodo"), row("Dodo").spAlive.get());
    EXPECT_FALSE(shown("Tame/Window/ResTimer"));
    EXPECT_FALSE(shown("Tame/Window/Buy"));
    const Stored s = stored("DodoEgg", "Dodo");
    // Exactly 0, not the -1 of a failed read: the two eggs were spent and the smaller bag was
    // stored along with the restored hit points.
    EXPECT_EQ(s.eggs, 0);
    EXPECT_EQ(s.hp, static_cast<float>(species("Dodo")->stats.max_hp));
}

TEST_F(PanelPetTest, ALivingTamedSpeciesKeepsItsRevivalItems) {
    player().petCollection.BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    // Five eggs would pay for a taming or a revival, so it is the pet being alive, not a shortage,
    // that must stop the purchase.
    player().AddItemSilently("DodoEgg", 5);
    openPets();
    detail->BtnBuyClick();  // the buy area is hidden; a stale tap must not spend the eggs
    EXPECT_EQ(player().items.GetItemCountByTemplateId("DodoEgg"), 5);
    EXPECT_EQ(player().petCollection.GetHP("Dodo"), static_cast<float>(species("Dodo")->stats.max_hp));
}

TEST_F(PanelPetTest, TheCallButtonTurnsIntoTheDismissButtonOnlyForTheActivePetsColour) {
    player().petCollection.BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    // Put straight into the collection, without gold, so that blue is owned and its row leads to
    // the call button and not to a purchase.
    player().petCollection.BuyColor("Dodo", NPCColorEnum::BLUE);
    openPets();
    ASSERT_TRUE(shown("Tame/Window/CallButton"));
    ASSERT_TRUE(press("Tame/Window/CallButton"));
    EXPECT_EQ(player().pet.id, species("Dodo")->npc_id);
    EXPECT_EQ(player().pet.color, NPCColorEnum::NORMAL);
    EXPECT_EQ(statusOf("Dodo"), row("Dodo").spCall.get());
    // The two buttons take each other's place, so both are checked after each step.
    EXPECT_TRUE(shown("Tame/Window/RecallButton"));
    EXPECT_FALSE(shown("Tame/Window/CallButton"));

    // Blue is the colour of row 1; the active pet is normal, so blue calls it anew.
    ASSERT_TRUE(press("Tame/Window/Colors/Item_1"));
    EXPECT_TRUE(shown("Tame/Window/Colors/Item_1/Tick"));
    EXPECT_FALSE(shown("Tame/Window/Colors/Item_0/Tick"));
    EXPECT_TRUE(shown("Tame/Window/CallButton"));
    EXPECT_FALSE(shown("Tame/Window/RecallButton"));
    ASSERT_TRUE(press("Tame/Window/CallButton"));
    // Calling blue replaces the active normal pet directly; it does not have to be dismissed
    // first.
    EXPECT_EQ(player().pet.color, NPCColorEnum::BLUE);
    EXPECT_TRUE(shown("Tame/Window/RecallButton"));

    ASSERT_TRUE(press("Tame/Window/RecallButton"));
    // An id of 0 means that no pet is active, and the row goes back from the called to the alive
    // picture.
    EXPECT_EQ(player().pet.id, 0);
    EXPECT_EQ(statusOf("Dodo"), row("Dodo").spAlive.get());
    EXPECT_TRUE(shown("Tame/Window/CallButton"));
}

// The species' own colours show as its own picture, never as a dye every species shares; a colour not
// owned yet has its price in gold under its swatch, not over it.
TEST_F(PanelPetTest, TheColourRowsShowTheSpeciesOwnColoursAndThePricesInGoldUnderTheSwatches) {
    player().petCollection.BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
    openPets();
    const auto dodo = species("Dodo");
    // The loop below reads exactly three rows and three colours, so the number is asserted before
    // anything is indexed.
    ASSERT_EQ(dodo->tame.colors.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const std::string item = "Tame/Window/Colors/Item_" + std::to_string(i);
        SCOPED_TRACE(item);
        ASSERT_TRUE(shown(item));
        const NPCColorEnum colour = dodo->tame.colors[static_cast<std::size_t>(i)].color;
        const auto* icon = eng::GameObject::Find(at(item + "/Icon"))->GetComponent<eng::Image>();
        // The normal colour is the one bought with the pet above. It takes its picture from
        // GetColorSprite, while the other two take theirs from GetColorSkin and must still show a
        // price.
        const bool own = colour == NPCColorEnum::NORMAL;
        // Checked before the comparison, because two missing sprites would be equal and pass.
        ASSERT_TRUE(icon->sprite);
        EXPECT_EQ(icon->sprite, own ? dodo->GetColorSprite(colour) : dodo->GetColorSkin(colour));
        EXPECT_EQ(shown(item + "/Cost"), !own) << "the owned colour has no price";
        EXPECT_EQ(shown(item + "/Cost/Coin"), !own);
        if (!own) {
            EXPECT_EQ(textAt(item + "/Cost"), "300");
            const auto* coin = eng::GameObject::Find(at(item + "/Cost/Coin"))->GetComponent<eng::Image>();
            EXPECT_EQ(coin->sprite, MyLoad::GetIcon("coin_little", false));
            // Takes world rectangles, so that objects with different parents can be compared. The
            // y axis points up: lying below means that the top of one is no higher than the bottom
            // of the other.
            const auto below = [&](const std::string& name) {
                return eng::GameObject::Find(at(item + "/" + name))
                    ->GetComponent<eng::RectTransform>()
                    ->worldRect();
            };
            EXPECT_LE(below("Cost").yMax(), below("Icon").yMin()) << "the price clear of the swatch";
            // One unit of overlap is allowed, so a rounding difference in the layout does not fail
            // the test.
            EXPECT_LE(below("Cost/Coin").xMax(), below("Cost").xMin() + 1) << "the coin before the figure";
        }
    }
}

// The species page keeps its words inside its panel: every figure under a caption, the description
// below the figures and clear of the close button.
TEST_F(PanelPetTest, TheSpeciesPageLaysItsCaptionedFiguresAndItsDescriptionOutInsideItsPanel) {
    openPets();
    ASSERT_TRUE(press("Tame/Window/InfoButton"));
    frames(1);
    ASSERT_TRUE(shown("Tame/Info"));
    // World rectangles again, since the figures, the scroll area and the close button sit under
    // different parents.
    const auto box = [&](const std::string& below) {
        return eng::GameObject::Find(at("Tame/Info/" + below))
            ->GetComponent<eng::RectTransform>()
            ->worldRect();
    };
    const eng::Rect page =
        eng::GameObject::Find(at("Tame/Info"))->GetComponent<eng::RectTransform>()->worldRect();
    const eng::Rect description = box("Scroll");
    const eng::Rect close = box("BtnBack");
    EXPECT_EQ(textAt("Tame/Info/Scroll/Content/Down/Text"), DinoBase::GetText("#DodoInfo"));
    EXPECT_GE(description.xMin(), page.xMin());
    EXPECT_LE(description.xMax(), page.xMax());
    EXPECT_GE(description.yMin(), page.yMin());
    // Together with the check of each figure against the description's top, this fixes the order
    // from top to bottom: the close button and the figures above, the description under both.
    EXPECT_LE(description.yMax(), close.yMin()) << "below the close button";
    // Each row pairs a figure with its caption and the key of its text, so the loop can check the
    // words as well as the places.
    const struct {
        const char* figure;
        const char* caption;
        const char* key;
    } figures[] = {{"Lived/TimeExistence", "Lived/Caption", "#DodoTimeExistence"},
                   {"Size/Length", "Size/Caption", "#DodoLength"},
                   {"Height/Height", "Height/Caption", "#DodoHeight"},
                   {"Weight/Weight", "Weight/Caption", "#DodoWeight"}};
    for (const auto& f : figures) {
        SCOPED_TRACE(f.figure);
        EXPECT_EQ(textAt(std::string("Tame/Info/") + f.figure), DinoBase::GetText(f.key));
        const std::string caption = textAt(std::string("Tame/Info/") + f.caption);
        // Texts are looked up by keys that begin with a hash sign, so a caption that still starts
        // with one is a key that was not translated.
        EXPECT_FALSE(caption.empty() || caption[0] == '#') << "a localised caption, not " << caption;
        EXPECT_LE(box(f.caption).xMax(), box(f.figure).xMin() + 1) << "the caption before its figure";
        EXPECT_GE(box(f.figure).yMin(), description.yMax()) << "above the description";
        EXPECT_LE(box(f.figure).yMax(), page.yMax());
    }
}

TEST_F(PanelPetTest, AColourIsChargedOnlyWhenItCanBeKept) {
    struct Case {
        const char* what;
        bool tamed;
        NPCColorEnum colour;
        float gold;
        bool bought;
        bool toGoldPage;
    };
    // The first four rows each break one condition: the pet must be tamed, the colour offered and
    // not yet owned, and the gold enough. At a price of 300, 299 is one short and leads to the
    // gold page of the shop; the last row meets every condition.
    const Case cases[] = {
        {"untamed", false, NPCColorEnum::BLUE, 1000, false, false},
        {"owned already", true, NPCColorEnum::NORMAL, 1000, false, false},
        {"not offered", true, NPCColorEnum::RED, 1000, false, false},
        {"too little gold", true, NPCColorEnum::BLUE, 299, false, true},
        {"tamed, offered, not owned", true, NPCColorEnum::BLUE, 1000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one player, so a pet or a colour from the row before would otherwise
        // change the result of the next.
        player().petCollection.pets->Clear();
        if (c.tamed) {
            player().petCollection.BuyPet(species("Dodo"), NPCColorEnum::NORMAL);
        }
        Balance::golds(c.gold);
        auto* shop = Veldrin::Interface::Game::Shop::PanelShop::Current();
        ASSERT_NE(shop, nullptr);
        // Put back to items in every round, so that finding GOLD afterwards shows that this
        // round's purchase attempt led there.
        shop->selectType = ShopItemType::ITEM;
        openPets();
        detail->SetColor(c.colour);
        // The button depends on the pet and the colour, not on the gold: it is also shown with
        // 299, because pressing it then leads to where gold is sold.
        EXPECT_EQ(shown("Tame/Window/BtnBuyColor"), c.bought || c.toGoldPage);
        // Called directly, as the button is hidden in three of the cases and the method itself
        // must refuse them.
        detail->BtnBuyColor();
        // A purchase takes 1000 down to 700; in the other rows the gold must stay exactly as it
        // was set.
        EXPECT_EQ(Balance::golds(), c.bought ? c.gold - 300 : c.gold);
        // The colour that was owned from the start must still be owned, although nothing was
        // bought. Converting to a string makes this compare the words and not two pointers.
        EXPECT_EQ(player().petCollection.isBuyColor("Dodo", c.colour),
                  c.bought || std::string(c.what) == "owned already");
        EXPECT_EQ(shop->selectType, c.toGoldPage ? ShopItemType::GOLD : ShopItemType::ITEM);
        if (c.bought) {
            EXPECT_FALSE(shown("Tame/Window/BtnBuyColor"));
            EXPECT_TRUE(shown("Tame/Window/CallButton"));
            // The stored gold must also read 700, or a restart would give the price back.
            EXPECT_EQ(stored("DodoEgg", "Dodo").gold, c.gold - 300);
        }
        SceneOption::instance->panelOption->Hide();
        frames(1);
    }
}

TEST_F(PanelPetTest, TheTutorialsTamingStepCallsTheNewPetAndMovesToClose) {
    ASSERT_NE(TutorialController::instance, nullptr);
    player().AddItemSilently("DodoEgg", 5);
    TutorialController::instance->IsActive = true;
    // The tutorial is placed one step early on purpose: opening the pet tab has to move it on to
    // Tame by itself.
    TutorialController::instance->SetStep(TutorialController::TutorialSteps::DinoInventory);
    openPets();
    ASSERT_EQ(TutorialController::instance->TutorialStep, TutorialController::TutorialSteps::Tame);
    ASSERT_TRUE(press("Tame/Window/Buy/BtnBuy"));
    EXPECT_TRUE(player().petCollection.isTame("Dodo"));
    // In the other tests taming leaves the pet uncalled until the call button is pressed. Here the
    // same press also makes it the active pet, so the dismiss button shows at once.
    EXPECT_EQ(player().pet.id, species("Dodo")->npc_id);
    EXPECT_EQ(TutorialController::instance->TutorialStep, TutorialController::TutorialSteps::Close);
    EXPECT_TRUE(shown("Tame/Window/RecallButton"));
}

}  // namespace
