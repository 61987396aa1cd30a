/*
 * Carries a building piece from placement ghost to built object and runs the tests that decide
 * whether it may stand. MyInit starts a ghost with a tracker, colliders off and a red tint;
 * LoadObject sets up a built piece from its record, and Select(false) turns a ghost into one.
 * Snapping sets isInvalidPos, ChecksCanBuild combines it with the virtual Checks, and SetCanBuild
 * stores the verdict and shows it as a tint. Size, centre, attached piece and colour mesh are
 * cached on first use, so both ways into a new life must clear them first.
 */
#include "game/world/BuildBlock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Localization.h"
#include "game/player/MyPlayer.h"
#include "game/world/BuildBlockMoving.h"
#include "game/world/BuildingTemplate.h"
#include "game/world/FireObject.h"
#include "game/world/SpawnBuildingController.h"

ENGINE_REGISTER_COMPONENT_NAMED(Veldrin::Building::BuildBlock, UniqueObject, "BuildBlock")

namespace Veldrin::Building {

namespace {

// Names or tags of what a piece may not overlap.
constexpr std::array<std::string_view, 13> kBlockingWords = {
    "House",    "Animal",   "StaticResource", "Clay", "NYGift",    "Iron",       "Sand",
    "BigStone", "BigTrees", "NormTrees",      "Bush", "Resources", "Environment"};

// Compares the whole word: "House" blocks, "House2" does not. The ray tests use containsAny
// instead, which matches part of a name.
bool blocking(std::string_view word) {
    return std::find(kBlockingWords.begin(), kBlockingWords.end(), word) != kBlockingWords.end();
}

bool containsAny(const std::string& text, const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return text.find(w) != std::string::npos; });
}

bool finite(eng::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// "_Color" is the material's main colour; the alpha stays the material's own. A material shared with
// other renderers is copied first so that only this renderer changes.
void setMainColor(eng::MeshRenderer& renderer, float r, float g, float b) {
    if (!renderer.sharedMaterials.empty() && renderer.sharedMaterials.front()) {
        std::shared_ptr<eng::Material>& material = renderer.sharedMaterials.front();
        // With two renderers on one material the count is 2, so this one moves to a copy of its
        // own; if nothing else holds that copy, the next tint writes to it directly.
        if (material.use_count() > 1) {
            material = std::make_shared<eng::Material>(*material);
        }
        material->color = eng::Color(r, g, b, material->color.a);
        return;
    }
    renderer.color = eng::Color(r, g, b, renderer.color.a);
}

void tint(BuildBlock& piece, eng::Color c) {
    piece.SetMaterialColor(c.r, c.g, c.b, c.a);
}

}  // namespace

void BuildBlock::reflect(eng::Reflector& r) {
    r.field("clickObjectId", &BuildBlock::clickObjectId)
        .field("autorotat", &BuildBlock::autorotat)
        .field("isInvalidPos", &BuildBlock::isInvalidPos)
        .field("canBuild", &BuildBlock::canBuild)
        .field("isSelect", &BuildBlock::isSelect);
}

// Either the component or its whole object may have been asked to go, so both are tested.
bool BuildBlock::alive(const BuildBlock* piece) {
    return piece && !piece->destroyRequested() && piece->gameObject() &&
           !piece->gameObject()->destroyRequested();
}

bool BuildBlock::nameHas(const BuildBlock& piece, std::string_view word) {
    return piece.gameObject()->name().find(word) != std::string::npos;
}

// Writes the flag both ways: finding a piece clears an earlier invalid aim, which ChecksCanBuild
// reads next.
BuildBlock* BuildBlock::snapTarget() {
    BuildBlock* under = clickObject();
    isInvalidPos = under == nullptr;
    return under;
}

// For example, with `under` at (10, 0, 10), an aim at (11.5, 0, 10.2) and an own size of 4 by 4, x
// dominates and the cell is (14, rise, 10). When y dominates, x and z stay those of the anchor.
// Over a wall the anchor is the piece the wall stands on, while direction and height come from the
// wall itself.
eng::Vector3 BuildBlock::cellBeside(BuildBlock& under, eng::Vector3 point, float rise) {
    // The qualified call keeps this on the base rule even where a piece class overrides
    // FindMaxValue.
    const eng::Vector3 side = BuildBlock::FindMaxValue((point - under.GetRealPosition()).normalized());
    const eng::Vector3 anchor = under.GetPosition();
    const eng::Vector3 size = blockSize();
    float y = under.GetRealPosition().y + rise;
    if (nameHas(under, "Floor")) {
        y -= under.blockSize().y / 2;
    }
    return {anchor.x + side.x * size.x, y, anchor.z + side.z * size.z};
}

