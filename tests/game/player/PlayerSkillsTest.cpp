/*
 * Checks the per-skill records held by PlayerSkills and the component that switches effect objects
 * on when skill events are raised. The record tests work on local PlayerSkills values, while the
 * effect tests unlock skills in the shared MyPlayer instance, because that is where the component
 * looks for the unlocked state. A skill's code doubles as its index, both into the records and
 * into the two effect lists, so codes outside that range get cases of their own.
 */
#include "game/player/PlayerSkills.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerSkillsEnable.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// The codes that own a record. Their values run from 0 to 2 in this order, which lets a cast code
// index skills, charge and particles directly.
constexpr SkillsEnum kSkills[] = {SkillsEnum::Fireboll, SkillsEnum::Heal, SkillsEnum::Speed};

// The time left starts equal to the cooldown, both 20, whereas power and energy differ by skill.
TEST(PlayerSkills, FreshRecordsHaveTheirStartingEnergyAndNothingUnlocked) {
    PlayerSkills s;
    struct Expected {
        SkillsEnum skill;
        float power, energy;
    } expected[] = {
        {SkillsEnum::Fireboll, 100, 150}, {SkillsEnum::Heal, 20, 100}, {SkillsEnum::Speed, 20, 50}};
    for (const Expected& e : expected) {
        const PlayerSkill& r = s.GetSkill(e.skill);
        EXPECT_FALSE(r.active);
        EXPECT_FALSE(r.enabled);
        EXPECT_FLOAT_EQ(r.power, e.power);
        EXPECT_FLOAT_EQ(r.energy, e.energy);
        EXPECT_FLOAT_EQ(r.coolDown, 20);
        EXPECT_FLOAT_EQ(r.time, 20);
    }
    EXPECT_EQ(s.GetSkillActive(), 0);
    EXPECT_EQ(s.GetSkillAll(), 3);
}

// Every field of Heal gets a value unlike its default, so a setter that wrote to the wrong field
// or record would show up in the reads below.
TEST(PlayerSkills, AccessorsReachOnlyTheirOwnRecord) {
    PlayerSkills s;
    s.SetSkillActive(SkillsEnum::Heal, true);
    s.SetSkillEnabled(SkillsEnum::Heal, true);
    s.SetSkillPower(SkillsEnum::Heal, 7);
    s.SetSkillEnergy(SkillsEnum::Heal, 8);
    s.SetSkillTime(SkillsEnum::Heal, 2);
    // GetSkill hands back a reference to the stored record, so this assignment changes the skill
    // itself.
    s.GetSkill(SkillsEnum::Heal).coolDown = 9;

    EXPECT_TRUE(s.GetSkillActive(SkillsEnum::Heal));
    EXPECT_TRUE(s.GetSkillEnabled(SkillsEnum::Heal));
    EXPECT_FLOAT_EQ(s.GetSkillPower(SkillsEnum::Heal), 7);
    EXPECT_FLOAT_EQ(s.GetSkillEnergy(SkillsEnum::Heal), 8);
    EXPECT_FLOAT_EQ(s.GetSkillTime(SkillsEnum::Heal), 2);
    EXPECT_FLOAT_EQ(s.GetSkillCoolDown(SkillsEnum::Heal), 9);
    // Resetting copies the record's own cooldown into its time: 2 becomes 9, not the default 20.
    s.ResetSkillTime(SkillsEnum::Heal);
    EXPECT_FLOAT_EQ(s.GetSkillTime(SkillsEnum::Heal), 9);

    EXPECT_FALSE(s.GetSkillActive(SkillsEnum::Fireboll));
    EXPECT_FLOAT_EQ(s.GetSkillEnergy(SkillsEnum::Speed), 50);
    // Without an argument GetSkillActive counts the unlocked records; with a code it tells whether
    // that one is unlocked.
    EXPECT_EQ(s.GetSkillActive(), 1);
    s.SetSkillActive(SkillsEnum::Speed, true);
    EXPECT_EQ(s.GetSkillActive(), 2);

    // Load replaces all the records as given. The count drops from 2 to 1 because Heal and Speed
    // arrive locked, and Fireboll's energy reads 20, the default of a plain record, instead of its
    // starting 150.
    std::array<PlayerSkill, 3> loaded{};
    loaded[0].active = true;
    s.Load(loaded);
    EXPECT_EQ(s.GetSkillActive(), 1);
    EXPECT_FLOAT_EQ(s.GetSkillEnergy(SkillsEnum::Fireboll), 20);
}

class PlayerSkillsCodes : public test::HeadlessTest {};

