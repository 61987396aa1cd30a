#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
}  // namespace eng

class EventBuildingDespawn;
class EventBuildingSpawn;

namespace Veldrin::Building {
class BuildBlock;
}  // namespace Veldrin::Building

// The built pieces in spawn order, with their lookups by id and by place kept beside the list, so that
// a base of hundreds of pieces is loaded, searched and cleared in time proportional to its pieces.
// A removal leaves a gap that iteration passes over and that is closed once gaps are half the list.
// Pieces are looked up where they stood when listed: built pieces do not move.
class BuiltPieces {
    struct Entry {
        eng::Ref<Veldrin::Building::BuildBlock> piece;
        bool gone = false;
    };

public:
    using Piece = eng::Ref<Veldrin::Building::BuildBlock>;
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Piece;
        using difference_type = std::ptrdiff_t;
        using pointer = const Piece*;
        using reference = const Piece&;
        const_iterator() = default;
        const Piece& operator*() const { return at_->piece; }
        const Piece* operator->() const { return &at_->piece; }
        const_iterator& operator++() {
            ++at_;
            skipGaps();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

    private:
        friend class BuiltPieces;
        using Inner = std::vector<Entry>::const_iterator;
        const_iterator(Inner at, Inner end) : at_(at), end_(end) { skipGaps(); }
        void skipGaps() {
            while (at_ != end_ && at_->gone) {
                ++at_;
            }
        }
        Inner at_;
        Inner end_;
    };

    const_iterator begin() const { return {entries_.begin(), entries_.end()}; }
    const_iterator end() const { return {entries_.end(), entries_.end()}; }
    std::size_t size() const { return entries_.size() - gaps_; }
    bool empty() const { return size() == 0; }

    // A null piece is listed too, and found by nothing.
    void emplace_back(Veldrin::Building::BuildBlock* piece);
    const_iterator erase(const_iterator at);
    void clear();

    // The first listed piece with the id that still lives, in spawn order.
    Veldrin::Building::BuildBlock* first(int id) const;
    // Takes that piece off the list; null when none has the id.
    Veldrin::Building::BuildBlock* removeFirst(int id);
    // A listed piece of the kind (any kind for -1) stands closer than 1 unit to the point.
    bool anyNear(int kind, eng::Vector3 point) const;

private:
    using Cell = std::array<int, 3>;
    struct CellHash {
        std::size_t operator()(const Cell& c) const;
    };
    static Cell cellOf(eng::Vector3 point);
    void index(std::size_t slot);
    void unindex(std::size_t slot);
    std::optional<std::size_t> firstSlot(int id) const;
    void closeGaps();

    std::vector<Entry> entries_;
    std::size_t gaps_ = 0;
    // Slots of the listed pieces by id, in spawn order, and by the unit cell they stood in.
    std::unordered_map<int, std::vector<std::size_t>> byId_;
    std::unordered_map<Cell, std::vector<std::size_t>, CellHash> byCell_;
    std::vector<std::optional<std::pair<int, Cell>>> keys_;  // what each slot was indexed under
};

// The island's keeper of built pieces: turns the building book's spawn and removal events into piece
// objects and back, answers the pieces' lookups of each other and runs the book's timed removals.
class SpawnBuildingController : public eng::Component {
    ENGINE_COMPONENT(SpawnBuildingController)
public:
    static void reflect(eng::Reflector& r);

    static constexpr float WAIT_TIME = 5;

    // Where built pieces are placed.
    eng::Ref<eng::GameObject> parent;
    // The built pieces in the world, in spawn order; never ghosts.
    BuiltPieces buildings;

    // The controller of the island scene (SceneIsland's), or the first one loaded; null when none.
    static SpawnBuildingController* instance();

    Veldrin::Building::BuildBlock* GetBuildBlock(int id) const;
    std::vector<Veldrin::Building::BuildBlock*> GetBuildBlock(eng::Vector3 point, float radius) const;
    // A piece of kind `kind` (any kind for -1) stands closer than 1 unit to the point.
    bool CheckPosition(int kind, eng::Vector3 point) const;
    void BuildingDespawn(int id);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnBuildingSpawn(EventBuildingSpawn& e);
    void OnBuildingDespawn(EventBuildingDespawn& e);
    eng::Routine CheckDespawnRoutine();

    bool listening_ = false;
};