eng::Vector3 BuildBlock::blockSize() {
    // Zero stands for "not read yet", so a model without a box is searched again on each call. The
    // warning flag is not among the things forgetCaches clears, so a reused piece does not repeat
    // it.
    if (_blockSize == eng::Vector3::zero()) {
        if (const auto* box = gameObject()->GetComponent<eng::BoxCollider>()) {
            _blockSize = box->size;
        } else if (!_noBoxTold) {
            _noBoxTold = true;
            eng::Log::warning("BuildBlock: the model \"" + gameObject()->name() +
                              "\" has no box collider on its root; it snaps as a point");
        }
    }
    return _blockSize;
}

eng::Vector3 BuildBlock::blockCenter() {
    if (_blockCenter == eng::Vector3::zero()) {
        if (const auto* box = gameObject()->GetComponent<eng::BoxCollider>()) {
            _blockCenter = box->center;
        }
    }
    return _blockCenter;
}

BuildBlock* BuildBlock::clickObject() {
    // A kept piece stays kept, even when it went back to the pool; a destroyed one reads as none.
    if (BuildBlock* kept = _clickObject.get(); alive(kept)) {
        return kept;
    }
    // A failed lookup is not remembered; a piece that enters the spawner later is found by the
    // next call.
    _clickObject.reset();
    if (const SpawnBuildingController* spawner = SpawnBuildingController::instance()) {
        BuildBlock* found = spawner->GetBuildBlock(clickObjectId);
        if (alive(found)) {
            _clickObject = eng::Ref<BuildBlock>(found);
        }
    }
    return _clickObject.get();
}

eng::GameObject* BuildBlock::colorMesh() {
    if (!_colorMesh) {
        const auto& children = gameObject()->children();
        if (!children.empty() && children.front()->name() == "ColorMesh") {
            _colorMesh = eng::Ref<eng::GameObject>(children.front().get());
        }
    }
    return _colorMesh.get();
}

// Needed whenever the piece changes identity: clickObject() prefers a live kept piece over
// clickObjectId, so a stale reference would hide the new id.
void BuildBlock::forgetCaches() {
    _blockSize = eng::Vector3::zero();
    _blockCenter = eng::Vector3::zero();
    _clickObject.reset();
    _colorMesh.reset();
}

void BuildBlock::InitObjectAction() {}

void BuildBlock::DestroyObjectAction() {
    if (auto* fire = gameObject()->GetComponentInChildren<FireObject>(true)) {
        fire->SetFireActive(true);
    }
    SetObstacle(true);
}

bool BuildBlock::Checks() {
    return true;
}

eng::Vector3 BuildBlock::GetCellPos(eng::Vector3 point) {
    isInvalidPos = false;
    return point;
}

// (3, 1, -2) gives (1, 0, 0). The comparisons are strict, so (2, 2, 1) matches neither x nor y and
// gives (0, 0, 1).
eng::Vector3 BuildBlock::FindMaxValue(eng::Vector3 v) {
    const float ax = std::fabs(v.x);
    const float ay = std::fabs(v.y);
    const float az = std::fabs(v.z);
    if (ax > ay && ax > az) {
        return {v.x > 0 ? 1.0f : -1.0f, 0, 0};
    }
    if (ay > ax && ay > az) {
        return {0, v.y > 0 ? 1.0f : -1.0f, 0};
    }
    // Reached with z at 0 by a zero vector or by an x and y tie such as (2, 2, 0); dividing by az
    // would then give NaN.
    if (v.z == 0) {
        return eng::Vector3::zero();
    }
    return {0, 0, v.z / az};
}

// Takes in inactive children as well, and leaves triggers to SetTriggerEnable.
void BuildBlock::SetColliderEnable(bool flag) {
    for (eng::Collider* collider : gameObject()->GetComponentsInChildren<eng::Collider>(true)) {
        if (!collider->isTrigger) {
            collider->setEnabled(flag);
        }
    }
}

void BuildBlock::SetTriggerEnable(bool flag) {
    for (eng::Collider* collider : gameObject()->GetComponentsInChildren<eng::Collider>(true)) {
        if (collider->isTrigger) {
            collider->setEnabled(flag);
        }
    }
}

