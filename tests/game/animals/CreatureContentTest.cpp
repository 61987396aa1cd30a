// The creature models, their placements in the regions and the encyclopedia table, against what the
// creature code relies on in each.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/animals/AnimalAnimator.h"
#include "game/animals/AnimalComponentManager.h"
#include "game/animals/AnimalFlying.h"
#include "game/animals/AnimalObject.h"
#include "game/animals/AnimalsAutoTarget.h"
#include "game/animals/FishForce.h"
#include "game/animals/NPCAnimalController.h"
#include "game/animals/NPCCollection.h"
#include "game/animals/NPCFlyAnimalController.h"
#include "game/animals/NPCSound.h"
#include "game/animals/NPCTemplate.h"
#include "game/animals/SpawnAnimalController.h"
#include "game/core/MySound.h"
#include "game/core/ParseObjects.h"
#include "game/quests/Action.h"
#include "game/quests/IncendentConfigCollection.h"
#include "platform/text/Csv.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using Param = eng::AnimatorControllerParameterType;

// Returns null when the creature table is not loaded. Callers dereference the result at once, so
// they pass names that were read from that same table.
std::shared_ptr<NPCTemplate> speciesNamed(const std::string& name) {
    const std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs();
    return npcs ? npcs->GetTemplateByName(name) : nullptr;
}

// Without a loaded table the list is empty and a loop over it checks nothing, which is why the
// model test first asserts the number of names.
std::vector<std::string> speciesNames() {
    std::vector<std::string> names;
    if (const std::shared_ptr<NPCCollection> npcs = ParseObjects::instance().npcs()) {
        for (const auto& t : npcs->NPCs) {
            names.push_back(t->name);
        }
    }
    return names;
}

// Decides which extra parts a model must have: the flying brain, the flight driver, the Fly state,
// the wing-beat event and the wing sound.
bool isFlyer(const NPCTemplate& t) {
    return t.tame.can_fly;
}

// Takes a capture that was opened before the model was instantiated, so that it holds the messages
// of the load. A line at Warning level or above fails the test and is printed.
void expectNoContentFaults(const eng::Log::Capture& log) {
    for (const eng::Log::Line& line : log.lines()) {
        EXPECT_LT(line.level, eng::Log::Level::Warning) << line.text;
    }
}

class CreatureContentTest : public test::HeadlessTest {};

// --- the models ------------------------------------------------------------------------------------

void expectBrain(eng::GameObject* root, const NPCTemplate& species) {
    // The search also finds brains derived from this type, so a flyer that carried a plain brain
    // beside its flying one would be counted as two and fail.
    std::vector<NPCAnimalController*> brains = root->GetComponents<NPCAnimalController>();
    ASSERT_EQ(brains.size(), 1u) << "one wild brain";
    AnimalFlying* flying = root->GetComponent<AnimalFlying>();
    if (isFlyer(species)) {
        EXPECT_TRUE(dynamic_cast<NPCFlyAnimalController*>(brains[0])) << "a flyer has the flying brain";
        ASSERT_TRUE(flying) << "a flyer has the flight driver";
        EXPECT_FALSE(flying->enabled()) << "on the ground until it takes off";
    } else {
        EXPECT_FALSE(dynamic_cast<NPCFlyAnimalController*>(brains[0]));
        EXPECT_FALSE(flying);
    }
    // The brain has to be linked to the manager on its own root; a link left empty or pointing
    // into another model would fail here.
    EXPECT_EQ(brains[0]->componentManager.get(), root->GetComponent<AnimalComponentManager>());
}

