/*
 * Turns building spawn and despawn events into pieces in the world and keeps those pieces in a
 * list that is searched by id and by place. A spawn event goes through the BuildScript factory and
 * its result into `buildings`; a despawn event takes the first live piece with the id off that
 * list and hands its object to PullObjects. The list's entries, its per-slot keys and its two hash
 * maps all refer to pieces by slot number, so they have to change together. A coroutine passes the
 * play time to the player's own building records every 5 s.
 */
#include "game/world/SpawnBuildingController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/Events.h"
#include "game/core/SceneSingleton.h"
#include "game/player/MyPlayer.h"
#include "game/player/PlayerStatistic.h"
#include "game/world/BuildBlock.h"
#include "game/world/BuildScript.h"
#include "game/world/PullObjects.h"
#include "game/world/SceneIsland.h"
#include "game/world/WorldEventRecords.h"

ENGINE_REGISTER_COMPONENT(SpawnBuildingController, eng::Component)

using Veldrin::Building::BuildBlock;

namespace {
// Closer than this is the same point (the bed piece is recognised by where it stands).
constexpr float kSamePoint = 0.00001f;
}  // namespace

std::size_t BuiltPieces::CellHash::operator()(const Cell& c) const {
    const auto mix = [](std::size_t h, int v) {
        // The detour through unsigned keeps a negative coordinate to its own bits: -1 enters as
        // 4294967295 instead of being sign-extended over a wider size_t. Multiplying before each
        // step makes the order of the coordinates count.
        return h * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(v));
    };
    return mix(mix(mix(0, c[0]), c[1]), c[2]);
}

BuiltPieces::Cell BuiltPieces::cellOf(eng::Vector3 point) {
    // Far beyond any island, and not a number, share the edge cells: they are still compared exactly.
    const auto cell = [](float v) {
        constexpr float kEdge = 1e8f;
        // The clamp comes before the cast because converting a float that int cannot hold is
        // undefined, and NaN would pass through the clamp. floor keeps cells one unit wide across
        // zero: -0.5 goes to cell -1 and 0.5 to cell 0.
        return static_cast<int>(std::floor(std::clamp(std::isnan(v) ? 0.0f : v, -kEdge, kEdge)));
    };
    return {cell(point.x), cell(point.y), cell(point.z)};
}

void BuiltPieces::emplace_back(BuildBlock* piece) {
    entries_.push_back({eng::Ref<BuildBlock>(piece), false});
    // The key slot has to exist before index() runs, since index() writes to keys_[slot].
    keys_.emplace_back();
    index(entries_.size() - 1);
}

// Files the slot under the piece's present id and cell and remembers both in keys_. A slot whose
// piece is null or dead gets no key, so it holds its place in the list but no lookup reaches it.
void BuiltPieces::index(std::size_t slot) {
    const BuildBlock* piece = entries_[slot].piece.get();
    if (!piece) {
        return;
    }
    const Cell cell = cellOf(piece->GetRealPosition());
    keys_[slot] = std::make_pair(piece->uniqueId, cell);
    byId_[piece->uniqueId].push_back(slot);
    byCell_[cell].push_back(slot);
}

void BuiltPieces::unindex(std::size_t slot) {
    // Works from the remembered key and not from the piece, which may have died since it was
    // listed. A slot without a key was never filed, so there is nothing to undo.
    if (!keys_[slot]) {
        return;
    }
    const auto drop = [slot](auto& map, const auto& key) {
        auto found = map.find(key);
        if (found == map.end()) {
            return;
        }
        // Erasing by value keeps the other slots in order, which firstSlot relies on to find the
        // earliest piece.
        std::erase(found->second, slot);
        if (found->second.empty()) {
            map.erase(found);
        }
    };
    drop(byId_, keys_[slot]->first);
    drop(byCell_, keys_[slot]->second);
    keys_[slot].reset();
}

