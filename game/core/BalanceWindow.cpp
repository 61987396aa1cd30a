/*
 * Shows the wallet's amount of one currency on a label, with an icon beside it. Awake binds label
 * and icon, OnEnable and OnDisable start and stop listening, and an event for this currency leads
 * back to Show.
 */
#include "game/core/BalanceWindow.h"

#include "engine/core/GameObject.h"
#include "game/core/Balance.h"
#include "game/core/Events.h"
#include "game/core/MyLoad.h"
#include "game/core/WorldEvents.h"
#include "platform/text/Numbers.h"

ENGINE_REGISTER_COMPONENT(BalanceWindow, eng::Component)

void BalanceWindow::reflect(eng::Reflector& r) {
    r.field("currency", &BalanceWindow::currency);
    r.field("textFild", &BalanceWindow::textFild);
    r.field("imgIcon", &BalanceWindow::imgIcon);
}

void BalanceWindow::Awake() {
    label = TextLabel(textFild ? textFild.get() : gameObject());
    if (imgIcon) {
        icon = MyLoad::GetIcon(currency);
        if (eng::Component* image = icon ? imgIcon->GetComponent("Image") : nullptr) {
            image->setField("sprite", icon->path());
        }
    }
}

void BalanceWindow::OnEnable() {
    if (!isListener) {
        isListener = true;
        Events::instance().AddListener(this, &BalanceWindow::OnUpdateBalance);
    }
    // Changes raised while the component was disabled were not heard, so the amount is read again
    // here.
    Show();
}

void BalanceWindow::OnDisable() {
    if (isListener) {
        isListener = false;
        Events::instance().RemoveListener(this, &BalanceWindow::OnUpdateBalance);
    }
}

void BalanceWindow::OnUpdateBalance(EventUpdateBalance& record) {
    if (record.currency == currency) {
        Show();
    }
}

void BalanceWindow::Show() {
    // Read from the wallet, since the event's delta is truncated: 2.5 to 2.25 arrives as 0.
    shownText = plat::formatFloat(Balance::Get(currency));
    label.set(shownText);
}