void expectManager(eng::GameObject* root) {
    auto* m = root->GetComponent<AnimalComponentManager>();
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->snd);
    ASSERT_TRUE(m->autoTarget);
    EXPECT_TRUE(m->ridePositions);
    EXPECT_TRUE(m->SwimWaterLine);
    ASSERT_TRUE(m->sedloObj);
    EXPECT_FALSE(m->sedloObj->activeSelf()) << "the saddle shows only on a pet";
    // Every drawn part is listed, so that hiding and tinting the creature reaches all of it.
    std::set<const eng::MeshRenderer*> listed;
    for (const auto& r : m->renderers) {
        EXPECT_TRUE(r) << "an empty renderer entry";
        listed.insert(r.get());
    }
    // Inactive children are searched too, because the saddle is switched off in the model and its
    // parts would otherwise escape the check.
    for (const eng::MeshRenderer* r : root->GetComponentsInChildren<eng::MeshRenderer>(true)) {
        EXPECT_TRUE(listed.contains(r)) << r->gameObject()->path() << " is not in the renderers";
    }
}

// The root capsule is what the player's reach, selection and hits meet; the finder's sphere is a
// trigger no ray stops at, untagged so that the player's own finder passes it by.
void expectColliders(eng::GameObject* root, const NPCTemplate& species) {
    EXPECT_EQ(root->tag(), "Animals");
    EXPECT_EQ(root->layer(), eng::LayerMask::NameToLayer("NPC"));
    auto* capsule = root->GetComponent<eng::CapsuleCollider>();
    ASSERT_TRUE(capsule);
    EXPECT_FALSE(capsule->isTrigger);
    // The height of a capsule includes its two round caps, so anything below twice the radius
    // could not be a capsule of that size.
    EXPECT_GE(capsule->height, 2 * capsule->radius);
    EXPECT_TRUE(root->findChild("TargetObject"));

    auto* finder = root->GetComponent<AnimalComponentManager>()->autoTarget.get();
    ASSERT_TRUE(finder);
    // The sphere needs an object of its own because tag and layer belong to the object: the root
    // is "Animals" on the NPC layer, the sphere "Untagged" on Ignore Raycast.
    eng::GameObject* sphere = finder->gameObject();
    EXPECT_NE(sphere, root);
    EXPECT_EQ(sphere->layer(), eng::LayerMask::NameToLayer("Ignore Raycast"));
    EXPECT_EQ(sphere->tag(), "Untagged");
    auto* trigger = sphere->GetComponent<eng::SphereCollider>();
    ASSERT_TRUE(trigger);
    EXPECT_TRUE(trigger->isTrigger);
    // The radius is stored in the model and the danger distance in the creature table, so a change
    // to one has to be made in the other as well.
    EXPECT_FLOAT_EQ(trigger->radius, static_cast<float>(species.properties.danger_distance));
    // Compared as whole vectors, so the order of the two tags counts as well as their names.
    EXPECT_EQ(finder->Targets, (std::vector<std::string>{"Player", "PlayerPet"}));
    // Compares addresses over the whole model, inactive children included, so a second collider
    // fails even when it has the same type and size as an expected one.
    for (const eng::Collider* c : root->GetComponentsInChildren<eng::Collider>(true)) {
        EXPECT_TRUE(c == capsule || c == trigger) << c->gameObject()->path() << ": a stray collider";
    }
}

void expectAgent(eng::GameObject* root, const NPCTemplate& species) {
    auto* agent = root->GetComponent<eng::NavMeshAgent>();
    ASSERT_TRUE(agent);
    EXPECT_GT(agent->radius, 0);
    EXPECT_GT(agent->height, 0);
    // An area's index becomes one bit of the agent's mask, so index 3, for example, is tested as 1
    // << 3 = 8.
    const int walkable = 1 << eng::NavMesh::GetAreaFromName("Walkable");
    const int dno = 1 << eng::NavMesh::GetAreaFromName("Dno");
    const int water =
        (1 << eng::NavMesh::GetAreaFromName("Water")) | (1 << eng::NavMesh::GetAreaFromName("OnWater"));
    // One of the two water areas is enough for a swimmer, and the check does not forbid it the
    // shore as well.
    if (species.tame.canSwim || species.tame.canUnderwater) {
        EXPECT_TRUE(agent->areaMask & water) << "a swimmer keeps to the water";
    } else {
        EXPECT_TRUE(agent->areaMask & walkable) << "every other species walks the shore";
    }
    // An equality, so it works both ways: a bottom walker must have the area in its mask, and any
    // other species must not.
    EXPECT_EQ((agent->areaMask & dno) != 0, species.tame.canBottom) << "the sea bottom is a bottom walker's";
}

