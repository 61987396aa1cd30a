// The store steps of a scripted playthrough: how the local store ends the purchases that follow, a
// purchase started, the last receipt delivered once more, and what the receipt ledger holds of a product.

#include <string>

#include "app/StepFileRunner.h"
#include "game/core/DoOnMainThread.h"
#include "game/services/LocalData.h"
#include "game/services/MyAppodeal.h"
#include "game/services/MyIAP.h"

bool StepFileRunner::storeNext(const ScriptedStep& step) {
    MyIAP::Service().setOutcome(*plat::LocalStoreService::outcomeNamed(step.args[0]));
    return true;
}

// As a real-money card's buy button does, before the shop window has cards of its own.
bool StepFileRunner::storeBuy(const ScriptedStep& step) {
    MyIAP& iap = MyIAP::instance();
    if (!iap.GetProductIsInit(step.args[0])) {
        return fail(step,
                    "store buy " + step.args[0] + ": the store does not offer it (not ready or not sold)");
    }
    iap.Buy(step.args[0]);
    return true;
}

bool StepFileRunner::storeRepeat(const ScriptedStep& step) {
    if (!MyIAP::Service().deliverLastAgain()) {
        return fail(step, "store repeat: nothing was bought in this run");
    }
    return true;
}

// The product's last row: "issued" once granted, "waiting" while paid and not yet granted.
bool StepFileRunner::expectReceipt(const ScriptedStep& step) {
    const std::string& product = step.args[0];
    std::string state = "none";
    for (const auto& row : TRV::IAP::LocalData::LocalData::Load().buyList) {
        if (row.productName == product) {
            state = row.isIssued ? "issued" : row.isValid ? "waiting" : "refused";
        }
    }
    if (state != step.args[1]) {
        return fail(step, "expect receipt " + product + ": it is " + state + ", expected " + step.args[1]);
    }
    return true;
}

bool StepFileRunner::servicesSettled() {
    plat::LocalStoreService& store = MyIAP::Service();
    plat::LocalAdService& ads = MyAppodeal::Service();
    store.waitIdle();
    ads.waitIdle();
    return store.settled() && ads.settled() && DoOnMainThread::PendingCount() == 0;
}
