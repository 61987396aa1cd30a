/*
 * Checks how materials are read from content files, how their named floats drive the dissolve
 * fade, and how a renderer picks the material it draws with. Each test writes small files into a
 * temporary content folder and loads them by a path without the extension. Failures are judged by
 * two signs together: a null result and a log line telling what went wrong.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The engine's content root is the temporary folder, so files a test writes there can be loaded by
// their relative paths.
class MaterialFiles : public test::HeadlessTest {
protected:
    std::optional<std::filesystem::path> contentDir() const override { return content.path(); }
    test::TempDir content;
};

TEST_F(MaterialFiles, AMaterialReadsItsAttributesAndRefusesBadOnesNamingTheFile) {
    content.write("materials/sea.mat.xml",
                  R"(<material color="#2060A0" texture="textures/sea" shader="Water"/>)");
    content.write("materials/plain.mat.xml", "<material/>");
    content.write("materials/glass.mat.xml", R"(<material shader="Glass"/>)");
    content.write("materials/broken.mat.xml", "<material color=");
    content.write("materials/other.mat.xml", "<mesh/>");

    auto sea = eng::Resources::Load<eng::Material>("materials/sea");
    ASSERT_NE(sea, nullptr);
    // A colour written with six digits is read as fully opaque, hence the added FF.
    EXPECT_EQ(sea->color.toHex(), "#2060A0FF");
    EXPECT_EQ(sea->texture, "textures/sea");
    EXPECT_EQ(sea->shader, eng::ShaderKind::Water);

    auto plain = eng::Resources::Load<eng::Material>("materials/plain");
    ASSERT_NE(plain, nullptr);
    // An element without attributes is valid and gives an untinted, lit material.
    EXPECT_EQ(plain->color, eng::Color::white());
    EXPECT_EQ(plain->shader, eng::ShaderKind::Lit);

    struct Row {
        const char* path;
        const char* message;
    };
    const Row rows[] = {{"materials/glass", "glass.mat.xml: shader: unknown enumeration member \"Glass\""},
                        {"materials/broken", "broken.mat.xml: "},
                        {"materials/other", "other.mat.xml: expected a <material> element"}};
    for (const Row& row : rows) {
        // Cleared for each row, so the message must come from this file and not from an earlier
        // one.
        log.clear();
        EXPECT_EQ(eng::Resources::Load<eng::Material>(row.path), nullptr) << row.path;
        EXPECT_TRUE(log.contains(row.message)) << row.path;
    }
}

TEST_F(MaterialFiles, NamedFloatsAndTheDissolvingFade) {
    eng::Material m;
    EXPECT_FALSE(m.HasFloat("_Range"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Range", 7), 7);
    m.SetFloat("_Range", 1.5f);
    m.SetFloat("_Other", 2);
    // Setting a name again replaces its value and leaves the other name's value alone.
    m.SetFloat("_Range", 0.75f);
    EXPECT_TRUE(m.HasFloat("_Range"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Range"), 0.75f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Other"), 2);
    // Whole at 3 and above, gone at 0 and below.
    EXPECT_FLOAT_EQ(m.dissolveOpacity(), 0.25f);
    // The value 0.75 above gave 0.75 / 3 = 0.25; a negative one is held at 0 and not passed on as
    // a negative opacity.
    m.SetFloat("_Range", -1);
    EXPECT_FLOAT_EQ(m.dissolveOpacity(), 0);
    // A material without the float is drawn whole.
    EXPECT_FLOAT_EQ(eng::Material().dissolveOpacity(), 1);
}

TEST_F(MaterialFiles, ARendererDrawsItsFirstSharedMaterialNamedInContent) {
    content.write("materials/bark.mat.xml", R"(<material color="#6B4423" shader="Dissolve"/>)");
    content.write("prefabs/trunk.xml", R"(<template><object name="Trunk">
      <component type="MeshRenderer"><field name="color" value="#FFFFFFFF"/>
        <field name="sharedMaterials"><item value="materials/bark"/><item value="materials/missing"/></field>
      </component></object></template>)");
    eng::GameObject* trunk = eng::Instantiate("prefabs/trunk");
    ASSERT_NE(trunk, nullptr);
    auto* renderer = trunk->GetComponent<eng::MeshRenderer>();
    // A material that can't be loaded keeps its slot as null, so the entries after it would not
    // shift.
    ASSERT_EQ(renderer->sharedMaterials.size(), 2u);
    // The same pointer comes back from a separate load: the material is shared, not copied for the
    // renderer.
    EXPECT_EQ(renderer->sharedMaterials[0], eng::Resources::Load<eng::Material>("materials/bark"));
    EXPECT_EQ(renderer->sharedMaterials[1], nullptr);
    EXPECT_TRUE(log.contains("materials/missing"));
    EXPECT_EQ(renderer->material().color.toHex(), "#6B4423FF");
    EXPECT_EQ(renderer->material().shader, eng::ShaderKind::Dissolve);
    // With no shared material left, the renderer falls back to its own white colour.
    renderer->sharedMaterials.clear();
    EXPECT_EQ(renderer->material().color, eng::Color::white());
}

}  // namespace