// Every animated part exists, the driver's parameters have their kinds, and the states it asks for
// are there.
void expectAnimator(eng::GameObject* root, const NPCTemplate& species) {
    EXPECT_TRUE(root->GetComponent<AnimalAnimator>());
    auto* animator = root->GetComponent<eng::Animator>();
    ASSERT_TRUE(animator && animator->controller);
    const eng::AnimatorController& c = *animator->controller;
    // The message may call front() because gtest evaluates the streamed text only when the check
    // fails, and then the list is not empty.
    EXPECT_TRUE(c.faults.empty()) << c.faults.front();
    // Root motion would move the creature a second time, on top of the agent's own movement.
    EXPECT_FALSE(c.hasRootMotion()) << "the agent moves the creature";
    const std::pair<const char*, Param> params[] = {
        {"State", Param::Int},        {"WalkSpeed", Param::Float}, {"RandomMove", Param::Float},
        {"AttackType", Param::Float}, {"Fly", Param::Bool},        {"WalkAngle", Param::Float}};
    for (const auto& [name, type] : params) {
        // The index stays a signed int until it is known not to be negative, since a missing
        // parameter is reported by a negative value that would turn into a huge index when cast.
        const int i = c.findParameter(name);
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(c.parameters[static_cast<std::size_t>(i)].type, type) << name;
    }
    // at(0) throws when the controller has no layer, which gtest reports as a failed test, where a
    // plain index would read past the end.
    const eng::AnimatorControllerLayer& base = c.layers.at(0);
    for (const char* state : {"Idle", "Move", "Attack", "Die"}) {
        EXPECT_GE(base.findState(state), 0) << state;
    }
    // A flyer must have the state and any other species must not, whereas the "Fly" parameter
    // above is asked of both kinds.
    EXPECT_EQ(base.findState("Fly") >= 0, isFlyer(species));
    // An empty path stands for the model's root, so there is no child to look up; any other path
    // must lead to an existing child, or that part would not be animated.
    for (const eng::AnimatorBinding& b : c.bindings) {
        EXPECT_TRUE(b.path.empty() || root->findChild(b.path)) << "clip path " << b.path;
    }
}

