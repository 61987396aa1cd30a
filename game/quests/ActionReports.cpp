/*
 * Turns game events into records for the quests' action log: a call builds the entities involved,
 * has AtomicActionChecker make a record of the right kind, fills it and hands it to AddAction.
 * Records with a what entity, and perhaps a with entity, go through reportWhat, while Get and
 * Spend fill theirs by hand because they also set From. Get reads its origin from shared state: a
 * chain of ItemSource objects linked through outer_, with innermost() as its head. A source must
 * therefore be open before the item enters the bag.
 */
#include "game/quests/ActionReports.h"

#include <typeinfo>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/Balance.h"
#include "game/core/ItemTemplate.h"
#include "game/player/PlayerItemsColection.h"
#include "game/player/PlayerItemsTemplate.h"
#include "game/quests/ActionEntityWhatBuilding.h"
#include "game/quests/ActionEntityWhatButton.h"
#include "game/quests/ActionEntityWhatCurrency.h"
#include "game/quests/ActionEntityWhatDino.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/ActionEntityWhatResBase.h"
#include "game/quests/ActionEntityWhereWithInstrument.h"
#include "game/quests/AtomicAccustom.h"
#include "game/quests/AtomicActionChecker.h"
#include "game/quests/AtomicButton.h"
#include "game/quests/AtomicCallPet.h"
#include "game/quests/AtomicDeath.h"
#include "game/quests/AtomicDestruction.h"
#include "game/quests/AtomicDrop.h"
#include "game/quests/AtomicEnter.h"
#include "game/quests/AtomicExit.h"
#include "game/quests/AtomicGet.h"
#include "game/quests/AtomicImplement.h"
#include "game/quests/AtomicResurrect.h"
#include "game/quests/AtomicSpend.h"
#include "game/quests/AtomicUse.h"
#include "game/quests/IncendentConfigCollection.h"

