// Every scene and template the game ships builds without a load error or a warning: unknown components
// or fields, broken references, bad values and missing pictures show here rather than when a player
// reaches them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Resources.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;

class ContentDocumentsTest : public test::HeadlessTest {
protected:
    static fs::path content() { return fs::path(ISLAND_SOURCE_DIR) / "content"; }

    // Each document under `folder`, parsed and built as the engine would; "file:line: message" per fault.
    static std::vector<std::string> faults(const std::string& folder, bool isTemplate, int& checked) {
        std::vector<std::string> out;
        if (!fs::exists(content() / folder)) {
            return out;
        }
        for (const auto& entry : fs::recursive_directory_iterator(content() / folder)) {
            // Materials live beside the models that wear them ("prefab/Weapon/Materials/").
            const bool material = entry.path().filename().string().ends_with(".mat.xml");
            if (!entry.is_regular_file() || entry.path().extension() != ".xml" || material) {
                continue;
            }
            ++checked;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string name = fs::relative(entry.path(), content()).string();
            std::string error;
            std::shared_ptr<const eng::DocumentDesc> doc = eng::parseDocument(name, text, isTemplate, error);
            std::vector<std::unique_ptr<eng::GameObject>> roots;
            if (!doc || !eng::ObjectBuilder::build(doc, roots, error)) {
                out.push_back(error.empty() ? name : error);
            }
        }
        return out;
    }
};

TEST_F(ContentDocumentsTest, ScenesAndTemplatesBuild) {
    struct Folder {
        const char* path;
        bool isTemplate;
    };
    eng::Log::Capture log;
    for (const Folder& f : {Folder{"scenes", false}, Folder{"prefabs", true}, Folder{"prefab", true}}) {
        int checked = 0;
        for (const std::string& fault : faults(f.path, f.isTemplate, checked)) {
            ADD_FAILURE() << fault;
        }
        EXPECT_GT(checked, 0) << "no documents under content/" << f.path;
    }
    for (const eng::Log::Line& line : log.lines()) {
        EXPECT_LT(line.level, eng::Log::Level::Warning) << line.text;
    }
}

// A nine-sliced piece whose borders meet or cross would have no middle to stretch.
TEST_F(ContentDocumentsTest, SlicedPiecesLeaveAMiddle) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(content() / "ui")) {
        if (entry.path().extension() != ".border") {
            continue;
        }
        ++checked;
        const std::string path = "ui/" + entry.path().stem().string();
        auto sprite = eng::Resources::Load<eng::Sprite>(path);
        ASSERT_TRUE(sprite) << path;
        ASSERT_TRUE(sprite->hasBorder()) << path;
        const float* border = sprite->border();  // left, bottom, right, top
        EXPECT_LT(border[0] + border[2], sprite->width()) << path;
        EXPECT_LT(border[1] + border[3], sprite->height()) << path;
    }
    EXPECT_GT(checked, 0) << "no sliced pieces under content/ui";
}

}  // namespace
