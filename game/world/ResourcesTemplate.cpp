/*
 * Maps resource definitions to their XML attributes and child elements, and turns them into
 * awards. A ResourcesAddItemList draws one of its lines by weight, whereas ResourcesTemplate
 * grants all of its own lines. Amounts are passed on as written; ResourceManager::CorrectAmount
 * later fills those of 0 or less.
 */
#include "game/world/ResourcesTemplate.h"

#include "engine/math/Random.h"
#include "game/economy/RouletteAwards.h"
#include "platform/xml/XmlSerializer.h"

void ResourcesActionAddItem::xml(plat::XmlMap<ResourcesActionAddItem>& m) {
    m.attribute("item_name", &ResourcesActionAddItem::item_name);
    m.attribute("amount", &ResourcesActionAddItem::amount);
    m.attribute("weight", &ResourcesActionAddItem::weight);
}

void ResourcesActionAddMoney::xml(plat::XmlMap<ResourcesActionAddMoney>& m) {
    m.attribute("currency", &ResourcesActionAddMoney::currency);
    m.attribute("amount", &ResourcesActionAddMoney::amount);
    m.attribute("weight", &ResourcesActionAddMoney::weight);
}

void ResourcesAddItemList::xml(plat::XmlMap<ResourcesAddItemList>& m) {
    m.flatList("add_item", &ResourcesAddItemList::add_item);
    m.flatList("add_money", &ResourcesAddItemList::add_money);
}

// The sum is a plain int, which holds because the check in ResourcesCollection.cpp rejects lists
// whose total exceeds it.
int ResourcesAddItemList::GetWeight() const {
    int total = 0;
    for (const ResourcesActionAddMoney& money : add_money) {
        total += money.weight;
    }
    for (const ResourcesActionAddItem& item : add_item) {
        total += item.weight;
    }
    return total;
}

RouletteAwards ResourcesAddItemList::GetReward() const {
    RouletteAwards awards;
    // The range excludes its end (and gives 1 for a total of 1); all-zero weights never reach 0 below.
    int r = eng::Random::range(1, GetWeight());
    // Money lines are tried before items, each taking its weight off the number until it reaches 0
    // or less. With money at 2 and items at 3 and 5, a draw of 4 leaves 2, then -1, and picks the
    // first item. A line of weight 0 is never picked, as the number is still above 0 when its turn
    // comes.
    for (const ResourcesActionAddMoney& money : add_money) {
        r -= money.weight;
        if (r <= 0) {
            awards.AddMoney(money.currency, money.amount);
            return awards;
        }
    }
    for (const ResourcesActionAddItem& item : add_item) {
        r -= item.weight;
        if (r <= 0) {
            awards.AddItem(item.item_name, item.amount);
            return awards;
        }
    }
    // An empty list ends here with no award.
    return awards;
}

// The names listed in kNames in ResourcesCollection.cpp match these, so a new attribute belongs in
// both places.
void ResourcesTemplate::xml(plat::XmlMap<ResourcesTemplate>& m) {
    m.attribute("resource_id", &ResourcesTemplate::resource_id);
    m.attribute("name", &ResourcesTemplate::name);
    m.attribute("type", &ResourcesTemplate::type);
    m.attribute("type_hp", &ResourcesTemplate::type_hp);
    m.attribute("base", &ResourcesTemplate::baseValue);
    m.attribute("count_min", &ResourcesTemplate::count_min);
    m.attribute("count_max", &ResourcesTemplate::count_max);
    m.attribute("despawn", &ResourcesTemplate::despawn);
    m.attribute("respawn", &ResourcesTemplate::respawn);
    m.flatList("list", &ResourcesTemplate::list);
    m.flatList("add_item", &ResourcesTemplate::add_item);
    m.flatList("add_money", &ResourcesTemplate::add_money);
}

// Weights play no part here.
RouletteAwards ResourcesTemplate::GetReward() const {
    RouletteAwards awards;
    for (const ResourcesActionAddMoney& money : add_money) {
        awards.AddMoney(money.currency, money.amount);
    }
    for (const ResourcesActionAddItem& item : add_item) {
        awards.AddItem(item.item_name, item.amount);
    }
    return awards;
}