// Uses the headless fixture for its log, where a code without a record is reported.
TEST_F(PlayerSkillsCodes, CodesWithoutARecordIgnoreWritesAndReadDefaults) {
    PlayerSkills s;
    const PlayerSkills before = s;
    for (SkillsEnum code : {SkillsEnum::OpenMap, static_cast<SkillsEnum>(7), static_cast<SkillsEnum>(-1)}) {
        s.SetSkillActive(code, true);
        s.SetSkillEnabled(code, true);
        s.SetSkillPower(code, 1);
        s.SetSkillEnergy(code, 1);
        s.SetSkillTime(code, 1);
        s.ResetSkillTime(code);
        // For such a code GetSkill still returns something writable, but the next read gives 20
        // again, so the 99 is lost.
        s.GetSkill(code).power = 99;

        EXPECT_FALSE(s.GetSkillActive(code));
        EXPECT_FALSE(s.GetSkillEnabled(code));
        EXPECT_FLOAT_EQ(s.GetSkillPower(code), 20);
        EXPECT_FLOAT_EQ(s.GetSkillEnergy(code), 20);
        EXPECT_FLOAT_EQ(s.GetSkillTime(code), 20);
        EXPECT_FLOAT_EQ(s.GetSkillCoolDown(code), 20);
        EXPECT_FLOAT_EQ(s.GetSkill(code).power, 20) << "a write through the scratch record does not stick";
    }
    // Compares with the copy taken before the loop, to prove that no stray code, such as -1, was
    // written into a real record.
    for (SkillsEnum skill : kSkills) {
        const PlayerSkill& now = s.GetSkill(skill);
        const PlayerSkill& was = before.skills[static_cast<int>(skill)];
        EXPECT_EQ(now.active, was.active);
        EXPECT_FLOAT_EQ(now.power, was.power);
        EXPECT_FLOAT_EQ(now.energy, was.energy);
        EXPECT_FLOAT_EQ(now.time, was.time);
    }
    EXPECT_TRUE(log.contains("skill code 7 has no record"));
}

// Builds the component with three charge and three particle objects, one per skill index.
class PlayerSkillsEnableTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        test::HeadlessTest::SetUp();
        effects = eng::GameObject::Create("SkillEffects")->AddComponent<PlayerSkillsEnable>();
        for (int i = 0; i < 3; ++i) {
            effects->charge.emplace_back(effect("Charge" + std::to_string(i)));
            effects->particles.emplace_back(effect("Particles" + std::to_string(i)));
        }
        frames(1);
    }

    static eng::GameObject* effect(const std::string& name) {
        eng::GameObject* object = eng::GameObject::Create(name);
        // Effects start inactive, so an active one later means that an event switched it on.
        object->SetActive(false);
        return object;
    }

    std::vector<bool> shown(const std::vector<eng::Ref<eng::GameObject>>& list) const {
        std::vector<bool> result;
        for (const auto& e : list) {
            result.push_back(e->activeSelf());
        }
        return result;
    }

    PlayerSkills& skills() { return MyPlayer::instance().skills; }
    PlayerSkillsEnable* effects = nullptr;
};

TEST_F(PlayerSkillsEnableTest, UnlockEffectPlaysOnlyForAnUnlockedSkill) {
    Events::instance().Raise(EventNewSkill(SkillsEnum::Heal));
    Events::instance().Raise(EventNewSkill(SkillsEnum::OpenMap));
    EXPECT_EQ(shown(effects->charge), (std::vector<bool>{false, false, false}));

    skills().SetSkillActive(SkillsEnum::Heal, true);
    Events::instance().Raise(EventNewSkill(SkillsEnum::Heal));
    Events::instance().Raise(EventNewSkill(SkillsEnum::Heal));
    EXPECT_EQ(shown(effects->charge), (std::vector<bool>{false, true, false}));
    // The play counter grows only as far as the highest index played: Heal is 1, so two raises
    // leave {0, 2} with no entry for Speed.
    EXPECT_EQ(effects->chargePlays, (std::vector<int>{0, 2}));
    EXPECT_EQ(shown(effects->particles), (std::vector<bool>{false, false, false}));

    // A new game locks every skill again.
    MyPlayer::NewGame();
    Events::instance().Raise(EventNewSkill(SkillsEnum::Heal));
    EXPECT_EQ(effects->chargePlays, (std::vector<int>{0, 2}));
}

// Speed is never unlocked here, yet its effect plays: using a skill does not consult the unlocked
// state, unlike the unlock effect.
TEST_F(PlayerSkillsEnableTest, UseEffectPlaysForIndexesWithinTheList) {
    Events::instance().Raise(EventUseSkill(SkillsEnum::Speed));
    Events::instance().Raise(EventUseSkill(SkillsEnum::OpenMap));
    EXPECT_EQ(shown(effects->particles), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(effects->particlePlays, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(shown(effects->charge), (std::vector<bool>{false, false, false}));
}

TEST_F(PlayerSkillsEnableTest, MissingEffectsAreReportedAndDestroyedComponentStopsListening) {
    // Two ways for an effect to be missing: index 2 now lies past the end of charge, and entry 0
    // of particles exists but refers to nothing. Speed must be unlocked first, or its event would
    // stop at the lock check. A missing effect is not counted as a play.
    effects->charge.resize(2);
    effects->particles[0] = eng::Ref<eng::GameObject>();
    skills().SetSkillActive(SkillsEnum::Speed, true);
    Events::instance().Raise(EventNewSkill(SkillsEnum::Speed));
    Events::instance().Raise(EventUseSkill(SkillsEnum::Fireboll));
    EXPECT_TRUE(log.contains("no effect 2 in charge"));
    EXPECT_TRUE(log.contains("no effect 0 in particles"));
    EXPECT_TRUE(effects->chargePlays.empty());

    eng::Destroy(effects->gameObject());
    frames(1);
    EXPECT_EQ(Events::instance().ListenerCount<EventNewSkill>(), 0u);
    EXPECT_EQ(Events::instance().ListenerCount<EventUseSkill>(), 0u);
}

}  // namespace