// The clip events land on a component of the model, and a bite's start falls inside the blend into
// the attack, where the brain reads the attack clip's length.
void expectClipEvents(eng::GameObject* root, const NPCTemplate& species) {
    const eng::AnimatorController& c = *root->GetComponent<eng::Animator>()->controller;
    // Collects the event names over all clips of the controller, so a wanted event may come from
    // any one of them.
    std::set<std::string> fired;
    for (const eng::ControllerClip& clip : c.clips) {
        for (const eng::AnimationEvent& e : clip.clip->events) {
            fired.insert(e.functionName);
            // Events are matched to methods by name, and only on the components of the root; a
            // method with the right name on a child object does not count.
            const bool handled = std::any_of(
                root->components().begin(), root->components().end(),
                [&](const auto& comp) { return comp->typeInfo().findMethod(e.functionName) != nullptr; });
            EXPECT_TRUE(handled) << clip.clip->name() << " calls " << e.functionName;
        }
    }
    std::vector<std::string> wanted = {"FadeEnd", "OnAttackStart", "OnAttack"};
    if (isFlyer(species)) {
        wanted.push_back("PlayWingSND");
    }
    for (const std::string& name : wanted) {
        EXPECT_TRUE(fired.contains(name)) << "no clip sends " << name;
    }

    const eng::AnimatorControllerLayer& base = c.layers.at(0);
    const int attack = base.findState("Attack");
    ASSERT_GE(attack, 0);
    // The attack is entered from the any-state transitions, so the blend that matters is found
    // there, by its target state, and not among the transitions of Idle or Move.
    const auto into = std::find_if(base.anyStateTransitions.begin(), base.anyStateTransitions.end(),
                                   [&](const eng::AnimatorTransition& t) { return t.to == attack; });
    ASSERT_NE(into, base.anyStateTransitions.end());
    // With a fixed duration the blend is measured in seconds, as event times are. A duration
    // relative to the clip's length could not be compared with them below.
    ASSERT_TRUE(into->fixedDuration);
    // The attack state blends several clips, and each child holds only an index into the
    // controller's clip list. Every variant is checked on its own, since any of them may be the
    // one that plays.
    for (const eng::AnimatorMotion::Child& child :
         base.states[static_cast<std::size_t>(attack)].motion.children) {
        const eng::AnimationClip& clip = *c.clips[static_cast<std::size_t>(child.clip)].clip;
        bool starts = false;
        bool bites = false;
        for (const eng::AnimationEvent& e : clip.events) {
            if (e.functionName == "OnAttackStart") {
                starts = true;
                // The comparison is strict: with a blend of 0.25 s, a start at 0.1 s passes and
                // one at exactly 0.25 s fails.
                EXPECT_LT(e.time, into->duration) << clip.name() << ": the bite starts after the blend";
            }
            // Keeps the first hit found, so the two events may stand in any order in the clip and
            // may occur more than once.
            bites = bites || e.functionName == "OnAttack";
        }
        EXPECT_TRUE(starts && bites) << clip.name();
    }
}

void expectSounds(eng::GameObject* root, const NPCTemplate& species) {
    NPCSound* snd = root->GetComponent<AnimalComponentManager>()->snd.get();
    ASSERT_TRUE(snd);
    // The names go along with the pointers only for the failure messages, which then tell which
    // slot is empty.
    std::vector<std::pair<const char*, MySound*>> slots = {
        {"attack", snd->attack.get()},       {"stand", snd->stand.get()},
        {"death", snd->death.get()},         {"findTarget", snd->findTarget.get()},
        {"getDamage", snd->getDamage.get()}, {"step", snd->step.get()}};
    // The wing sound is required of flyers alone; for other species the slot is not looked at.
    if (isFlyer(species)) {
        slots.emplace_back("wings", snd->wings.get());
    }
    for (const auto& [slot, sound] : slots) {
        ASSERT_TRUE(sound) << slot;
        const auto* source = sound->GetComponent<eng::AudioSource>();
        ASSERT_TRUE(source) << slot;
        EXPECT_TRUE(source->clip()) << slot << ": its clip does not load";
        // The clip's path has to contain the species name, so a Raptor clip left in a model copied
        // for the Dodo would be found.
        EXPECT_NE(source->clip()->path().find(species.name), std::string::npos)
            << slot << ": another species' clip";
    }
}

TEST_F(CreatureContentTest, EverySpeciesModelLoadsWithItsBrainAgentAnimatorSoundsAndFinder) {
    const std::vector<std::string> names = speciesNames();
    // Has to be adjusted when a species is added to the table or removed from it.
    ASSERT_EQ(names.size(), 11u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::shared_ptr<NPCTemplate> species = speciesNamed(name);
        // Opened anew for each species and before the model loads, so a message is blamed on the
        // species whose load caused it.
        eng::Log::Capture capture;
        eng::GameObject* root = eng::Instantiate("prefab/Animals/" + name);
        ASSERT_TRUE(root);
        expectNoContentFaults(capture);
        auto* animal = root->GetComponent<AnimalObject>();
        ASSERT_TRUE(animal);
        // The model is found by the species name and its creature code by this id, so the two have
        // to lead to the same table entry.
        EXPECT_EQ(animal->typeId, species->npc_id);
        expectBrain(root, *species);
        expectManager(root);
        expectColliders(root, *species);
        expectAgent(root, *species);
        expectAnimator(root, *species);
        expectClipEvents(root, *species);
        expectSounds(root, *species);
    }
}

