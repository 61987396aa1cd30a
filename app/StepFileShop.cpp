// The shop steps of a scripted playthrough: whether a catalogue entry can be bought again, as its
// purchase row and the network clock say.

#include <memory>
#include <string>

#include "app/StepFileRunner.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/ParseObjects.h"
#include "game/economy/ShopCollection.h"
#include "game/persistence/SavePurchases.h"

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
    const bool available = rows ? rows->CheckActive(*entry, MyNetworkTime::Instance().GetTimeUTC())
                                : Veldrin::Save::SavePurchases::CanStamp(*entry);
    const std::string state = available ? "available" : "cooling";
    if (state != step.args[1]) {
        return fail(step, "expect purchase " + name + ": it is " + state + ", expected " + step.args[1]);
    }
    return true;
}
