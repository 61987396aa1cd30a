/*
 * Reads and changes the three wallet amounts in the balance record that ParseObjects provides. The
 * named accessors, Get, Set and Add all end in two helpers, read and write, which choose the
 * amount through a pointer to member. A successful write also hands the record back to the
 * registry and announces the change. No amount is cached here.
 */
#include "game/core/Balance.h"

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "game/core/Localization.h"
#include "game/core/ParseObjects.h"
#include "game/core/WorldEvents.h"
#include "game/economy/ShopTemplateActionsMoney.h"
#include "game/persistence/BalanceDataCollection.h"

using Veldrin::Save::BalanceDataCollection;

namespace {

using Amount = float BalanceDataCollection::*;

// A missing record reads as 0, so callers cannot tell it from an empty wallet.
float read(Amount member) {
    auto record = ParseObjects::instance().CurrentBalance();
    return record ? (*record).*member : 0.0f;
}

// Truncated toward zero; a difference no int holds (an amount of infinity) is reported as 0.
int deltaOf(float before, float after) {
    // Positive when money leaves: 100 to 70 gives 30, and 70 to 100 gives -30. A change from 12.5
    // to 12 is reported as 0.
    const float delta = before - after;
    // The limit is 2 to the power 31, the first value above the int range; converting a float that
    // does not fit is undefined behaviour in C++.
    if (!std::isfinite(delta) || std::fabs(delta) >= 2147483648.0f) {
        return 0;
    }
    return static_cast<int>(delta);
}

void write(Amount member, Currency currency, float value) {
    auto& registry = ParseObjects::instance();
    auto record = registry.CurrentBalance();
    if (!record) {
        // The loader writes a default when it cannot read the file, so this only happens when the data
        // folder cannot be written at all.
        eng::Log::error("Balance: the wallet record cannot be read; change of " +
                        Balance::CurrencyName(currency) + " not kept");
        return;
    }
    // Taken before the assignment below overwrites the old amount.
    const int delta = deltaOf((*record).*member, value);
    (*record).*member = value;
    registry.CurrentBalance(record);
    // Announced last, after the new amount has been handed to the registry.
    WorldEvents::UpdateBalance(currency, delta);
}

}  // namespace

float Balance::golds() {
    return read(&BalanceDataCollection::Golds);
}

void Balance::golds(float value) {
    write(&BalanceDataCollection::Golds, Currency::GOLD, value);
}

float Balance::crystalEgg() {
    return read(&BalanceDataCollection::CrystalEggs);
}

void Balance::crystalEgg(float value) {
    // SAPPHIRE is the currency kept in CrystalEggs; the names differ, so this pairing must match
    // the ones in Get and Set.
    write(&BalanceDataCollection::CrystalEggs, Currency::SAPPHIRE, value);
}

float Balance::ancillary() {
    return read(&BalanceDataCollection::Ancillary);
}

void Balance::ancillary(float value) {
    write(&BalanceDataCollection::Ancillary, Currency::ANCILLARY, value);
}

float Balance::Get(Currency currency) {
    switch (currency) {
        case Currency::GOLD:
            return golds();
        case Currency::SAPPHIRE:
            return crystalEgg();
        case Currency::ANCILLARY:
            return ancillary();
        // A currency without a wallet amount reads as 0, and Set and Add ignore it.
        default:
            return 0;
    }
}

void Balance::Set(Currency currency, float value) {
    switch (currency) {
        case Currency::GOLD:
            golds(value);
            break;
        case Currency::SAPPHIRE:
            crystalEgg(value);
            break;
        case Currency::ANCILLARY:
            ancillary(value);
            break;
        default:
            break;
    }
}

void Balance::Add(Currency currency, float value) {
    switch (currency) {
        case Currency::GOLD:
        case Currency::SAPPHIRE:
        case Currency::ANCILLARY:
            // A negative value takes money away. The sum has no lower bound here, so callers that
            // spend must check the amount first.
            Set(currency, Get(currency) + value);
            break;
        default:
            break;
    }
}

void Balance::Add(const std::vector<ShopTemplateActionsMoney>& moneys) {
    // Each line is stored and announced separately: gold lines of 10 and 5 send two events, with
    // deltas -10 and -5.
    for (const ShopTemplateActionsMoney& line : moneys) {
        Add(line.currency, static_cast<float>(line.amount));
    }
}

void Balance::Add(const std::vector<ShopTemplateActionsMoney>* moneys) {
    // Null counts as an empty list.
    if (moneys) {
        Add(*moneys);
    }
}

std::string Balance::CurrencyName(Currency currency) {
    for (const auto& [name, value] : eng::EnumNames<Currency>::entries) {
        if (value == currency) {
            return std::string(name);
        }
    }
    // A value outside the name table is returned as its number.
    return std::to_string(static_cast<int>(currency));
}

std::string Balance::GetNameLocalization(Currency currency) {
    // The text key depends on the table name: a currency named X uses #CurrencyX here and
    // #CurrencyXDescription below, so renaming an entry needs new keys.
    return Localization::GetText("#Currency" + CurrencyName(currency));
}

std::string Balance::GetDescriptionLocalization(Currency currency) {
    return Localization::GetText("#Currency" + CurrencyName(currency) + "Description");
}