TEST_F(CreatureContentTest, TheDecorativeFishHasItsSwingingParts) {
    eng::Log::Capture capture;
    eng::GameObject* fish = eng::Instantiate("prefab/Animals/Fish");
    ASSERT_TRUE(fish);
    expectNoContentFaults(capture);
    auto* force = fish->GetComponent<FishForce>();
    ASSERT_TRUE(force);
    ASSERT_TRUE(force->Head && force->Tail);
    // Two links to one and the same part would pass the check above.
    EXPECT_NE(force->Head.get(), force->Tail.get());
    EXPECT_FALSE(fish->GetComponentInChildren<eng::Collider>(true)) << "nothing to touch";
}

// --- the regions -----------------------------------------------------------------------------------

struct Region {
    const char* scene;
    // A lower bound: more creatures may be placed without touching this table, while a region that
    // lost its creatures fails.
    int atLeast;  // creatures placed
};

// The "-Low" scenes are separate content with their own placements, so they go through the same
// checks as the full ones.
const Region kRegions[] = {
    {"Island_1", 40}, {"Island_1-Low", 40}, {"Cave_Island_1_Tree", 1}, {"Cave_Island_1_Tree-Low", 1}};

// Each placed creature is listed by the region's spawner, once, with an id of its species x 10000 + n;
// within a species the numbers run from 1 without a gap.
TEST_F(CreatureContentTest, RegionsPlaceCreaturesWithWellFormedIdsListedByTheirSpawner) {
    for (const Region& region : kRegions) {
        SCOPED_TRACE(region.scene);
        ASSERT_TRUE(loadScene(region.scene));
        std::vector<SpawnAnimalController*> spawners = eng::FindObjectsOfType<SpawnAnimalController>(true);
        ASSERT_EQ(spawners.size(), 1u);
        // Holds addresses, so two entries are the same only if they link the same placed object,
        // whatever their ids say.
        std::set<const UniqueObject*> listed;
        for (const auto& o : spawners[0]->objects) {
            ASSERT_TRUE(o) << "an empty spawner entry";
            EXPECT_TRUE(listed.insert(o.get()).second) << o->gameObject()->name() << " listed twice";
        }
        std::vector<AnimalObject*> placed = eng::FindObjectsOfType<AnimalObject>(true);
        EXPECT_GE(static_cast<int>(placed.size()), region.atLeast);
        std::map<int, std::set<int>> numbers;  // species -> n
        for (const AnimalObject* a : placed) {
            SCOPED_TRACE(a->gameObject()->name());
            EXPECT_TRUE(listed.contains(a)) << "not listed by the spawner";
            ASSERT_TRUE(ParseObjects::instance().npcs()->GetTemplateById(a->typeId)) << a->typeId;
            // For example, 10030002 / 10000 gives the species 1003, and the remainder gives its
            // number 2.
            EXPECT_EQ(a->uniqueId / 10000, a->typeId);
            EXPECT_TRUE(numbers[a->typeId].insert(a->uniqueId % 10000).second) << "a second " << a->uniqueId;
        }
        // Each placed creature was found in the list above, so equal sizes mean that the spawner
        // lists nothing else.
        EXPECT_EQ(listed.size(), placed.size());
        for (const auto& [species, ns] : numbers) {
            // The set is sorted and holds no duplicates, so a first number of 1 and a last number
            // equal to the size leave no room for a gap: {1, 2, 4} ends in 4 but has size 3.
            EXPECT_EQ(*ns.begin(), 1) << species;
            EXPECT_EQ(*ns.rbegin(), static_cast<int>(ns.size())) << species << ": a gap in the numbers";
        }
    }
}

