// The shop steps of a scripted playthrough: whether a catalogue entry can be bought again, as its
// purchase row and the network clock say; which timed sale applies, and a sale started or ended;
// which offers the offer scheduler presents and which the player has bought.

#include <memory>
#include <string>
#include <vector>

#include "app/StepFileRunner.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/economy/CurrentUserSale.h"
#include "game/economy/OfferChecker.h"
#include "game/economy/Sale.h"
#include "game/economy/SalesChecker.h"
#include "game/economy/SalesCollection.h"
#include "game/economy/ShopCollection.h"
#include "game/persistence/SavePurchases.h"

// Each method here carries out one scripted step against the live shop, sale or offer objects,
// returning true when the step holds and otherwise the result of fail() with a message that says
// what was found instead. No method checks how many arguments it got, so args[0], and args[1] for
// expectPurchase and expectOffer, must be there before the call. Objects that may not exist yet
// are tested before use, so a step played too early fails with its reason. setSale is the one that
// assigns to game state; the expect steps compare what the game reports with the words or number
// in the script.
bool StepFileRunner::expectPurchase(const ScriptedStep& step) {
    const std::string& name = step.args[0];
    const std::shared_ptr<ShopCollection> shop = ParseObjects::instance().shop();
    if (!shop) {
        return fail(step, "expect purchase " + name + ": the shop has no catalogue");
    }
    const std::shared_ptr<ShopTemplate> entry = shop->GetTemplate(name);
    if (!entry) {
        return fail(step, "expect purchase " + name + ": the catalogue has no entry of that name");
    }
    const std::shared_ptr<Veldrin::Save::SavePurchases> rows = ParseObjects::instance().PurchasesSave();
    // Without a purchases save there is no row to ask, so the answer rests on the entry alone
    // through CanStamp.
    const bool available = rows ? rows->CheckActive(*entry, MyNetworkTime::Instance().GetTimeUTC())
                                : Veldrin::Save::SavePurchases::CanStamp(*entry);
    const std::string state = available ? "available" : "cooling";
    // Only "available" and "cooling" can ever match; with any other word in the script the step
    // fails whatever the entry's state.
    if (state != step.args[1]) {
        return fail(step, "expect purchase " + name + ": it is " + state + ", expected " + step.args[1]);
    }
    return true;
}

// Compares by kind, not by name: args[0] is a KindName() or "none" when no sale applies, whereas
// setSale takes a sale's Name. The name appears only in the failure message.
bool StepFileRunner::expectSale(const ScriptedStep& step) {
    using Veldrin::Interface::Game::Sales::SalesChecker;
    const std::shared_ptr<Veldrin::Interface::Game::Sales::Sale> sale = SalesChecker::AppliedSale();
    const std::string kind = sale ? sale->KindName() : "none";
    if (kind != step.args[0]) {
        return fail(step, "expect sale " + step.args[0] + ": the sale that applies is " +
                              (sale ? kind + " \"" + sale->Name + "\"" : kind));
    }
    return true;
}

bool StepFileRunner::setSale(const ScriptedStep& step) {
    using namespace Veldrin::Interface::Game::Sales;
    SalesChecker* checker = SalesChecker::Instance;
    if (!checker || !MyNetworkTime::Instance().isNetworkTime) {
        return fail(step, "sale " + step.args[0] +
                              ": sales run in the menu scene on network time, and "
                              "neither is up");
    }
    // Every check that can fail comes before the first write in its branch, so a failed step
    // leaves the sale state as it was.
    CurrentUserSale* state = checker->State();
    if (!state) {
        return fail(step, "sale " + step.args[0] + ": there is no sale state");
    }
    if (step.args[0] == "none") {
        // Ended, with a down time longer than any script runs.
        state->ActiveSale.reset();
        state->CurrentDownTimeStart = MyNetworkTime::Instance().GetTimeUTC();
        // 365 days of 86400 seconds, 31,536,000 in all, counted from the start time set just
        // above.
        state->CurrentDownTime = 365.0f * 86400.0f;
    } else {
        const std::shared_ptr<SalesCollection> sales = ParseObjects::instance().Sales();
        std::shared_ptr<Sale> found;
        // With no sales collection the loop runs over an empty list, so the step ends in the "no
        // sale of that name" failure. Null entries are skipped, and the first match wins if a name
        // occurs twice.
        for (const auto& sale : sales ? sales->AutoSales : std::vector<std::shared_ptr<Sale>>{}) {
            if (sale && sale->Name == step.args[0]) {
                found = sale;
                break;
            }
        }
        if (!found) {
            return fail(step, "sale " + step.args[0] + ": data/sales has no sale of that name");
        }
        // As if drawn a second ago, so that it applies at once.
        state->ActiveSale = found;
        // found points at the same Sale object as the list entry, so the new start time is written
        // to the loaded sale itself and not to a copy. At 12:00:00 UTC it becomes 11:59:59.
        found->StartTime = MyNetworkTime::Instance().GetTimeUTC().addSeconds(-1);
    }
    // Runs after either branch, so that the checker works from the state just written.
    checker->CheckSales();
    return true;
}

bool StepFileRunner::expectOffer(const ScriptedStep& step) {
    using Veldrin::Interface::Game::Offer::OfferChecker;
    const std::string& name = step.args[0];
    const OfferChecker* checker = OfferChecker::Instance;
    if (!checker || !checker->State.IsLoaded()) {
        return fail(step, "expect offer " + name +
                              ": the offer scheduler has not started (the offer scene is not up)");
    }
    const bool presented = checker->IsPresented(name);
    const bool bought = checker->IsBought(name);
    const std::string& wanted = step.args[1];
    // Any word other than "presented" or "bought" asks for neither. An offer that is both passes
    // for either word and fails the third case.
    const bool holds = wanted == "presented" ? presented
                       : wanted == "bought"  ? bought
                                             : !presented && !bought;
    if (!holds) {
        const std::string state = presented && bought ? "presented and bought"
                                  : presented         ? "presented"
                                  : bought            ? "bought"
                                                      : "neither presented nor bought";
        return fail(step, "expect offer " + name + " " + wanted + ": it is " + state);
    }
    return true;
}

bool StepFileRunner::expectOffers(const ScriptedStep& step) {
    using Veldrin::Interface::Game::Offer::OfferChecker;
    const OfferChecker* checker = OfferChecker::Instance;
    if (!checker || !checker->State.IsLoaded()) {
        return fail(step, "expect offers " + step.args[0] +
                              ": the offer scheduler has not started (the offer scene is not up)");
    }
    // The count compared comes from step.number, its fraction dropped by the cast; args[0] serves
    // only the message.
    const int wanted = static_cast<int>(step.number);
    if (checker->PresentedOffers.count() != wanted) {
        std::string names;
        for (const auto& offer : checker->PresentedOffers) {
            // The separator goes in only once names has text, so two offers A and B read "A, B".
            names += (names.empty() ? "" : ", ") + offer->Name;
        }
        return fail(step, "expect offers " + step.args[0] + ": " +
                              std::to_string(checker->PresentedOffers.count()) + " are presented" +
                              (names.empty() ? "" : " (" + names + ")"));
    }
    return true;
}
