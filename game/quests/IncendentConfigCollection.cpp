/*
 * Turns quest XML into lists of quest records and can write a sample document with the same
 * serializer. Both directions depend on the kinds being registered first, since actions and their
 * entities are stored through base types and told apart by name. Loading goes list by list and,
 * within a list, quest by quest. A quest that parses is then checked for values the game cannot
 * run and for a name already taken, and only after that joins its list. Problems found on the way
 * are added to a shared list of messages, and reading carries on with the next quest.
 */
#include "game/quests/IncendentConfigCollection.h"

#include <cmath>
#include <map>

#include "engine/core/AtomicWrite.h"
#include "engine/core/DataFolder.h"
#include "game/core/Balance.h"
#include "game/core/DesignDocument.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/quests/Accustom.h"
#include "game/quests/ActionEntityWhatBuilding.h"
#include "game/quests/ActionEntityWhatButton.h"
#include "game/quests/ActionEntityWhatCrystalGacha.h"
#include "game/quests/ActionEntityWhatCurrency.h"
#include "game/quests/ActionEntityWhatDaily.h"
#include "game/quests/ActionEntityWhatDailyReward.h"
#include "game/quests/ActionEntityWhatDino.h"
#include "game/quests/ActionEntityWhatGoldGacha.h"
#include "game/quests/ActionEntityWhatIncendent.h"
#include "game/quests/ActionEntityWhatInventorySlot.h"
#include "game/quests/ActionEntityWhatItem.h"
#include "game/quests/ActionEntityWhatOffer.h"
#include "game/quests/ActionEntityWhatResBase.h"
#include "game/quests/ActionEntityWhereFromCraft.h"
#include "game/quests/ActionEntityWhereFromCrystalGacha.h"
#include "game/quests/ActionEntityWhereFromDailyReward.h"
#include "game/quests/ActionEntityWhereFromDino.h"
#include "game/quests/ActionEntityWhereFromGoldGacha.h"
#include "game/quests/ActionEntityWhereFromIncendent.h"
#include "game/quests/ActionEntityWhereFromOffer.h"
#include "game/quests/ActionEntityWhereFromResBase.h"
#include "game/quests/ActionEntityWhereFromShop.h"
#include "game/quests/ActionEntityWhereFromTake.h"
#include "game/quests/ActionEntityWhereWithCurrency.h"
#include "game/quests/ActionEntityWhereWithDino.h"
#include "game/quests/ActionEntityWhereWithInstrument.h"
#include "game/quests/AtomicAccustom.h"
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
#include "game/quests/AtomicTime.h"
#include "game/quests/AtomicUse.h"
#include "game/quests/ButtonAction.h"
#include "game/quests/CallPet.h"
#include "game/quests/Destruction.h"
#include "game/quests/Get.h"
#include "game/quests/Implement.h"
#include "game/quests/Resurrect.h"
#include "game/quests/Spend.h"
#include "game/quests/Time.h"
#include "game/quests/Use.h"