// A flyer takes the nearest route, which needs the route object and at least two waypoints below
// it, since a lap wraps to the first waypoint below the route object.
TEST_F(CreatureContentTest, FlyersHaveARouteNearbyWithWaypoints) {
    ASSERT_TRUE(loadScene("Island_1"));
    std::vector<eng::GameObject*> routes = eng::GameObject::FindGameObjectsWithTag("Path");
    ASSERT_FALSE(routes.empty());
    for (const eng::GameObject* route : routes) {
        EXPECT_GE(route->transform()->childCount(), 2) << route->path();
    }
    int flyers = 0;
    for (const AnimalObject* a : eng::FindObjectsOfType<AnimalObject>(true)) {
        if (!a->GetComponent<AnimalFlying>()) {
            continue;
        }
        ++flyers;
        // Starts far above any distance on the island, so the first route always replaces it.
        float nearest = 1e9f;
        for (const eng::GameObject* route : routes) {
            // Measured to the route object itself, not to its waypoints, so moving that object
            // changes the result even when the waypoints stay where they are.
            nearest =
                std::min(nearest, (route->transform()->position() - a->transform()->position()).magnitude());
        }
        EXPECT_LT(nearest, 80.0f) << a->gameObject()->name() << " flies a far-away route";
    }
    // Without a flyer the loop above would have checked nothing and still passed.
    EXPECT_GT(flyers, 0);
    EXPECT_FALSE(eng::FindObjectsOfType<FishForce>(true).empty()) << "fish in the sea";
}

// Whether the species can drop the item at all (a weighted group's last unit of weight is never drawn,
// so an entry must carry weight before it).
bool drops(const NPCTemplate& species, const std::string& item) {
    for (const auto& group : species.list) {
        // Starts again for each group, since the weights of one group say nothing about another.
        int before = 0;
        for (const auto& entry : group.items) {
            if (entry.name == item && entry.amount > 0 && entry.weight > 0 &&
                before + entry.weight < group.GetWeight()) {
                return true;
            }
            before += entry.weight;
        }
    }
    // The second source of loot is a plain list in which each entry has its own chance, so no
    // weights are added up here.
    return std::any_of(species.drop_item.begin(), species.drop_item.end(),
                       [&](const auto& d) { return d.name == item && d.amount > 0 && d.random > 0; });
}

// The island's hunting and gathering quests can be done by play there: a hunt of N finds N of its
// species close together (so that they fall within its time), and loot asked of creatures is dropped
// by one that lives on the island.
TEST_F(CreatureContentTest, TheIslandsHuntsCanBeCompletedOnTheIsland) {
    ASSERT_TRUE(loadScene("Island_1"));
    // Keyed by species name and not by id, because the quests name their prey.
    std::map<std::string, std::vector<eng::Vector3>> placed;  // species name -> where
    for (const AnimalObject* a : eng::FindObjectsOfType<AnimalObject>(true)) {
        placed[ParseObjects::instance().npcs()->GetTemplateById(a->typeId)->name].push_back(
            a->transform()->position());
    }
    // Counts, around each creature of the species, those closer than 25 units, itself included,
    // and keeps the best count. Creatures at x = 0, 20 and 40 give 3, counted from the middle one,
    // although the outer two are 40 apart. A species with no creature placed gives 0.
    const auto largestGroup = [&](const std::string& species) {
        std::size_t best = 0;
        for (const eng::Vector3& p : placed[species]) {
            // The type is spelled out because count_if returns a signed number and std::max could
            // not deduce one common type.
            best = std::max<std::size_t>(
                best, std::count_if(placed[species].begin(), placed[species].end(),
                                    [&](const eng::Vector3& q) { return (q - p).magnitude() < 25; }));
        }
        return best;
    };
    int checked = 0;
    for (const auto& list : ParseObjects::instance().incendent()->Incindents) {
        if (list.Name != "Island_1_Hunts" && list.Name != "Island_1_Chores") {
            continue;
        }
        for (const auto& quest : list.Incindents) {
            for (const auto& condition : quest->Completes) {
                for (const auto& action : condition.Actions) {
                    SCOPED_TRACE(quest->Name);
                    const std::string kind = action->kind();
                    const auto* whats = action->whats();
                    const auto* froms = action->froms();
                    // Both levels may be empty: the returned pointer and the list it points to.
                    // Each is tested before the double dereference.
                    if (kind == "destruction" && whats && *whats) {
                        for (const auto& what : **whats) {
                            // A target without a name asks for no particular species, so there is
                            // no group to measure and it is not counted as checked.
                            if (std::string(what->kind()) == "dino" && !what->Name.empty()) {
                                EXPECT_GE(largestGroup(what->Name), static_cast<std::size_t>(action->Amount))
                                    << what->Name;
                                ++checked;
                            }
                        }
                    }
                    // One creature among the sources is enough; loot that comes only from other
                    // sources is not checked here.
                    const bool fromCreatures =
                        froms && *froms && std::any_of((*froms)->begin(), (*froms)->end(), [](const auto& f) {
                            return std::string(f->kind()) == "dino";
                        });
                    if (kind == "get" && fromCreatures && whats && *whats) {
                        for (const auto& what : **whats) {
                            // Any species placed on the island may supply the item; it need not be
                            // the one that the quest names as its source.
                            const bool somewhere =
                                std::any_of(placed.begin(), placed.end(), [&](const auto& entry) {
                                    return drops(*speciesNamed(entry.first), what->Name);
                                });
                            EXPECT_TRUE(somewhere) << "no creature of the island drops " << what->Name;
                            ++checked;
                        }
                    }
                }
            }
        }
    }
    // If the two lists were renamed, the loops would skip everything and the test would pass
    // without a single check.
    EXPECT_GT(checked, 0) << "the island's quest lists were not found";
}

