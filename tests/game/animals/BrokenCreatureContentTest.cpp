// The shipped island from a copy of the content with one piece of one species broken: the log names
// the file, the line and the creature, that creature is left out or stands still, and every other one
// lives.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/animals/AnimalFlying.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/FishForce.h"
#include "game/animals/SpawnAnimalController.h"
#include "game/player/UserControlPerson.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCreatures = "prefabs/world/Animals_Island_1.xml";

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The line (from 1) that holds `fragment`, 0 when none does.
int lineOf(const std::string& text, std::string_view fragment) {
    const std::size_t at = text.find(fragment);
    return at == std::string::npos ? 0
                                   : 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

// Replaces the first `from` of a content file with `to`; the test fails when it is not there.
void edit(const fs::path& content, const std::string& file, std::string_view from, std::string_view to) {
    std::string text = readText(content / file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    text.replace(at, from.size(), to);
    writeText(content / file, text);
}

struct Breakage {
    const char* what;
    std::function<void(const fs::path& content)> apply;
    const char* species;  // whose creatures are left out or deactivate themselves; empty: none
    std::function<std::string(const fs::path& content)> logged;  // a line that must be in the log
};

// The island from a copy of the content that `breakContent` edits before the engine starts.
class BrokenContentTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        fs::copy(ISLAND_CONTENT_DIR, content_.path(), fs::copy_options::recursive);
        breakContent(content_.path());
        HeadlessTest::SetUp();
    }
    virtual void breakContent(const fs::path& content) = 0;
    std::optional<fs::path> contentDir() const override { return content_.path(); }

    test::TempDir content_;
};

class BrokenCreatureContent : public BrokenContentTest, public ::testing::WithParamInterface<Breakage> {
protected:
    void breakContent(const fs::path& content) override { GetParam().apply(content); }
};

bool ofSpecies(std::string_view name, std::string_view species) {
    return !species.empty() && name.substr(name.rfind('/') + 1).starts_with(std::string(species) + "_");
}

TEST_P(BrokenCreatureContent, LeavesThatCreatureOutAndEveryOtherOneLives) {
    const Breakage& b = GetParam();
    ASSERT_TRUE(loadScene("Island_1")) << "the island loads";
    step(2);
    EXPECT_TRUE(log.contains(b.logged(content_.path()))) << b.logged(content_.path());

    const std::vector<SpawnAnimalController*> spawners = eng::FindObjectsOfType<SpawnAnimalController>(true);
    ASSERT_EQ(spawners.size(), 1u);
    int living = 0;
    for (const auto& listed : spawners[0]->objects) {
        ASSERT_TRUE(listed) << "an empty spawner entry";
        const eng::GameObject* o = listed->gameObject();
        SCOPED_TRACE(o->name());
        if (ofSpecies(o->name(), b.species)) {
            EXPECT_FALSE(o->activeSelf()) << "a creature without its species lives";
        } else {
            EXPECT_EQ(listed->thisState, UniqueObject::ResourceState::ACTIVE);
            ++living;
        }
    }
    EXPECT_GE(living, 30) << "the other species live";
    EXPECT_EQ(eng::FindObjectsOfType<FishForce>(true).size(), 3u) << "the fish swim";
}

// "prefabs/world/Animals_Island_1.xml:LINE: ...; the optional instance NAME is left out", for the
// instance placed on the line that holds `placed`.
std::function<std::string(const fs::path&)> leftOut(std::string placed, std::string name) {
    return [placed, name](const fs::path& content) {
        return std::string(kCreatures) + ":" +
               std::to_string(lineOf(readText(content / kCreatures), placed)) +
               ": template \"prefab/Animals/" + name.substr(0, name.find('_')) +
               "\" does not load; the optional instance \"" + name + "\" is left out";
    };
}

std::function<std::string(const fs::path&)> says(std::string text) {
    return [text](const fs::path&) { return text; };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCreatureContent,
    ::testing::Values(
        Breakage{
            "MissingModel",
            [](const fs::path& c) {
                edit(c, kCreatures,
                     R"(template="prefab/Animals/Stego" optional="true" name="Stego_10030001")",
                     R"(template="prefab/Animals/Nope" optional="true" name="Stego_10030001")");
            },
            "",
            says(
                R"(template "prefab/Animals/Nope" does not load; the optional instance "Stego_10030001" is left out)")},
        Breakage{"UnknownComponentInAModel",
                 [](const fs::path& c) {
                     edit(c, "prefab/Animals/Stego.xml", R"(<component type="AnimalAnimator"/>)",
                          R"(<component type="AnimalAnimatour"/>)");
                 },
                 "Stego", leftOut(R"(name="Stego_10030002")", "Stego_10030002")},
        Breakage{"UnknownBrainKind",
                 [](const fs::path& c) {
                     edit(c, "data/npcs.xml", R"(<ai type="SHY" />)", R"(<ai type="TIMID" />)");
                 },
                 "Dodo", says(R"(data/npcs:)")},
        Breakage{
            "SpeciesEntryWithoutStats",
            [](const fs::path& c) {
                edit(
                    c, "data/npcs.xml",
                    R"(<stats max_hp="180" walk_speed_anim_coef="2" walk_speed="2.5" run_speed_anim_coef="7" run_speed="8" fly_speed="0" attack="14" attack_speed="1000" />)",
                    "");
            },
            "Raptor", says(R"(creature "Raptor" has no <stats> (skipped))")},
        Breakage{"TruncatedAnimator",
                 [](const fs::path& c) {
                     const fs::path file = c / "animators/Raptor.controller.xml";
                     const std::string text = readText(file);
                     writeText(file, text.substr(0, text.size() / 2));
                 },
                 "", says("animators/Raptor.controller.xml:")},
        Breakage{"AnimatorWithABadState",
                 [](const fs::path& c) {
                     edit(c, "animators/Raptor.controller.xml",
                          R"(<state name="Die" clip="Animals/Biped/Die"/>)",
                          R"(<state name="Die" clip="Animals/Biped/Nope"/>)");
                 },
                 "", says("animators/Raptor.controller.xml:")}),
    [](const ::testing::TestParamInfo<Breakage>& info) { return std::string(info.param.what); });

// Without a route object a flyer that means to fly says so once and stays on the ground, and the
// island's other creatures go on.
class IslandWithoutFlightRoute : public BrokenContentTest {
protected:
    void breakContent(const fs::path& content) override { edit(content, kCreatures, R"(tag="Path")", ""); }
};

TEST_F(IslandWithoutFlightRoute, FlyersStayOnTheGroundAndSaySo) {
    ASSERT_TRUE(loadScene("Island_1"));
    frames(2);
    ASSERT_TRUE(eng::GameObject::FindGameObjectsWithTag("Path").empty());
    std::vector<AnimalFlying*> flights = eng::FindObjectsOfType<AnimalFlying>(true);
    ASSERT_FALSE(flights.empty());
    UserControlPerson* player = UserControlPerson::instance();
    ASSERT_NE(player, nullptr);
    // Near enough to the nest that the flyers are awake, beyond their reach so that they do not guard it.
    player->SetPosition(flights[0]->transform()->position() + eng::Vector3(0, 0, -40),
                        eng::Quaternion::identity());
    for (int second = 0; second < 120 && !log.contains("no flight route"); ++second) {
        step(1);
        for (const AnimalFlying* flight : flights) {
            ASSERT_FALSE(flight->enabled()) << flight->gameObject()->name() << " flies without a route";
        }
    }
    EXPECT_TRUE(
        log.contains(": no flight route (an object tagged \"Path\" with waypoints below it); the "
                     "creature stays on the ground"));
}

}  // namespace