namespace Veldrin::Incendent {

// Fills one registry per base type: actions, the three entity families and the atomic records. A
// new kind needs its include above and a line here under the right base. The name comes from the
// class's own xmlType, so it is spelled in one place.
void RegisterXmlKinds() {
    // The lambda runs once, when the static is first initialised. The language makes concurrent
    // first callers wait until it finishes, so none of them goes on with a half-filled registry.
    // The value itself carries nothing.
    static const bool done = [] {
        using plat::XmlPolymorphic;
        XmlPolymorphic<Action>::add<ButtonAction>(ButtonAction::xmlType);
        XmlPolymorphic<Action>::add<Time>(Time::xmlType);
        XmlPolymorphic<Action>::add<Get>(Get::xmlType);
        XmlPolymorphic<Action>::add<Use>(Use::xmlType);
        XmlPolymorphic<Action>::add<Destruction>(Destruction::xmlType);
        XmlPolymorphic<Action>::add<Accustom>(Accustom::xmlType);
        XmlPolymorphic<Action>::add<CallPet>(CallPet::xmlType);
        XmlPolymorphic<Action>::add<Resurrect>(Resurrect::xmlType);
        XmlPolymorphic<Action>::add<Spend>(Spend::xmlType);
        XmlPolymorphic<Action>::add<Implement>(Implement::xmlType);

        // Entities are split over three bases: what an action concerns, where it comes from and
        // what it is done with. An item, a dino or a currency may therefore have a class under
        // more than one base, and each class must be added to its own.
        XmlPolymorphic<ActionEntityWhat>::add<ActionEntityWhatButton>(ActionEntityWhatButton::xmlType);
        XmlPolymorphic<ActionEntityWhat>::add<ActionEntityWhatItem>(ActionEntityWhatItem::xmlType);
        XmlPolymorphic<ActionEntityWhat>::add<ActionEntityWhatIncendent>(ActionEntityWhatIncendent::xmlType);
        XmlPolymorphic<ActionEntityWhat>::add<ActionEntityWhatCurrency>(ActionEntityWhatCurrency::xmlType);
        XmlPolymorphic<ActionEntityWhat>::add<ActionEntityWhatBuilding>(ActionEntityWhatBuilding::xmlType);
        XmlPolymorphic<ActionEntityWhat>::add<ActionEntityWhatDino>(ActionEntityWhatDino::xmlType);
        XmlPolymorphic<ActionEntityWhat>::add<ActionEntityWhatResBase>(ActionEntityWhatResBase::xmlType);
        XmlPolymorphic<ActionEntityWhat>::add<ActionEntityWhatOffer>(ActionEntityWhatOffer::xmlType);
        XmlPolymorphic<ActionEntityWhat>::add<ActionEntityWhatDaily>(ActionEntityWhatDaily::xmlType);
        XmlPolymorphic<ActionEntityWhat>::add<ActionEntityWhatGoldGacha>(ActionEntityWhatGoldGacha::xmlType);
        XmlPolymorphic<ActionEntityWhat>::add<ActionEntityWhatCrystalGacha>(
            ActionEntityWhatCrystalGacha::xmlType);
        XmlPolymorphic<ActionEntityWhat>::add<ActionEntityWhatDailyReward>(
            ActionEntityWhatDailyReward::xmlType);
        XmlPolymorphic<ActionEntityWhat>::add<ActionEntityWhatInventorySlot>(
            ActionEntityWhatInventorySlot::xmlType);

        // These are the sources an action can name. The sample below uses one of them, a dino, for
        // a Get action.
        XmlPolymorphic<ActionEntityWhereFrom>::add<ActionEntityWhereFromDino>(
            ActionEntityWhereFromDino::xmlType);
        XmlPolymorphic<ActionEntityWhereFrom>::add<ActionEntityWhereFromResBase>(
            ActionEntityWhereFromResBase::xmlType);
        XmlPolymorphic<ActionEntityWhereFrom>::add<ActionEntityWhereFromShop>(
            ActionEntityWhereFromShop::xmlType);
        XmlPolymorphic<ActionEntityWhereFrom>::add<ActionEntityWhereFromGoldGacha>(
            ActionEntityWhereFromGoldGacha::xmlType);
        XmlPolymorphic<ActionEntityWhereFrom>::add<ActionEntityWhereFromCrystalGacha>(
            ActionEntityWhereFromCrystalGacha::xmlType);
        XmlPolymorphic<ActionEntityWhereFrom>::add<ActionEntityWhereFromCraft>(
            ActionEntityWhereFromCraft::xmlType);
        XmlPolymorphic<ActionEntityWhereFrom>::add<ActionEntityWhereFromTake>(
            ActionEntityWhereFromTake::xmlType);
        XmlPolymorphic<ActionEntityWhereFrom>::add<ActionEntityWhereFromDailyReward>(
            ActionEntityWhereFromDailyReward::xmlType);
        XmlPolymorphic<ActionEntityWhereFrom>::add<ActionEntityWhereFromOffer>(
            ActionEntityWhereFromOffer::xmlType);
        XmlPolymorphic<ActionEntityWhereFrom>::add<ActionEntityWhereFromIncendent>(
            ActionEntityWhereFromIncendent::xmlType);

        // The smallest family: instrument, currency and dino are the kinds a "wherewith" entry can
        // take.
        XmlPolymorphic<ActionEntityWhereWith>::add<ActionEntityWhereWithInstrument>(
            ActionEntityWhereWithInstrument::xmlType);
        XmlPolymorphic<ActionEntityWhereWith>::add<ActionEntityWhereWithCurrency>(
            ActionEntityWhereWithCurrency::xmlType);
        XmlPolymorphic<ActionEntityWhereWith>::add<ActionEntityWhereWithDino>(
            ActionEntityWhereWithDino::xmlType);

        // In the order the older files were written with; the resurrect kind has a name of its own
        // now, and "atomic_accustom" reads as accustom, as it always did.
        XmlPolymorphic<AtomicAction>::add<AtomicDestruction>(AtomicDestruction::xmlType);
        XmlPolymorphic<AtomicAction>::add<AtomicUse>(AtomicUse::xmlType);
        XmlPolymorphic<AtomicAction>::add<AtomicGet>(AtomicGet::xmlType);
        XmlPolymorphic<AtomicAction>::add<AtomicAccustom>(AtomicAccustom::xmlType);
        XmlPolymorphic<AtomicAction>::add<AtomicCallPet>(AtomicCallPet::xmlType);
        XmlPolymorphic<AtomicAction>::add<AtomicResurrect>(AtomicResurrect::xmlType);
        XmlPolymorphic<AtomicAction>::add<AtomicDrop>(AtomicDrop::xmlType);
        XmlPolymorphic<AtomicAction>::add<AtomicImplement>(AtomicImplement::xmlType);
        XmlPolymorphic<AtomicAction>::add<AtomicSpend>(AtomicSpend::xmlType);
        XmlPolymorphic<AtomicAction>::add<AtomicTime>(AtomicTime::xmlType);
        XmlPolymorphic<AtomicAction>::add<AtomicEnter>(AtomicEnter::xmlType);
        XmlPolymorphic<AtomicAction>::add<AtomicExit>(AtomicExit::xmlType);
        XmlPolymorphic<AtomicAction>::add<AtomicDeath>(AtomicDeath::xmlType);
        XmlPolymorphic<AtomicAction>::add<AtomicButton>(AtomicButton::xmlType);
        return true;
    }();
    (void)done;
}

namespace {

// What the game cannot run: a negative or non-finite amount, a negative choice (its condition would
// hold with nothing done), a reward item the catalogue lacks.
std::string contentFault(const Incendent& incident) {
    // Start and complete conditions obey the same rules, so pointers to both vectors go through
    // one loop without copying either. The function returns at the first fault, so a quest with
    // two faults shows the second only once the first is corrected.
    for (const auto* conditions : {&incident.Starts, &incident.Completes}) {
        for (const Condition& condition : *conditions) {
            // Choice 0 is valid; -1 is the first value refused.
            if (condition.Choice < 0) {
                return "a condition has choice " + std::to_string(condition.Choice) + ", below 0";
            }
            for (const auto& action : condition.Actions) {
                // An empty action pointer is passed over and does not count as a fault. The test
                // must stay ahead of the reads below, which dereference it.
                if (!action) {
                    continue;
                }
                // The finite test is needed beside the comparison: NaN < 0 is false, so NaN would
                // otherwise pass, and so would positive infinity. An amount of 0 is accepted.
                if (!std::isfinite(action->Amount) || action->Amount < 0) {
                    return "an action of kind " + std::string(action->kind()) + " has amount " +
                           std::to_string(action->Amount) + ", below 0";
                }
                // The maximum is optional and is checked only when the quest sets one. An absent
                // maximum is not a fault, and a maximum of 0 passes.
                if (action->MaxAmount && (!std::isfinite(*action->MaxAmount) || *action->MaxAmount < 0)) {
                    return "an action of kind " + std::string(action->kind()) + " has a max_amount below 0";
                }
            }
        }
    }
    // A quest without rewards skips this whole block and can still be valid.
    if (incident.Aftermaths) {
        // The pointer may be null, in which case item names go unchecked while the amounts still
        // are. The name check therefore works only if the item catalogue is available by the time
        // quests are read. Holding the shared pointer keeps the catalogue alive through the loop.
        std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
        for (const Aftermath& aftermath : *incident.Aftermaths) {
            for (const ShopTemplateActionsItems& line : aftermath.Items) {
                if (items && !items->GetTemplate(line.name)) {
                    return "its reward item \"" + line.name + "\" is not in the item catalogue";
                }
                // Tested after the name, so an unknown item with a negative amount is reported as
                // unknown. An amount of 0 passes.
                if (line.amount < 0) {
                    return "its reward of \"" + line.name + "\" has a negative amount";
                }
            }
            // A sum below 0 would take from the wallet on the claim.
            for (const ShopTemplateActionsMoney& line : aftermath.Money) {
                // Works like the item amounts: 0 is accepted, while -5 makes the whole quest be
                // refused, not just this line of the reward.
                if (line.amount < 0) {
                    return "its reward of " + Balance::CurrencyName(line.currency) + " has amount " +
                           std::to_string(line.amount) + ", below 0";
                }
            }
        }
    }
    // An empty string means no fault was found; LoadFromText tests for exactly that.
    return {};
}

// "line 12" out of a place "data/incendent.xml:12: " (or "line 12: " for a text without a file).
std::string lineOf(std::string where) {
    // Strips the trailing separators first, so that the last colon left is the one before the line
    // number: "data/incendent.xml:12: " becomes "data/incendent.xml:12".
    while (!where.empty() && (where.back() == ':' || where.back() == ' ')) {
        where.pop_back();
    }
    const std::size_t colon = where.rfind(':');
    return colon == std::string::npos ? where : "line " + where.substr(colon + 1);
}

}  // namespace

// Passes the path on unchanged, with this class as the template argument; the checks on quests are
// in LoadFromText.
std::shared_ptr<IncendentConfigCollection> IncendentConfigCollection::LoadFromTextAsset(
    const std::string& path) {
    return DesignDocument::LoadAsset<IncendentConfigCollection>(path);
}

namespace {

// The names the quest reader knows. An element's attributes are those of all its kinds (an <action>
// of every xsi:type, a <properties> of a quest and of its run); the reward lines are the shop's.
const DesignNames kNames{{
    {"incindent_collections", {}, {"attention_time", "critical_time", "incindent_lists"}},
    {"incindent_lists", {"name", "down_time_min", "down_time_max", "next_start"}, {"incendent"}},
    {"incendent", {"name", "weight"}, {"properties", "quest", "start", "complete", "aftermath"}},
    {"properties", {"start_time", "icon", "description"}, {"repeats", "times"}},
    {"repeats", {"repeat", "cost", "ratio", "count", "currency"}, {}},
    {"times", {"timer", "cost", "ratio", "count", "currency", "guid"}, {}},
    {"quest", {"claimed", "looked"}, {"properties"}},
    {"start", {"choice", "alloted"}, {"action"}},
    {"complete", {"choice", "alloted"}, {"action"}},
    {"action",
     {"amount", "max_amount", "current_amount", "check", "icon", "desc", "weight", "currency_skip", "cost",
      "switch", "skipped", "accumulate", "takeaway", "timer_guid"},
     {"coordinates", "what", "wherefrom", "wherewith"}},
    {"coordinates", {"ax", "ay", "bx", "by"}, {}},
    {"what", {"name", "amount", "subtype", "local_currency"}, {}},
    {"wherefrom", {"name"}, {}},
    {"wherewith", {"name", "subtype"}, {}},
    {"aftermath", {}, {"aftermath_item"}},
    {"aftermath_item", {"ui"}, {"add_item", "add_money", "add_pet"}},
    {"add_item", {"name", "int_number", "weight", "amount", "in_stock"}, {"Bonus"}},
    {"add_money", {"name", "int_number", "weight", "currency", "amount", "in_stock"}, {"Bonus"}},
    {"add_pet", {"name", "int_number", "weight", "color", "in_stock"}, {"Bonus"}},
}};

}  // namespace

std::shared_ptr<IncendentConfigCollection> IncendentConfigCollection::LoadFromText(
    std::string_view text, const std::string& source, std::vector<std::string>& errors) {
    // Must come before the read, because the actions inside quests are created from their
    // registered kind names.
    RegisterXmlKinds();
    // The name table travels with the text, so an attribute or element added to the quest records
    // has to be added to kNames as well. The handler captures by reference and fills the
    // collection that Read hands it.
    return DesignDocument::Read<IncendentConfigCollection>(
        text, source, kNames, errors, [&](IncendentConfigCollection& collection, const pugi::xml_node& root) {
            // Quests are found by name: of two with one name only the first could ever run.
            std::map<std::string, std::string, std::less<>> firstOfName;
            // Pairs each element name with the field it fills, so another plain float threshold
            // needs only a line here, besides its place in the class and in kNames.
            static const std::pair<const char*, float IncendentConfigCollection::*> members[] = {
                {"attention_time", &IncendentConfigCollection::AttentionTime},
                {"critical_time", &IncendentConfigCollection::CriticalTime}};
            // The wording "kept at 0" relies on both fields starting at 0 in the class; change the
            // two together.
            DesignDocument::ReadMembers(root, collection, members, "kept at 0", errors);
            for (pugi::xml_node listNode : root.children("incindent_lists")) {
                // The list's own attributes first, then its quests one by one.
                pugi::xml_document bare;
                // The copy gets the element name and attributes but no children. Reading it cannot
                // fail because of a quest inside the list, so a bad quest costs only itself. The
                // node is a handle into the bare document, which has to outlive the read below.
                pugi::xml_node copy = bare.append_child(listNode.name());
                for (pugi::xml_attribute a : listNode.attributes()) {
                    copy.append_attribute(a.name()).set_value(a.value());
                }
                IncendentList list;
                std::string error;
                // A failed read may have set some fields already, so the list is replaced by a
                // fresh one and no mixture of read and default values remains. Its quests are
                // still loaded below.
                if (!plat::XmlSerializer::readNode(copy, list, error)) {
                    errors.push_back(DesignDocument::Where(listNode) + "list attributes: " + error +
                                     " (kept at their defaults)");
                    list = IncendentList{};
                }
                // Each quest that reads is handed to this callback, which either moves it into the
                // list or returns early, leaving it out with a message.
                DesignDocument::ReadEntries<Incendent>(
                    listNode, "incendent", errors, [&](Incendent&& incident, const pugi::xml_node& node) {
                        // Checked before the name is claimed. If a faulty quest comes first and a
                        // sound one of the same name follows, the faulty one is skipped and the
                        // sound one loads.
                        const std::string fault = contentFault(incident);
                        if (!fault.empty()) {
                            errors.push_back(DesignDocument::Where(node) + "quest \"" + incident.Name +
                                             "\": " + fault + " (skipped)");
                            return;
                        }
                        const std::string at = DesignDocument::Where(node);
                        auto [first, isNew] = firstOfName.try_emplace(incident.Name, at);
                        if (!isNew) {
                            errors.push_back(at + "quest \"" + incident.Name +
                                             "\" is a second quest of that name (skipped; the one at " +
                                             lineOf(first->second) + " is kept)");
                            return;
                        }
                        // The quest is moved from here, so its name has to be used before this
                        // point; the map keeps its own copy.
                        list.Incindents.push_back(std::make_shared<Incendent>(std::move(incident)));
                    });
                // The list is added even if all its quests were skipped, and only after the
                // callback has finished filling it. Lists and quests keep their document order.
                collection.Incindents.push_back(std::move(list));
            }
        });
}

// Builds one list with one quest in memory, covering repeats, a timer, conditions and a reward,
// and serializes it. The sample does not pass through contentFault or the duplicate check.
void IncendentConfigCollection::NewTestCollections(const std::string& path) {
    // Writing needs the registry too: the actions below are held as base pointers, and their kind
    // names have to be known.
    RegisterXmlKinds();
    IncendentConfigCollection sample;
    IncendentList list;
    list.Name = "List1";
    list.DownTimeMin = 300;
    list.DownTimeMax = 600;
    auto incident = std::make_shared<Incendent>();
    incident->Name = "TestInc";
    incident->Weight = 1;
    IncendentProperties properties;
    // The values are positional, so they follow the declaration order of the record. The timer
    // below is filled by field name and does not depend on that order.
    properties.Repeats = IncendentRepeatProperties{2, 5.0f, 1.5f, 2, ::Currency::GOLD};
    IncendentTimerProperties timer;
    timer.Timer = 600;
    timer.Cost = 5;
    timer.Ratio = 2.5f;
    timer.Count = 2;
    timer.Currency = ::Currency::SAPPHIRE;
    properties.Timer = timer;
    incident->Properties = properties;
    incident->Quest = Quest{QuestProperties{"IconAdr", "Desc"}, false, false};

    Condition start;
    // The sample action with all three entity lists filled: an item, taken from a dino, with an
    // instrument.
    auto get = std::make_shared<Get>();
    get->Amount = 2;
    get->Coords = RectCoords{200, -300, 400, 700};
    get->Whats = WhatList{{std::make_shared<ActionEntityWhatItem>("Axe")}};
    get->Froms = FromList{{std::make_shared<ActionEntityWhereFromDino>("Stego")}};
    get->Withs = WithList{{std::make_shared<ActionEntityWhereWithInstrument>("Axe")}};
    auto destruction = std::make_shared<Destruction>();
    destruction->Amount = 10;
    destruction->Coords = RectCoords{19, -100, 27, -94};
    // Created without a name, unlike the other entities in the sample.
    destruction->Whats = WhatList{{std::make_shared<ActionEntityWhatItem>()}};
    // Two actions of different kinds share one condition. The later push_back copies the
    // condition, but the copy points to the same action objects.
    start.Actions = {get, destruction};
    incident->Starts.push_back(start);

    Condition complete;
    auto kill = std::make_shared<Destruction>();
    kill->Amount = 5;
    // Sets the optional maximum, which the start actions leave unset, along with the skip cost,
    // icon and text.
    kill->MaxAmount = 200;
    kill->Weight = 1;
    kill->Coords = RectCoords{-100, 500, -900, 1700};
    kill->Cost = 500;
    kill->CurrencySkip = ::Currency::GOLD;
    kill->Switch = SkipSwitch::constant;
    kill->Icon = "StoneAxe";
    kill->Text = "UOOOOO";
    kill->Whats = WhatList{{std::make_shared<ActionEntityWhatDino>("Stego")}};
    complete.Actions = {kill};
    incident->Completes.push_back(complete);

    Aftermath reward;
    reward.Items.emplace_back("StoneAxe", 3);
    // Rewards are optional in a quest, so the vector is assigned as a whole and not appended to.
    incident->Aftermaths = std::vector<Aftermath>{reward};
    list.Incindents.push_back(incident);
    sample.Incindents.push_back(std::move(list));

    // Beside the data folder, as the developer tools have always looked for it.
    const std::string base = eng::DataFolder::persistentDataPath().string();
    // With an error code passed in, a file system failure here is not thrown, and the code goes on
    // to the write.
    std::error_code ec;
    std::filesystem::create_directories(base + "sdata", ec);
    // The path is joined directly after the "s": "data/incendent.xml" ends in
    // "sdata/incendent.xml", inside the folder created above. The root element is kRoot, the same
    // name the table for reading begins with.
    eng::writeFileAtomically(base + "s" + path, plat::XmlSerializer::write(sample, kRoot));
}

}  // namespace Veldrin::Incendent
