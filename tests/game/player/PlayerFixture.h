#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/Events.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/player/MyPlayer.h"
#include "game/player/PanelFood.h"
#include "game/services/DevToDevAnalytics.h"
#include "game/world/ResourcesTemplate.h"
#include "tests/support/HeadlessFixture.h"

namespace test {

// How many times the player's sounds were asked for `what` ("PlayerDeath") while a player sound
// without its slots was loaded: it says so in one line a call.
inline int soundsAskedFor(const eng::Log::Capture& log, const std::string& what) {
    const std::vector<eng::Log::Line> lines = log.lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const eng::Log::Line& line) {
        return line.text.starts_with("PlayerSound." + what + ":");
    }));
}

// Writes every item event, drop and toast as one short line, in the order they were raised.
class ItemLog {
public:
    ItemLog() {
        Events& events = Events::instance();
        events.AddListener(this, &ItemLog::OnCount);
        events.AddListener(this, &ItemLog::OnDurability);
        events.AddListener(this, &ItemLog::OnEquip);
        events.AddListener(this, &ItemLog::OnQuick);
        events.AddListener(this, &ItemLog::OnDelete);
        events.AddListener(this, &ItemLog::OnDrop);
        events.AddListener(this, &ItemLog::OnToast);
        events.AddListener(this, &ItemLog::OnDie);
    }
    ~ItemLog() {
        Events& events = Events::instance();
        events.RemoveListener(this, &ItemLog::OnCount);
        events.RemoveListener(this, &ItemLog::OnDurability);
        events.RemoveListener(this, &ItemLog::OnEquip);
        events.RemoveListener(this, &ItemLog::OnQuick);
        events.RemoveListener(this, &ItemLog::OnDelete);
        events.RemoveListener(this, &ItemLog::OnDrop);
        events.RemoveListener(this, &ItemLog::OnToast);
        events.RemoveListener(this, &ItemLog::OnDie);
    }
    ItemLog(const ItemLog&) = delete;
    ItemLog& operator=(const ItemLog&) = delete;

    std::vector<std::string> lines;
    std::vector<std::shared_ptr<SavePlayerItems>> dropped;
    int deaths = 0;

    void clear() {
        lines.clear();
        dropped.clear();
    }

private:
    static std::string name(const ItemStack& s) {
        return s && s->itemInfo ? s->itemInfo->itemName : std::string("?");
    }
    void OnCount(EventItemUpdateCount& e) {
        lines.push_back("count " + name(e.item) + " " + (e.delta > 0 ? "+" : "") + std::to_string(e.delta));
    }
    void OnDurability(EventItemUpdateDurability& e) {
        lines.push_back("durability " + name(e.item) + " " + std::to_string(e.item->itemDurability));
    }
    void OnEquip(EventItemEqip& e) {
        lines.push_back(std::string(e.item->isEquipped ? "equip " : "unequip ") + name(e.item));
    }
    void OnQuick(EventQuickItemEqip& e) {
        lines.push_back(std::string(e.item->isEquipped ? "quick equip " : "quick unequip ") + name(e.item));
    }
    void OnDelete(EventItemDelete& e) { lines.push_back("delete " + name(e.item)); }
    void OnDrop(EventPlayerDropItem& e) {
        lines.push_back("drop " + std::to_string(e.items.size()));
        dropped.insert(dropped.end(), e.items.begin(), e.items.end());
    }
    void OnToast(EventSystemMsg& e) { lines.push_back("toast " + e.msg); }
    void OnDie(EventPlayerDie&) { ++deaths; }
};

// Resource 2, "Oak_Tree", gathered by `type` and worn down by `wear` from `amount`; one wood a hit.
inline ResourcesTemplate resource(WeaponType type, ResourcesTypeHP wear, int amount) {
    ResourcesTemplate r;
    r.resource_id = 2;
    r.name = "Oak_Tree";
    r.type = type;
    r.type_hp = wear;
    r.count_min = r.count_max = amount;
    ResourcesActionAddItem wood;
    wood.item_name = "Wood";
    wood.amount = 1;
    r.add_item.push_back(wood);
    return r;
}

// A fresh player model on the shipped design data, with item definitions of exact values added for
// the cases that need them.
// A quick food panel on `owner` whose picker counts these foods, in this order.
inline PanelFood* quickFoodPanel(eng::GameObject& owner, const std::vector<std::string>& foods) {
    auto* panel = owner.AddComponent<PanelFood>();
    for (const std::string& name : foods) {
        auto* icon = eng::GameObject::Create(name)->AddComponent<FoodIcons>();
        icon->FoodName = name;
        panel->AllFoodIcons.emplace_back(icon);
    }
    return panel;
}

class PlayerTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Events::ResetForTests();
        DevToDevAnalytics::ResetForTests();
        MyPlayer::NewGame();
    }
    void TearDown() override {
        Events::ResetForTests();
        DevToDevAnalytics::ResetForTests();
        HeadlessTest::TearDown();
    }

    static MyPlayer& player() { return MyPlayer::instance(); }

    // Appends a definition to the registry's item collection and returns it; ids start at 9001.
    std::shared_ptr<ItemTemplate> define(const std::string& name, EquipedSlot slot = EquipedSlot::Inventory,
                                         WeaponType type = WeaponType::None, int maxStack = 1,
                                         int durability = 0, std::vector<ItemStat> stats = {}) {
        auto item = std::make_shared<ItemTemplate>();
        item->itemId = nextId_++;
        item->itemName = name;
        item->slot = slot;
        item->type = type;
        item->max_stack = maxStack;
        item->m_durability = durability;
        item->stats = std::move(stats);
        ParseObjects::instance().items()->Add(item);
        return item;
    }

    // The stacks' names and counts in inventory order, as "name x count".
    static std::vector<std::string> bag() {
        std::vector<std::string> out;
        for (const ItemStack& s : player().items.Items) {
            out.push_back((s->itemInfo ? s->itemInfo->itemName : "?") + " x" + std::to_string(s->itemCount));
        }
        return out;
    }

    static float stat(StatEnum s) { return player().stats.GetStatValue(s); }

private:
    int nextId_ = 9001;
};

}  // namespace test
