/*
 * Runs placing, idling and deleting as one state machine on BuildType, and builds pieces from
 * saved records. SetBuildType is the single way into a mode: it drops the old ghost and selection,
 * then makes a new ghost for a placeable kind. Update moves that ghost to the aimed point each
 * frame, and AcceptMoveObject hands it to place and returns to idle. Ghosts and built pieces both
 * come from PullObjects, so an object that is not used has to be returned there. The field
 * clickObject is shared: the aimed piece while placing, the selected piece while deleting.
 */
#include "game/world/BuildScript.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/core/ItemCollection.h"
#include "game/core/MApplication.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneController.h"
#include "game/core/SceneSingleton.h"
#include "game/player/MyPlayer.h"
#include "game/world/BuildBlock.h"
#include "game/world/BuildingTemplate.h"
#include "game/world/PullObjects.h"
#include "game/world/SpawnBuildingController.h"

ENGINE_REGISTER_COMPONENT(BuildScript, eng::Component)

using Veldrin::Building::BuildBlock;

namespace {

// The nearest hit within reach through the screen point among the colliders `keep` accepts. A piece's
// top flush with the ground it stands in is met at the ground's distance, give or take rounding: such
// a tie goes to the piece, which is what the player aims at.
template <class Keep>
std::optional<eng::RaycastHit> aimHit(eng::Vector3 screenPoint, Keep keep) {
    constexpr float kTie = 0.01f;
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) {
        return std::nullopt;
    }
    std::optional<eng::RaycastHit> nearest;
    for (const eng::RaycastHit& hit :
         eng::Physics::RaycastAll(camera->ScreenPointToRay(screenPoint), BuildScript::RAY_DIST)) {
        // A hit at exactly RAY_DIST is already out of reach.
        if (!hit.collider || hit.distance >= BuildScript::RAY_DIST || !keep(*hit.collider)) {
            continue;
        }
        // A hit must be nearer by more than kTie to win outright. With ground at 5.000 and a House
        // collider at 5.005, the House wins in either order: met second it takes the tie, met
        // first the ground is not closer than 4.995.
        const bool closer = !nearest || hit.distance < nearest->distance - kTie;
        const bool tieToPiece = nearest && hit.distance < nearest->distance + kTie &&
                                hit.collider->CompareTag("House") && !nearest->collider->CompareTag("House");
        if (closer || tieToPiece) {
            nearest = hit;
        }
    }
    return nearest;
}

// One row of the kind table: a name containing any of the words gets this kind.
struct KindWords {
    std::vector<std::string> words;
    std::uint8_t kind;
};

// Order matters: "WallInterior" before "Wall", walls (with "WallDoor") before "Door".
const std::vector<KindWords>& kindTable() {
    static const std::vector<KindWords> table = {
        {{"Foundation", "Stairs", "Firecamp", "Bonfire", "Tannery", "Smeltery", "Sawmill", "ChristmasTree"},
         0},
        {{"WallInterior"}, 6},
        {{"Wall", "WallDoor", "WallWindow", "HalfWall", "Fence"}, 1},
        {{"Window", "Door"}, 2},
        {{"Floor"}, 3},
        {{"Roof"}, 4},
        {{"BigInterior"}, 5},
        {{"SmallInterior"}, 7},
        {{"delete"}, BuildScript::kDelete},
        {{"move"}, BuildScript::kMove},
    };
    return table;
}

void setInteractable(const eng::Ref<eng::Button>& button, bool value) {
    if (eng::Button* b = button.get()) {
        b->setInteractable(value);
    }
}

// Climbs from the object itself, so an object counts as within itself; a null object is within
// nothing.
bool isWithin(const eng::GameObject* obj, const eng::GameObject* root) {
    for (const eng::Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject() == root) {
            return true;
        }
    }
    return false;
}

// Used after BuildObject has run, so that a ghost whose destruction has been requested is not
// placed.
bool alive(const BuildBlock* piece) {
    return piece && piece->gameObject() && !piece->gameObject()->destroyRequested();
}

}  // namespace