// Marks the slot as a gap and returns the next listed piece, or end(). A caller that erases while
// looping must go on from the returned iterator, because closing the gaps replaces the storage
// under older ones. `at` must not be end().
BuiltPieces::const_iterator BuiltPieces::erase(const_iterator at) {
    const std::size_t slot = static_cast<std::size_t>(at.at_ - entries_.cbegin());
    unindex(slot);
    entries_[slot].gone = true;
    entries_[slot].piece.reset();
    ++gaps_;
    std::size_t next = slot;
    // Closing costs a pass over the whole list, so it waits for at least 17 gaps that also
    // outnumber the listed pieces: of 40 entries the 20th removal changes nothing, the 21st closes
    // the gaps and leaves 19.
    if (gaps_ > 16 && gaps_ * 2 > entries_.size()) {
        // What followed the erased piece moves down by the gaps before it.
        next = static_cast<std::size_t>(std::count_if(entries_.begin(),
                                                      entries_.begin() + static_cast<std::ptrdiff_t>(slot),
                                                      [](const Entry& e) { return !e.gone; }));
        closeGaps();
    }
    return {entries_.cbegin() + static_cast<std::ptrdiff_t>(next), entries_.cend()};
}

// Empties the list and its lookups; the pieces' objects are not handed to PullObjects here.
void BuiltPieces::clear() {
    entries_.clear();
    keys_.clear();
    byId_.clear();
    byCell_.clear();
    gaps_ = 0;
}

void BuiltPieces::closeGaps() {
    std::vector<Entry> kept;
    kept.reserve(entries_.size() - gaps_);
    for (Entry& entry : entries_) {
        if (!entry.gone) {
            kept.push_back(std::move(entry));
        }
    }
    entries_ = std::move(kept);
    // Slot numbers have shifted, so the old keys and both maps are void and are rebuilt from
    // scratch. Indexing in ascending order puts the slots back in spawn order within each id.
    keys_.assign(entries_.size(), std::nullopt);
    byId_.clear();
    byCell_.clear();
    gaps_ = 0;
    for (std::size_t slot = 0; slot < entries_.size(); ++slot) {
        index(slot);
    }
}

std::optional<std::size_t> BuiltPieces::firstSlot(int id) const {
    auto found = byId_.find(id);
    if (found == byId_.end()) {
        return std::nullopt;
    }
    for (std::size_t slot : found->second) {
        // The id is compared again because the slot was filed under the id the piece had when
        // listed; dead pieces are passed over.
        if (const BuildBlock* piece = entries_[slot].piece.get(); piece && piece->uniqueId == id) {
            return slot;
        }
    }
    return std::nullopt;
}

BuildBlock* BuiltPieces::first(int id) const {
    const std::optional<std::size_t> slot = firstSlot(id);
    return slot ? entries_[*slot].piece.get() : nullptr;
}

BuildBlock* BuiltPieces::removeFirst(int id) {
    const std::optional<std::size_t> slot = firstSlot(id);
    if (!slot) {
        return nullptr;
    }
    // The pointer is read before erase(), which resets the reference in the slot.
    BuildBlock* piece = entries_[*slot].piece.get();
    erase({entries_.cbegin() + static_cast<std::ptrdiff_t>(*slot), entries_.cend()});
    return piece;
}

