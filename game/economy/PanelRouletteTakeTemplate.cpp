/*
 * Takes one prize cell from hidden to revealed. Both Set overloads hide the cell, which also
 * cancels an earlier reveal, then fill in picture and count and start a timer that calls Show. The
 * pending timer is the state these methods share: Hide and Show each dispose of it, so a cell has
 * at most one reveal outstanding.
 */
#include "game/economy/PanelRouletteTakeTemplate.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/fx/Observables.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/ItemTemplate.h"
#include "game/core/MenuSound.h"
#include "game/core/MyLoad.h"
#include "game/economy/ShopTemplateActionsItems.h"
#include "game/economy/ShopTemplateActionsMoney.h"

ENGINE_REGISTER_COMPONENT(PanelRouletteTakeTemplate, eng::Component)

void PanelRouletteTakeTemplate::reflect(eng::Reflector& r) {
    r.field("anim", &PanelRouletteTakeTemplate::anim)
        .field("imgIcon", &PanelRouletteTakeTemplate::imgIcon)
        .field("textCount", &PanelRouletteTakeTemplate::textCount);
}

void PanelRouletteTakeTemplate::Set(const ShopTemplateActionsMoney& line, float delay) {
    Hide();
    SetSprite(MyLoad::GetIcon(line.currency));
    SetCount(line.amount);
    showAfter(delay);
}

void PanelRouletteTakeTemplate::Set(const ShopTemplateActionsItems& line, float delay) {
    Hide();
    // Without an item definition the picture is left as it was; the count and the reveal still go
    // ahead.
    if (std::shared_ptr<ItemTemplate> item = line.itemInfo()) {
        SetSprite(item->GetIcon());
    }
    SetCount(line.amount);
    showAfter(delay);
}

// Both callers hide the cell first, so no older timer is running when this one is stored.
void PanelRouletteTakeTemplate::showAfter(float delay) {
    // Real time, and held by this component rather than its (hidden) object's routines.
    pending_ = eng::Observables::Timer(delay, eng::TimeKind::Real)
                   .Subscribe([this](std::int64_t) { Show(); })
                   .AddTo(this);
}

void PanelRouletteTakeTemplate::Hide() {
    pending_.Dispose();
    gameObject()->SetActive(false);
}

void PanelRouletteTakeTemplate::Show() {
    // Drops the timer also when Show is called directly, so the sound and animation don't run
    // again later.
    pending_.Dispose();
    if (MenuSound* sound = MenuSound::instance()) {
        sound->PrizePlay();
    }
    gameObject()->SetActive(true);
    if (anim) {
        anim->Play("MoveFromScreen");
    }
}

void PanelRouletteTakeTemplate::SetSprite(std::shared_ptr<eng::Sprite> sprite) {
    if (imgIcon) {
        imgIcon->setSprite(std::move(sprite));
    }
}

void PanelRouletteTakeTemplate::SetCount(int count) {
    if (textCount) {
        textCount->setText(std::to_string(count));
    }
}
