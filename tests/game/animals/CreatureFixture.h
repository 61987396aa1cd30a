#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/animals/NPCTemplate.h"
#include "game/core/Events.h"
#include "game/player/MyPlayer.h"
#include "game/player/StatEnum.h"
#include "tests/engine/nav/NavGeometry.h"
#include "tests/support/HeadlessFixture.h"

namespace creaturetest {

// A species of plain numbers, so that each test shows the ones it depends on.
inline std::shared_ptr<NPCTemplate> species(NPCAIEnum kind = NPCAIEnum::AGGRESSIVE) {
    auto s = std::make_shared<NPCTemplate>();
    s->npc_id = 1001;
    s->name = "Raptor";
    s->ai.type = kind;
    s->stats.max_hp = 100;
    s->stats.walk_speed = 2;
    s->stats.walk_speed_anim_coef = 2;
    s->stats.run_speed = 6;
    s->stats.attack = 10;
    s->properties.spawn_radius = 5;
    s->properties.stopping_distance = 2;
    s->properties.danger_distance = 10;
    return s;
}

// A 60 x 60 floor with its top at y = 0 and a player standing on it. Its far third (z above 10) is
// water surface for x below 0 and sea bottom for x above, so that every medium has ground to sample.
class CreatureTest : public test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
        eng::NavBuildSource floor;
        navtest::addBox(floor, {0, -0.5f, -10}, {30, 0.5f, 20});
        navtest::addBox(floor, {-15, -0.5f, 20}, {15, 0.5f, 10}, eng::NavMesh::GetAreaFromName("OnWater"));
        navtest::addBox(floor, {15, -0.5f, 20}, {15, 0.5f, 10}, eng::NavMesh::GetAreaFromName("Dno"));
        navtest::surface(std::move(floor));
        player = eng::GameObject::Create("Player");
        player->setTag("Player");
        player->transform()->setPosition({0, 1, 20});
        player->AddComponent<eng::CapsuleCollider>();
        MyPlayer::instance().stats.SetStatValue(StatEnum::HP, 100);
    }
    void TearDown() override {
        Events::ResetForTests();
        HeadlessTest::TearDown();
    }

    // A creature model facing +z with an agent and a body; the brain gets `s` before its first frame.
    template <class Brain>
    Brain* creature(std::shared_ptr<NPCTemplate> s, eng::Vector3 at = {0, 0, 0}) {
        eng::GameObject* o = eng::GameObject::Create("Creature");
        o->setTag("Animals");
        o->transform()->setPosition(at);
        o->AddComponent<eng::CapsuleCollider>()->center = {0, 1, 0};  // feet on the ground
        o->AddComponent<eng::NavMeshAgent>();
        auto* brain = o->AddComponent<Brain>();
        brain->SetTemplate(std::move(s));
        return brain;
    }

    eng::GameObject* player = nullptr;
};

}  // namespace creaturetest