namespace Veldrin::Incendent::ActionReports {

namespace {

// Returns a reference to the chain's head, so callers both read and replace it. The function-local
// static is set up on first use, which makes it independent of the order of static initialization.
const ItemSource*& innermost() {
    static const ItemSource* source = nullptr;
    return source;
}

// A test that ends inside a grant must not leave its source to the next.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { innermost() = nullptr; }), true);

// Clones through the XML registry because the caller holds just a base reference: typeid gives the
// object's real class, and its entry creates an empty object of that class. Name is all that is
// carried over, so a where-from kind that gains a field needs it copied here too. An unregistered
// kind gives null.
std::shared_ptr<ActionEntityWhereFrom> copyOf(const ActionEntityWhereFrom& from) {
    RegisterXmlKinds();
    const auto* entry = plat::XmlPolymorphic<ActionEntityWhereFrom>::find(typeid(from));
    if (!entry) {
        eng::Log::warning(std::string("ActionReports: where-from kind \"") + from.kind() +
                          "\" is not registered; the items are reported without a source");
        return nullptr;
    }
    std::shared_ptr<ActionEntityWhereFrom> copy = entry->create();
    copy->Name = from.Name;
    return copy;
}

// Name and subtype both come from the template, so they always describe the same item.
std::shared_ptr<ActionEntityWhatItem> itemOf(const ItemTemplate& item, float amount) {
    auto what = std::make_shared<ActionEntityWhatItem>(item.itemName);
    what->Subtype = item.type;
    what->Amount = amount;
    return what;
}

// Passes `with` on only if the record type has a With member, decided at compile time.
// AtomicAccustom, for example, has none, so the assignment is not compiled for it and a `with`
// given there would be dropped.
template <class Record, class What>
void reportWhat(std::shared_ptr<What> what, std::shared_ptr<ActionEntityWhereWith> with = nullptr) {
    auto record = AtomicActionChecker::Make<Record>();
    record->What = std::move(what);
    if constexpr (requires { record->With; }) {
        record->With = std::move(with);
    }
    AtomicActionChecker::AddAction(std::move(record));
}

}  // namespace

// outer_ takes the old head before the body replaces it. With A open, opening B sets B.outer_ to A
// and makes B current; closing B makes A current again.
ItemSource::ItemSource(std::shared_ptr<ActionEntityWhereFrom> from,
                       std::shared_ptr<ActionEntityWhereWith> with)
    : From(std::move(from)), With(std::move(with)), outer_(innermost()) {
    innermost() = this;
}

// For an unregistered kind From is null, yet the source still opens: Get goes on reporting,
// without an origin, and any outer source stays hidden.
ItemSource::ItemSource(const ActionEntityWhereFrom& from) : ItemSource(copyOf(from)) {}

// Restores the outer source only while this one is the head. After the reset hook has emptied the
// chain, a source destroyed later leaves it empty.
ItemSource::~ItemSource() {
    if (innermost() == this) {
        innermost() = outer_;
    }
}

const ItemSource* ItemSource::Current() {
    return innermost();
}

// A stack without item info counts as an empty hand, so the left arm is tried in that case too.
std::shared_ptr<ActionEntityWhereWith> HeldInstrument(const PlayerItemsColection& items) {
    ItemStack tool = items.GetItemInMainArm();
    if (!tool || !tool->itemInfo) {
        tool = items.GetItemInLeftArm();
    }
    if (!tool || !tool->itemInfo) {
        return nullptr;
    }
    auto with = std::make_shared<ActionEntityWhereWithInstrument>(tool->itemInfo->itemName);
    with->Subtype = tool->itemInfo->type;
    return with;
}

// The record shares the source's entities instead of copying them, so items reported during one
// grant point to the same From and With objects.
void Get(const ItemTemplate& item, int count) {
    const ItemSource* source = ItemSource::Current();
    if (!source) {
        return;
    }
    auto record = AtomicActionChecker::Make<AtomicGet>();
    record->What = itemOf(item, static_cast<float>(count));
    record->From = source->From;
    record->With = source->With;
    AtomicActionChecker::AddAction(std::move(record));
}

// The price goes into the what entity's Amount; `from` is stored as given and may be null.
void Spend(Currency currency, float price, std::shared_ptr<ActionEntityWhereFrom> from) {
    auto what = std::make_shared<ActionEntityWhatCurrency>(Balance::CurrencyName(currency));
    what->Subtype = currency;
    what->Amount = price;
    auto record = AtomicActionChecker::Make<AtomicSpend>();
    record->What = std::move(what);
    record->From = std::move(from);
    AtomicActionChecker::AddAction(std::move(record));
}

void Use(const ItemTemplate& item) {
    reportWhat<AtomicUse>(itemOf(item, 1));
}

void Implement(const std::string& pieceName) {
    reportWhat<AtomicImplement>(Named<ActionEntityWhatBuilding>(pieceName));
}

// Shares the AtomicDestruction record with Kill; the class of the what entity tells a resource
// from a creature.
void DestroyResource(const std::string& resourceName, std::shared_ptr<ActionEntityWhereWith> with) {
    reportWhat<AtomicDestruction>(Named<ActionEntityWhatResBase>(resourceName), std::move(with));
}

void Kill(const std::string& species, std::shared_ptr<ActionEntityWhereWith> with) {
    reportWhat<AtomicDestruction>(Named<ActionEntityWhatDino>(species), std::move(with));
}

void Drop(const ItemTemplate& item, int count) {
    reportWhat<AtomicDrop>(itemOf(item, static_cast<float>(count)));
}

// Carries no entities, just what Make puts into a record.
void Death() {
    AtomicActionChecker::AddAction(AtomicActionChecker::Make<AtomicDeath>());
}

void Accustom(const std::string& species) {
    reportWhat<AtomicAccustom>(Named<ActionEntityWhatDino>(species));
}

void CallPet(const std::string& species) {
    reportWhat<AtomicCallPet>(Named<ActionEntityWhatDino>(species));
}

void Resurrect(const std::string& species) {
    reportWhat<AtomicResurrect>(Named<ActionEntityWhatDino>(species));
}

void Button(const std::string& name) {
    reportWhat<AtomicButton>(Named<ActionEntityWhatButton>(name));
}

void Exit() {
    AtomicActionChecker::AddAction(AtomicActionChecker::Make<AtomicExit>());
}

void Enter() {
    AtomicActionChecker::AddAction(AtomicActionChecker::Make<AtomicEnter>());
}

}  // namespace Veldrin::Incendent::ActionReports