// Cells are one unit wide, so a piece less than 1 unit away is at most one cell off on each axis,
// and the 27 cells around the point cover them all. With the point at x 2.9 (cell 2), a piece at
// 3.8 is found in cell 3. A distance of exactly 1 does not count.
bool BuiltPieces::anyNear(int kind, eng::Vector3 point) const {
    const Cell centre = cellOf(point);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dz = -1; dz <= 1; ++dz) {
                auto found = byCell_.find({centre[0] + dx, centre[1] + dy, centre[2] + dz});
                if (found == byCell_.end()) {
                    continue;
                }
                for (std::size_t slot : found->second) {
                    const BuildBlock* piece = entries_[slot].piece.get();
                    if (piece && (kind == -1 || piece->buildType == kind) &&
                        (piece->GetRealPosition() - point).sqrMagnitude() < 1) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

void SpawnBuildingController::reflect(eng::Reflector& r) {
    r.field("parent", &SpawnBuildingController::parent);
}

SpawnBuildingController* SpawnBuildingController::instance() {
    if (SceneIsland::instance) {
        if (SpawnBuildingController* own = SceneIsland::instance->spawnBuildingController.get()) {
            return own;
        }
    }
    return SceneSingleton<SpawnBuildingController>::find();
}

BuildBlock* SpawnBuildingController::GetBuildBlock(int id) const {
    return buildings.first(id);
}

std::vector<BuildBlock*> SpawnBuildingController::GetBuildBlock(eng::Vector3 point, float radius) const {
    std::vector<BuildBlock*> near;
    for (const auto& ref : buildings) {
        if (BuildBlock* piece = ref.get();
            piece && (piece->GetPosition() - point).sqrMagnitude() <= radius * radius) {
            near.push_back(piece);
        }
    }
    return near;
}

bool SpawnBuildingController::CheckPosition(int kind, eng::Vector3 point) const {
    return buildings.anyNear(kind, point);
}

void SpawnBuildingController::BuildingDespawn(int id) {
    BuildBlock* piece = buildings.removeFirst(id);
    if (!piece) {
        return;
    }
    MyPlayer& player = MyPlayer::instance();
    // A bed position equal to the default vector means that no bed is registered. The piece's
    // place is compared before its object goes back to PullObjects.
    if (player.bedRegisterPosition != eng::Vector3() &&
        eng::Vector3::distance(piece->transform()->position(), player.bedRegisterPosition) < kSamePoint) {
        player.DeleteBedPosition();
    }
    PullObjects::Return(piece->gameObject(), false);
}

void SpawnBuildingController::Awake() {
    if (!listening_) {
        Events::instance().AddListener(this, &SpawnBuildingController::OnBuildingSpawn);
        Events::instance().AddListener(this, &SpawnBuildingController::OnBuildingDespawn);
        listening_ = true;
    }
    // The first controller to wake takes the island's slot; a later one leaves it alone.
    if (SceneIsland::instance && !SceneIsland::instance->spawnBuildingController) {
        SceneIsland::instance->spawnBuildingController = eng::Ref<SpawnBuildingController>(this);
    }
}

void SpawnBuildingController::Start() {
    StartCoroutine(CheckDespawnRoutine());
}

void SpawnBuildingController::OnDestroy() {
    if (listening_) {
        Events::instance().RemoveListener(this, &SpawnBuildingController::OnBuildingSpawn);
        Events::instance().RemoveListener(this, &SpawnBuildingController::OnBuildingDespawn);
        listening_ = false;
    }
}

void SpawnBuildingController::OnBuildingSpawn(EventBuildingSpawn& e) {
    if (!e.building) {
        return;
    }
    BuildScript* factory = BuildScript::instance();
    if (!factory) {
        eng::Log::warning("SpawnBuildingController: no build mode to make building " +
                          std::to_string(e.building->buildingUniqueId) + " with; not placed");
        return;
    }
    // Without a live `parent` the pieces go under the controller's own object.
    eng::GameObject* under = parent ? parent.get() : gameObject();
    if (BuildBlock* piece = factory->BuildingSpawn(*e.building, under->transform())) {
        buildings.emplace_back(piece);
    }
}

void SpawnBuildingController::OnBuildingDespawn(EventBuildingDespawn& e) {
    BuildingDespawn(e.id);
}

// The first check runs at once; WaitForSeconds counts game time, so a time scale of 0 holds it.
eng::Routine SpawnBuildingController::CheckDespawnRoutine() {
    for (;;) {
        // The player is fetched anew on each round, and a player without a statistic is checked at
        // time 0.
        MyPlayer& player = MyPlayer::instance();
        player.buildings.CheckDespawn(player.statistic ? player.statistic->time : 0);
        co_await eng::WaitForSeconds{WAIT_TIME};
    }
}