void BuildScript::reflect(eng::Reflector& r) {
    r.field("btnAccept", &BuildScript::btnAccept)
        .field("btnRotate", &BuildScript::btnRotate)
        .field("btnDelete", &BuildScript::btnDelete)
        .method("AcceptMoveObject", &BuildScript::AcceptMoveObject)
        .method("RotateMoveObject", &BuildScript::RotateMoveObject)
        .method("SetBuildType", &BuildScript::SetBuildType)
        .method("SetBuildTypeMove", &BuildScript::SetBuildTypeMove);
}

BuildScript* BuildScript::instance() {
    if (SceneController::instance) {
        if (BuildScript* own = SceneController::instance->buildScript.get()) {
            return own;
        }
    }
    return SceneSingleton<BuildScript>::find();
}

std::uint8_t BuildScript::FindBuildType(const std::string& name) {
    for (const KindWords& entry : kindTable()) {
        if (FindInStringArray(name, entry.words)) {
            return entry.kind;
        }
    }
    // A name that matches no row is treated like "delete", so SetBuildType enters delete mode with
    // it and makes no ghost.
    return kDelete;
}

bool BuildScript::FindInStringArray(const std::string& text, const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        // The match is a case-sensitive substring test anywhere in the text, which is why the row
        // order in kindTable decides between overlapping words.
        if (text.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

BuildBlock* BuildScript::GetBuildBlock(eng::Collider* collider) {
    if (!collider || !collider->gameObject()) {
        return nullptr;
    }
    return collider->gameObject()->GetComponentInParent<BuildBlock>();
}

void BuildScript::SetBuildType(const std::string& name) {
    // Delete pressed again with a selection: back to idle, selection dropped.
    if (BuildType == kDelete && name == "delete" && clickObject) {
        // This call comes back into SetBuildType with "move", which fails the test above, so it
        // goes only one level deep.
        SetBuildTypeMove();
        return;
    }
    // Must come before BuildType is assigned, because cancelling a ghost sets BuildType to kMove
    // and would overwrite the new mode.
    cancelGhost();
    selectItemName = name;
    BuildType = FindBuildType(name);
    if (BuildBlock* selected = clickObject.get()) {
        selected->Select(false);
    }
    clickObject = {};

    // The piece kinds in kindTable run from 0 to 7, all below kMove (254) and kDelete (255), so
    // one comparison separates placing from the other modes.
    const bool placing = BuildType < kMove;
    setInteractable(btnAccept, placing);
    setInteractable(btnRotate, placing);
    setInteractable(btnDelete, true);
    if (placing) {
        makeGhost();
    }
}

void BuildScript::SetBuildTypeMove() {
    SetBuildType("move");
}

void BuildScript::cancelGhost() {
    if (BuildBlock* ghost = moveObjects.get()) {
        PullObjects::Return(ghost->gameObject(), true);
        BuildType = kMove;
    }
    moveObjects = {};
}

// Two piece classes on one model would both snap and tint it: such a model is refused, as one with none.
BuildBlock* BuildScript::pieceOfModel(eng::GameObject& model, const std::string& name,
                                      const std::string& outcome) {
    const std::vector<BuildBlock*> pieces = model.GetComponents<BuildBlock>();
    if (pieces.size() == 1) {
        return pieces.front();
    }
    eng::Log::warning("BuildScript: the model \"" + name + "\" " +
                      (pieces.empty() ? std::string("is no building piece")
                                      : "has " + std::to_string(pieces.size()) + " piece classes") +
                      "; " + outcome);
    return nullptr;
}

void BuildScript::makeGhost() {
    eng::GameObject* obj = PullObjects::Get(selectItemName);
    if (!obj) {
        eng::Log::warning("BuildScript: no piece model \"" + selectItemName + "\"; nothing to place");
        return;
    }
    BuildBlock* ghost = pieceOfModel(*obj, selectItemName, "nothing to place");
    if (!ghost) {
        PullObjects::Return(obj, true);
        return;
    }
    obj->SetActive(true);
    // Set before FindPointOnMap runs below, which reads moveObjects to skip the ghost's own
    // colliders and to hand it the piece under the aim.
    moveObjects = eng::Ref<BuildBlock>(ghost);
    ghost->MyInit(BuildType, selectItemName, eng::Random::range(0, std::numeric_limits<int>::max()));
    obj->transform()->setPosition(FindPointOnMap(screenCenter()));
    // Overrides the verdict FindPointOnMap has just given, so a new ghost stays invalid until a
    // later aim, normally the next Update, finds a point.
    ghost->isInvalidPos = true;
}

eng::Vector3 BuildScript::screenCenter() {
    MApplication* application = MApplication::instance();
    // Without an MApplication the zero vector stands in for the centre.
    return application ? application->ScreenCenter : eng::Vector3();
}

void BuildScript::AcceptMoveObject() {
    BuildBlock* ghost = moveObjects.get();
    if (ghost) {
        clickObject = {};
        ghost->BuildObject();
    }
    if (alive(ghost)) {
        place(*ghost);
    }
    // Cleared before the mode change: place has already returned the ghost to the pool, and
    // cancelGhost would otherwise return it a second time.
    moveObjects = {};
    SetBuildTypeMove();
}

// Each way out of this method returns the ghost to the pool exactly once, and AcceptMoveObject
// relies on that when it forgets the reference.
void BuildScript::place(BuildBlock& ghost) {
    eng::GameObject* obj = ghost.gameObject();
    if (!ghost.canBuild) {
        // A red ghost never stands; no item is used.
        PullObjects::Return(obj, true);
        return;
    }
    MyPlayer& player = MyPlayer::instance();
    // The object's name doubles as the item name, both for the template lookup and for the count
    // in the bag.
    const std::string& name = obj->name();
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    std::shared_ptr<ItemTemplate> item = items ? items->GetTemplate(name) : nullptr;
    // The bag may have lost its last piece of this kind since the ghost was made.
    if (!item || player.items.GetItemsCountWithName(name) < 1) {
        eng::Log::warning("BuildScript: no \"" + name + "\" left in the bag; the piece is not placed");
        PullObjects::Return(obj, true);
        return;
    }
    const eng::Transform* t = obj->transform();
    // The cast drops the fraction, so a yaw of 90.7 is sent as 90.
    const int heading = static_cast<int>(t->eulerAngles().y);
    player.BuildingSpawn(item->itemId, ghost.clickObjectId, t->position(), heading);
    // The flag is false only here, after a placement; the other returns in this class, of models
    // that were not placed, pass true.
    PullObjects::Return(obj, false);
}

void BuildScript::RotateMoveObject() {
    BuildBlock* ghost = moveObjects.get();
    if (!ghost) {
        return;
    }
    // While autorotat is set, BuildBlockType1::GetCellPos turns the piece again on every Update,
    // which would undo the player's turn.
    ghost->autorotat = false;
    eng::Transform* t = ghost->transform();
    eng::Vector3 euler = t->eulerAngles();
    euler.y += 90;
    t->setEulerAngles(euler);
}

void BuildScript::OnPointerDown(eng::PointerEventData& e) {
    if (BuildType != kDelete) {
        return;
    }
    FindDestroyObj({e.position.x, e.position.y, 0});
}

void BuildScript::FindDestroyObj(eng::Vector3 screenPoint) {
    // Accepts every collider, so something other than a piece in front of a House blocks the tap,
    // and the selection is dropped as on a miss.
    const std::optional<eng::RaycastHit> hit = aimHit(screenPoint, [](const eng::Collider&) { return true; });
    if (!hit || !hit->collider->CompareTag("House")) {
        if (BuildBlock* selected = clickObject.get()) {
            selected->Select(false);
        }
        clickObject = {};
        return;
    }
    // Can be null when a House collider has no piece on it or its parents; the old selection is
    // then dropped and nothing new is selected.
    BuildBlock* tapped = GetBuildBlock(hit->collider);
    BuildBlock* selected = clickObject.get();
    if (selected && selected == tapped) {
        // The second tap removes it, unless the removal is refused (a chest with things in it).
        tapped->Select(true);
        // A refused piece is still standing and stays selected, so a further tap tries the removal
        // again; a removed one must not stay referenced.
        if (!standing(*tapped)) {
            clickObject = {};
        }
        return;
    }
    if (selected) {
        selected->Select(false);
    }
    clickObject = eng::Ref<BuildBlock>(tapped);
    if (tapped) {
        tapped->Select(true);
    }
}

bool BuildScript::standing(const BuildBlock& piece) {
    if (const SpawnBuildingController* spawner = SpawnBuildingController::instance()) {
        // Compares addresses, so the piece itself is looked for and not one of the same kind.
        // Without a spawner there is no list, and being active in the hierarchy decides.
        return std::any_of(spawner->buildings.begin(), spawner->buildings.end(),
                           [&piece](const eng::Ref<BuildBlock>& p) { return p.get() == &piece; });
    }
    return piece.gameObject()->activeInHierarchy();
}

BuildBlock* BuildScript::BuildingSpawn(const Veldrin::Building::BuildingTemplate& record,
                                       eng::Transform* parent) {
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    std::shared_ptr<ItemTemplate> item = items ? items->GetTemplate(record.buildingId) : nullptr;
    // A missing collection, a missing template and an empty item name all end up as an empty name
    // and share the warning below.
    const std::string name = item ? item->itemName : std::string();
    if (name.empty()) {
        eng::Log::warning("BuildScript: building " + std::to_string(record.buildingUniqueId) +
                          " has no item with id " + std::to_string(record.buildingId) + "; not placed");
        return nullptr;
    }
    eng::GameObject* obj = PullObjects::Get(name);
    if (!obj) {
        return nullptr;
    }
    BuildBlock* piece =
        pieceOfModel(*obj, name, "building " + std::to_string(record.buildingUniqueId) + " not placed");
    if (!piece) {
        PullObjects::Return(obj, true);
        return nullptr;
    }
    eng::Transform* t = obj->transform();
    // The parent is set first, so that position and rotation are assigned under the final parent.
    // LoadObject comes last, once the object is placed and active.
    t->SetParent(parent);
    t->setPosition(record.pos);
    // Only the yaw is kept in a record, in whole degrees, so a built piece stands without tilt.
    t->setEulerAngles({0, static_cast<float>(record.heading), 0});
    obj->SetActive(true);
    piece->LoadObject(FindBuildType(name), name, record);
    return piece;
}

eng::Vector3 BuildScript::FindPointOnMap(eng::Vector3 screenPoint) {
    BuildBlock* ghost = moveObjects.get();
    // The ghost sits under the screen centre itself; without the isWithin test the ray could hit
    // it, and it would snap to its own colliders.
    const std::optional<eng::RaycastHit> nearest = aimHit(screenPoint, [ghost](const eng::Collider& c) {
        return (c.CompareTag("House") || c.CompareTag("Map")) &&
               !(ghost && isWithin(c.gameObject(), ghost->gameObject()));
    });
    if (!nearest) {
        if (ghost) {
            ghost->isInvalidPos = true;
        }
        // On a miss the screen point comes back unchanged and is no place in the world, so
        // isInvalidPos is what tells the two cases apart.
        return screenPoint;
    }
    if (nearest->collider->CompareTag("House")) {
        BuildBlock* under = GetBuildBlock(nearest->collider);
        clickObject = eng::Ref<BuildBlock>(under);
        // The ghost's own target changes only for a real piece, while clickObject above also takes
        // a null.
        if (ghost && under) {
            ghost->SetClickObj(under);
        }
    }
    if (ghost) {
        ghost->isInvalidPos = false;
    }
    return nearest->point;
}

void BuildScript::OnEnable() {
    SetBuildTypeMove();
}

// Disabling the component in the middle of a placement cancels the ghost, so none is left in the
// scene without an Update to move it.
void BuildScript::OnDisable() {
    SetBuildTypeMove();
}

void BuildScript::Update() {
    BuildBlock* ghost = moveObjects.get();
    if (BuildType == kDelete || !ghost) {
        return;
    }
    // The aim has to be found first, since it gives the ghost the piece that GetCellPos snaps to.
    // GetCellPos may also turn the ghost, so it is more than a position lookup.
    const eng::Vector3 aim = FindPointOnMap(screenCenter());
    ghost->transform()->setPosition(ghost->GetCellPos(aim));
}