void BuildBlock::MyInit(std::uint8_t kind, const std::string& name, int id) {
    // A pooled piece starts a new life: nothing of its last one carries over.
    forgetCaches();
    autorotat = true;
    isSelect = false;
    SetMoving(true);
    buildType = kind;
    isInvalidPos = true;
    gameObject()->setName(name);
    clickObjectId = -1;
    uniqueId = id;
    SetObstacle(false);
    InitObjectAction();
    SetColliderEnable(false);
    SetCanBuild(false);
    // isInvalidPos is still true here unless InitObjectAction cleared it, so a fresh ghost
    // normally stays red without Checks being asked.
    ChecksCanBuild();
}

void BuildBlock::LoadObject(std::uint8_t kind, const std::string& name, const BuildingTemplate& record) {
    forgetCaches();
    autorotat = true;
    InitObjectAction();
    SetMoving(false);
    buildType = kind;
    isInvalidPos = false;
    canBuild = true;
    gameObject()->setName(name);
    uniqueId = record.buildingUniqueId;
    clickObjectId = record.childId;
    typeId = record.buildingId;
    SetColliderEnable(true);
    Select(false);
    // Called outright because Select runs it only for an object with a tracker, which a piece
    // coming from a record need not have.
    DestroyObjectAction();
}

// Safe to repeat with true: a tracker already on the object is reused and pointed at this piece
// again.
void BuildBlock::SetMoving(bool flag) {
    BuildBlockMoving* tracker = gameObject()->GetComponent<BuildBlockMoving>();
    if (flag) {
        if (!tracker) {
            tracker = gameObject()->AddComponent<BuildBlockMoving>();
        }
        tracker->buildBlock = eng::Ref<BuildBlock>(this);
        Moving = eng::Ref<BuildBlockMoving>(tracker);
        return;
    }
    if (tracker) {
        // It goes at the end of the frame; it must not judge (and tint) the built piece before then.
        tracker->buildBlock.reset();
        eng::Destroy(tracker);
    }
    Moving.reset();
}

// Selecting takes two steps: the first call with true marks the piece blue, a second one while it
// is still marked asks the player model to despawn it by its id. Passing false clears the mark and
// also finishes a ghost.
void BuildBlock::Select(bool flag) {
    if (flag) {
        if (isSelect) {
            MyPlayer::instance().BuildingDespawn(uniqueId);
            return;
        }
        isSelect = true;
        tint(*this, eng::Color::blue());
        return;
    }
    isSelect = false;
    tint(*this, eng::Color::white());
    SetColliderEnable(true);
    // A tracker marks the piece as a ghost, so this is where placement ends and the built state
    // begins.
    if (gameObject()->GetComponent<BuildBlockMoving>()) {
        SetMoving(false);
        DestroyObjectAction();
    }
}

void BuildBlock::SetObstacle(bool flag) {
    for (eng::NavMeshObstacle* obstacle : gameObject()->GetComponentsInChildren<eng::NavMeshObstacle>(true)) {
        obstacle->setEnabled(flag);
    }
}

void BuildBlock::SetCanBuild(bool flag) {
    canBuild = flag;
    tint(*this, flag ? eng::Color::green() : eng::Color::red());
}

// An invalid aim settles the answer without calling Checks.
void BuildBlock::ChecksCanBuild() {
    SetCanBuild(isInvalidPos ? false : Checks());
}

// Reference and id are set together, so a later lookup by id leads to the same piece. Null keeps
// the present attachment.
void BuildBlock::SetClickObj(BuildBlock* piece) {
    if (!piece) {
        return;
    }
    _clickObject = eng::Ref<BuildBlock>(piece);
    clickObjectId = piece->uniqueId;
}

void BuildBlock::SetMaterialColor(float r, float g, float b, float a) {
    if (eng::GameObject* mesh = colorMesh()) {
        // Opaque white means "no tint": the overlay mesh is hidden instead of painted. Alpha
        // matters only to this test, as setMainColor keeps the renderer's or material's own.
        // Without an overlay, white is written to the renderers like any other colour.
        if (r == 1 && g == 1 && b == 1 && a == 1) {
            mesh->SetActive(false);
            return;
        }
        mesh->SetActive(true);
        if (auto* renderer = mesh->GetComponentInChildren<eng::MeshRenderer>(true)) {
            setMainColor(*renderer, r, g, b);
        }
        return;
    }
    for (eng::MeshRenderer* renderer : gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true)) {
        setMainColor(*renderer, r, g, b);
    }
}

void BuildBlock::BuildObject() {
    if (!canBuild) {
        eng::Destroy(gameObject());
    }
}

