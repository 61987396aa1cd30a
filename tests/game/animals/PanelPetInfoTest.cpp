/*
 * Shows species on the two pages that open over the pet window and checks their texts, their
 * layout and the way back. The pages are put together by hand and wired to window parts from the
 * shared pet fixture. Show fills in the texts at once, but the encyclopedia page fits its content
 * to the description over the following frames, so its sizes are read later. Hide closes the page
 * and brings back the window's main area.
 */
#include "game/animals/PanelPetInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/animals/DinoBase.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/PanelPetInfoPlace.h"
#include "game/core/Localization.h"
#include "game/core/ParseObjects.h"
#include "tests/game/animals/PetPreviewFixture.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace Pet = Veldrin::Interface::Game::Pet;

// The width matters to the layout: text wraps within it, so it decides how tall a description
// becomes. The height of 30 is just a start value.
eng::Text* textUnder(eng::GameObject* parent, const std::string& name, float width = 300) {
    eng::GameObject* o = eng::GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    o->AddComponent<eng::RectTransform>()->setSizeDelta({width, 30});
    auto* text = o->AddComponent<eng::Text>();
    text->fontSize = 20;
    return text;
}

eng::RectTransform* rectUnder(eng::GameObject* parent, const std::string& name) {
    eng::GameObject* o = eng::GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    return o->AddComponent<eng::RectTransform>();
}

class SpeciesPages : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The tests compare English texts, so the language is fixed first, and DinoBase is cleared
        // so that a test does not lean on what an earlier one left there.
        Localization::instance().SetLanguage("EN", false);
        DinoBase::Clear();
    }
    std::shared_ptr<NPCTemplate> species(const std::string& name) {
        return ParseObjects::instance().npcs()->GetTemplateByName(name);
    }
};

TEST_F(SpeciesPages, TheEncyclopediaPageShowsTheSpeciesTextsAndGrowsToItsDescription) {
    pettest::PetWindowParts window;
    eng::GameObject* page = eng::GameObject::Create("PanelPetInfo");
    page->AddComponent<eng::RectTransform>();
    // The page is inactive while its component is added and its fields are filled, so that it
    // first becomes active in Show, with every part in place.
    page->SetActive(false);
    auto* info = page->AddComponent<Pet::PanelPetInfo>();
    info->panel = window.tame;
    info->rectContent = rectUnder(page, "Content");
    info->rectContentDown = rectUnder(info->rectContent->gameObject(), "Down");
    info->rectContentDown->setSizeDelta({320, 10});
    // The odd offsets are there to be told apart later: 7 and 5 across must survive the layout,
    // while the -80 down, a scrolled page, must be reset to 0.
    info->rectContentDown->setAnchoredPosition({7, 0});
    info->rectContent->setAnchoredPosition({5, -80});
    info->textName = textUnder(page, "Name");
    info->textTimeExistence = textUnder(page, "Time");
    info->textLenght = textUnder(page, "Length");
    info->textHeight = textUnder(page, "Height");
    info->textWeight = textUnder(page, "Weight");
    info->textInfo = textUnder(info->rectContentDown->gameObject(), "Info", 320);

    auto dodo = species("Dodo");
    ASSERT_TRUE(dodo);
    info->Show(dodo);
    EXPECT_TRUE(page->activeSelf());
    EXPECT_EQ(info->textName->text(), "Dodo");
    EXPECT_EQ(info->textTimeExistence->text(), "Until about 350 years ago");
    EXPECT_EQ(info->textLenght->text(), "1 m");
    EXPECT_EQ(info->textHeight->text(), "0.8 m");
    EXPECT_EQ(info->textWeight->text(), "15 kg");
    EXPECT_EQ(info->textInfo->text().rfind("A round, flightless bird", 0), 0u) << info->textInfo->text();

    // The description's height is needed for the layout, which is settled only after frames have
    // run; isUpdate is false again once that is done.
    frames(2);
    const float height = info->textInfo->preferredHeight();
    EXPECT_GT(height, 20) << "the description wraps over more than one line";
    EXPECT_EQ(info->rectContentDown->sizeDelta(), (eng::Vector2{320, height}));
    // The lower block is moved down by half its height and the content gets 20 more than that
    // height. For a description 60 tall the block sits at -30 and the content is 80 tall, as wide
    // as the block.
    EXPECT_EQ(info->rectContentDown->anchoredPosition(), (eng::Vector2{7, -height / 2}));
    EXPECT_EQ(info->rectContent->sizeDelta(), (eng::Vector2{320, height + 20}));
    EXPECT_EQ(info->rectContent->anchoredPosition(), (eng::Vector2{5, 0})) << "scrolled back to the top";
    EXPECT_FALSE(info->isUpdate);

    // Switched off by hand, so that finding it active afterwards proves that Hide switched it on.
    window.mainArea->SetActive(false);
    info->Hide();
    EXPECT_FALSE(page->activeSelf());
    EXPECT_TRUE(window.mainArea->activeSelf()) << "the window's main area comes back";
}

TEST_F(SpeciesPages, TheWhereToFindPageNamesTheSpeciesAndHidesBackToTheWindow) {
    pettest::PetWindowParts window;
    eng::GameObject* page = eng::GameObject::Create("PanelPetInfoPlace");
    // Inactive until Show, as on the encyclopedia page, so the component does not wake before its
    // window and name text are set.
    page->SetActive(false);
    auto* place = page->AddComponent<Pet::PanelPetInfoPlace>();
    place->panel = window.tame;
    place->textName = textUnder(page, "Name");
    place->Show(species("Nasatoceratops"));
    EXPECT_TRUE(page->activeSelf());
    EXPECT_EQ(place->textName->text(), "Nasatoceratops");
    window.mainArea->SetActive(false);
    place->Hide();
    EXPECT_FALSE(page->activeSelf());
    EXPECT_TRUE(window.mainArea->activeSelf());
}

}  // namespace
