#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "tests/support/HeadlessFixture.h"

namespace {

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
    EXPECT_EQ(sea->color.toHex(), "#2060A0FF");
    EXPECT_EQ(sea->texture, "textures/sea");
    EXPECT_EQ(sea->shader, eng::ShaderKind::Water);

    auto plain = eng::Resources::Load<eng::Material>("materials/plain");
    ASSERT_NE(plain, nullptr);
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
        log.clear();
        EXPECT_EQ(eng::Resources::Load<eng::Material>(row.path), nullptr) << row.path;
        EXPECT_TRUE(log.contains(row.message)) << row.path;
    }
}

}  // namespace