eng::Vector3 BuildBlock::GetPosition() {
    // Walls report the piece they stand on. Reused ids can chain walls into a ring; a piece met twice
    // counts as no attachment.
    std::vector<const BuildBlock*> seen;
    BuildBlock* piece = this;
    // A wall on a wall on a floor gives the floor's position. If wall A leads to B and B back to
    // A, the second meeting with A ends the walk with zero, the same answer as for a wall with no
    // attachment.
    while (piece->buildType == 1) {
        seen.push_back(piece);
        BuildBlock* under = piece->clickObject();
        if (!under || std::find(seen.begin(), seen.end(), under) != seen.end()) {
            return eng::Vector3::zero();
        }
        piece = under;
    }
    return piece->GetRealPosition();
}

eng::Vector3 BuildBlock::GetRealPosition() const {
    return transform()->position();
}

eng::Quaternion BuildBlock::GetRotation() const {
    return transform()->rotation();
}

// Relies on the object name being the item name, as MyInit and LoadObject set it: "Floor" looks up
// "#GameIconFloorInfo".
std::string BuildBlock::GetName() const {
    return Localization::GetText("#GameIcon" + gameObject()->name() + "Info");
}

int BuildBlock::CheckSide(eng::Vector3 start, eng::Vector3 direction, float length,
                          const std::vector<std::string>& excluded) {
    bool hit = false;
    // Normalizing makes `length` a distance in world units, whatever the length of the vector
    // passed in.
    for (const eng::RaycastHit& h : eng::Physics::RaycastAll(start, direction.normalized(), length)) {
        const eng::GameObject* object = h.collider ? h.collider->gameObject() : nullptr;
        if (!object || object == gameObject()) {
            continue;
        }
        // An excluded name wins over other hits wherever it comes in the list, so the order of the
        // hits does not change the result.
        if (containsAny(object->name(), excluded)) {
            return -1;
        }
        hit = true;
    }
    return hit ? 1 : 0;
}

// The ray starts one height above the piece and runs one and a half heights along its own down.
// Upright at y = 5 with height 2, it goes from 7 to 4, ending half a height below the position.
int BuildBlock::CheckDown(const std::vector<std::string>& excluded) {
    const eng::Vector3 size = blockSize();
    const eng::Vector3 position = GetRealPosition();
    const eng::Vector3 start(position.x, position.y + size.y, position.z);
    return CheckSide(start, -(GetRotation() * eng::Vector3::up()), size.y * 1.5f, excluded);
}

// With depth 1 the ray runs from 0.5 in front of the position to 0.5 behind it.
int BuildBlock::CheckBack(const std::vector<std::string>& excluded) {
    const float depth = blockSize().z;
    const eng::Vector3 forward = transform()->forward();
    return CheckSide(GetRealPosition() + forward * (depth / 2), -forward, depth, excluded);
}

// Asks the spawner about the spot first, then looks for blocking objects in a shrunken box around
// the piece. Kind 2 is judged by the spawner alone.
bool BuildBlock::CheckCollision() {
    const eng::Vector3 position = GetRealPosition();
    if (const SpawnBuildingController* spawner = SpawnBuildingController::instance();
        spawner && spawner->CheckPosition(buildType, position)) {
        return true;
    }
    if (buildType == 2) {
        return false;
    }
    const eng::Vector3 centre = position + blockCenter();
    // The factor is 0.85 / 2 * 0.8 = 0.34, so a side of 4 gives a half extent of 1.36 and a tested
    // width of 2.72. The margin keeps neighbours that merely touch from counting as overlaps.
    const eng::Vector3 halfExtents = blockSize() * (blockSizeScale / 2 * 0.8f);
    // A box that cannot be placed is a failed test, and a failed test blocks.
    if (!finite(centre) || !finite(halfExtents)) {
        return true;
    }
    const eng::GameObject* self = gameObject();
    for (const eng::Collider* collider : eng::Physics::OverlapBox(centre, halfExtents, GetRotation())) {
        const eng::GameObject* object = collider ? collider->gameObject() : nullptr;
        if (!object) {
            return true;
        }
        // Covers the piece's own object and its direct children; an object nested deeper is still
        // judged by its name and tag.
        if (object == self || object->parent() == self) {
            continue;
        }
        if (blocking(object->name()) || blocking(object->tag())) {
            eng::Log::debug(object->tag() + " " + object->name());
            return true;
        }
    }
    return false;
}

}  // namespace Veldrin::Building
