/*
 * Loads sprites, meshes and materials from a temporary content directory and counts the calls that
 * reach the resource loader. The first tests call MyLoad directly, with and without its cache, and
 * look up icons by name and by currency. The last one goes through a component that holds a sprite
 * while its object is active. The files are written before the engine is set up, since the base
 * fixture is given that directory.
 */
#include "game/core/MyLoad.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/SpriteLoader.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class MyLoadTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        content.write("icon/axe.png", "png");
        content.write("UI/Shop/coin.png", "png");
        content.write("UI/Shop/sapphire.png", "png");
        content.write("UI/Shop/ads.png", "png");
        content.write("UI/Shop/ancillary.png", "png");
        content.write("materials/stone.mat.xml", "<material color=\"#808080\"/>");
        content.write("meshes/rock.obj", "obj");
        HeadlessTest::SetUp();
    }
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }
    test::TempDir content;
};

TEST_F(MyLoadTest, CacheAsksTheLoaderOncePerPathAMissingOneIncluded) {
    // The counter is a running total, so the tests compare differences and do not expect it to
    // start at zero.
    auto calls = eng::Resources::loadCalls();
    EXPECT_EQ(MyLoad::sprite("icon/none", true), nullptr);
    EXPECT_EQ(MyLoad::sprite("icon/none", true), nullptr);
    // A failed lookup is cached too: the null result is remembered, and a missing file is not
    // searched for again on the second call.
    EXPECT_EQ(eng::Resources::loadCalls() - calls, 1u);

    calls = eng::Resources::loadCalls();
    auto first = MyLoad::mesh("meshes/rock", true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MyLoad::mesh("meshes/rock", true), first);
    ASSERT_NE(MyLoad::material("materials/stone", true), nullptr);
    EXPECT_EQ(MyLoad::material("materials/stone", true)->path(), "materials/stone");
    // Four calls, two for the mesh and two for the material, reach the loader twice.
    EXPECT_EQ(eng::Resources::loadCalls() - calls, 2u);

    // Without the cache every call loads.
    calls = eng::Resources::loadCalls();
    // The null cached for this same path earlier is passed over, so both calls count.
    EXPECT_EQ(MyLoad::sprite("icon/none", false), nullptr);
    EXPECT_EQ(MyLoad::sprite("icon/none", false), nullptr);
    EXPECT_EQ(eng::Resources::loadCalls() - calls, 2u);
}

TEST_F(MyLoadTest, IconsByNameAndByCurrency) {
    auto axe = MyLoad::GetIcon("axe", false);
    ASSERT_NE(axe, nullptr);
    EXPECT_EQ(axe->path(), "icon/axe");

    struct Case {
        Currency currency;
        const char* path;
    };
    // Currencies without an icon give null, and so does 42, a value outside the enumeration that a
    // cast can produce.
    const Case cases[] = {
        {Currency::GOLD, "UI/Shop/coin"},
        {Currency::SAPPHIRE, "UI/Shop/sapphire"},
        {Currency::ADS, "UI/Shop/ads"},
        {Currency::ANCILLARY, "UI/Shop/ancillary"},
        {Currency::REAL, nullptr},
        {Currency::SNUCK, nullptr},
        {static_cast<Currency>(42), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.currency));
        auto icon = MyLoad::GetIcon(c.currency);
        if (c.path) {
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->path(), c.path);
        } else {
            EXPECT_EQ(icon, nullptr);
        }
    }
}

// An empty subclass gives the test a suite name of its own while keeping the same content files.
class MyLoadSpriteLoader : public MyLoadTest {};

TEST_F(MyLoadSpriteLoader, HoldsTheSpriteOnlyWhileEnabled) {
    engine().scenes().CreateScene("Main");
    auto* object = eng::GameObject::Create("Icon");
    // Inactive while the path is set, because the sprite is loaded on enabling and an empty path
    // would be read too early.
    object->SetActive(false);
    auto* loader = object->AddComponent<SpriteLoader>();
    ASSERT_TRUE(loader->setField("path", "icon/axe"));
    object->SetActive(true);
    ASSERT_NE(loader->sprite, nullptr);
    EXPECT_EQ(loader->sprite->path(), "icon/axe");
    object->SetActive(false);
    // Disabling drops the reference, and enabling again has to load from the path, which the
    // component keeps.
    EXPECT_EQ(loader->sprite, nullptr);
    object->SetActive(true);
    EXPECT_NE(loader->sprite, nullptr);
}

}  // namespace
