#pragma once

#include <memory>
#include <string>
#include <utility>

#include "game/core/Currency.h"
#include "game/quests/ActionEntityWhereFrom.h"
#include "game/quests/ActionEntityWhereWith.h"

class ItemTemplate;
class PlayerItemsColection;

namespace Veldrin::Incendent {

// What the player does, reported to the quests' action log (AtomicActionChecker::AddAction) with one
// call at the place where it happens. Each call builds the whole record: the player's position and the
// network time, then the entities.
namespace ActionReports {

// Where the items that enter the bag now come from, and the tool or pet that got them. Open one for
// the span of a grant: MyPlayer::AddItem reports every item it puts into the bag with the innermost
// open source. Items that enter with no source open are not reported (the new-game kit, a placed piece
// taken back, the developer's grants): none of the source kinds fits them.
class ItemSource {
public:
    explicit ItemSource(std::shared_ptr<ActionEntityWhereFrom> from,
                        std::shared_ptr<ActionEntityWhereWith> with = nullptr);
    // A copy of the given entity's kind and name, for callers that hold one they do not own.
    explicit ItemSource(const ActionEntityWhereFrom& from);
    ~ItemSource();
    ItemSource(const ItemSource&) = delete;
    ItemSource& operator=(const ItemSource&) = delete;

    // The innermost open source; null when none is open.
    static const ItemSource* Current();

    const std::shared_ptr<ActionEntityWhereFrom> From;
    const std::shared_ptr<ActionEntityWhereWith> With;

private:
    const ItemSource* outer_;
};

// A new entity of kind T with this name.
template <class T>
std::shared_ptr<T> Named(std::string name) {
    return std::make_shared<T>(std::move(name));
}

// The tool in the player's main arm, else in the left arm, as an instrument; null with empty hands.
std::shared_ptr<ActionEntityWhereWith> HeldInstrument(const PlayerItemsColection& items);

// `count` of the item entered the bag: an AtomicGet from the current source; nothing without one.
void Get(const ItemTemplate& item, int count);
// `price` of the currency was paid to `from`.
void Spend(Currency currency, float price, std::shared_ptr<ActionEntityWhereFrom> from);
// One of the item was used or eaten.
void Use(const ItemTemplate& item);
// A building piece (named after its item) was placed.
void Implement(const std::string& pieceName);
// A resource was used up, or a creature of the species killed, with the tool or pet (may be null).
void DestroyResource(const std::string& resourceName, std::shared_ptr<ActionEntityWhereWith> with);
void Kill(const std::string& species, std::shared_ptr<ActionEntityWhereWith> with);
// `count` of the item was thrown away.
void Drop(const ItemTemplate& item, int count);
void Death();
// A species was tamed, called as the active pet, or brought back to life.
void Accustom(const std::string& species);
void CallPet(const std::string& species);
void Resurrect(const std::string& species);
// A HUD button, named after its object, was pressed.
void Button(const std::string& name);
// The player left a region for another, or arrived in one.
void Exit();
void Enter();

}  // namespace ActionReports

}  // namespace Veldrin::Incendent