// --- the encyclopedia ------------------------------------------------------------------------------

TEST_F(CreatureContentTest, TheEncyclopediaHasEveryTextOfEverySpeciesInEveryLanguage) {
    auto table = eng::Resources::Load<eng::TextAsset>("data/system/DinoBase");
    auto texts = eng::Resources::Load<eng::TextAsset>("data/system/Localization");
    ASSERT_TRUE(table && texts);
    const std::vector<std::vector<std::string>> rows = plat::splitCsv(table->text());
    // Only the header row is needed. It is copied into its own vector, because the parsed table is
    // a temporary that is gone after this line.
    const std::vector<std::string> languages = plat::splitCsv(texts->text()).at(0);
    ASSERT_FALSE(rows.empty());
    // Compares the order too, since a text is later found by its column: column 0 holds the key,
    // and the rest hold one language each.
    EXPECT_EQ(rows[0], languages) << "the header names the game's languages";
    std::map<std::string, std::vector<std::string>> byKey;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].size() == 1 && rows[i][0].empty()) {
            continue;  // the final line feed
        }
        ASSERT_FALSE(rows[i].empty() || rows[i][0].empty()) << "row " << i << " has no key";
        // emplace does not overwrite, so for a repeated key the first row stays and the returned
        // flag is false.
        EXPECT_TRUE(byKey.emplace(rows[i][0], rows[i]).second) << "a second " << rows[i][0];
    }
    for (const std::string& name : speciesNames()) {
        for (const char* suffix : {"TimeExistence", "Length", "Height", "Weight", "Info"}) {
            // For the species "Raptor" this gives "#RaptorLength", for example, so renaming a
            // species in the creature table means renaming its five keys here.
            const std::string key = "#" + name + suffix;
            const auto it = byKey.find(key);
            ASSERT_NE(it, byKey.end()) << key;
            // Asserted before the loop below, which indexes this row by the number of languages
            // and would read past the end of a shorter one.
            ASSERT_EQ(it->second.size(), languages.size()) << key;
            for (std::size_t col = 1; col < languages.size(); ++col) {
                EXPECT_FALSE(it->second[col].empty()) << key << " in " << languages[col];
            }
        }
    }
}

}  // namespace
