/*
 * Drives one card of the news list: Set fills it, Select handles its press, and the two animation
 * methods move its background and swap the sprite. A press changes the card's own copy of the
 * entry first, then reports the id to the owning PanelNews, which keeps the read mark and the
 * selection. Both animations end in moveBack, so a card has one place where its look changes.
 */
#include "game/services/PanelNewsTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/services/NewsLocalization.h"
#include "game/services/PanelNews.h"

ENGINE_REGISTER_COMPONENT(PanelNewsTemplate, eng::Component)

void PanelNewsTemplate::reflect(eng::Reflector& r) {
    r.field("ImgIcon", &PanelNewsTemplate::ImgIcon)
        .field("NewsName", &PanelNewsTemplate::NewsName)
        .field("PanelNews", &PanelNewsTemplate::PanelNews)
        .field("Indicator", &PanelNewsTemplate::Indicator)
        .field("BackTransform", &PanelNewsTemplate::BackTransform)
        .field("NormalSprite", &PanelNewsTemplate::NormalSprite)
        .field("SelectedSprite", &PanelNewsTemplate::SelectedSprite)
        .method("Select", &PanelNewsTemplate::Select);
}

void PanelNewsTemplate::Set(int id, const ::News& news) {
    _id = id;
    // A copy, so clearing IsNew in Select does not reach the panel's list; MarkRead is called for
    // that.
    News = news;
    if (Indicator) {
        Indicator->SetActive(news.IsNew);
    }
    if (ImgIcon) {
        ImgIcon->setSprite(news.GetIcon());
    }
    if (NewsName) {
        NewsName->setText(NewsLocalization::GetText(news.Name));
    }
}

void PanelNewsTemplate::Select() {
    ::PanelNews* panel = PanelNews.get();
    if (!panel || !panel->InfoAnimationComplete) {
        return;
    }
    News.IsNew = false;
    if (Indicator) {
        Indicator->SetActive(false);
    }
    panel->MarkRead(_id);
    panel->SelectSlot(_id);
    // Before the window has been shown the card jumps straight to its selected place instead of
    // sliding there.
    SelectAnimation(panel->isShown());
}

void PanelNewsTemplate::SelectAnimation(bool animate) {
    moveBack(kSelectedX, SelectedSprite, animate);
}

void PanelNewsTemplate::DeselectAnimation(bool animate) {
    moveBack(0, NormalSprite, animate);
}

void PanelNewsTemplate::moveBack(float x, const std::shared_ptr<eng::Sprite>& sprite, bool animate) {
    eng::RectTransform* back = BackTransform.get();
    if (!back) {
        return;
    }
    // A slide still running on this background is ended first; otherwise a quick select and
    // deselect would leave two tweens pulling it to different places.
    eng::Tweens::Kill(back);
    // Only x changes: a card background at (0, 5) goes to (-20, 5) when selected and back to (0,
    // 5) after.
    const eng::Vector2 to{x, back->anchoredPosition().y};
    if (animate) {
        // Runs on real time, so the slide does not depend on the game's time scale.
        eng::UiTweens::AnchorMove(*back, to, kMoveSeconds)
            .SetEase(eng::Ease::OutExpo)
            .SetUpdate(eng::TimeKind::Real);
    } else {
        back->setAnchoredPosition(to);
    }
    if (auto* image = back->gameObject()->GetComponent<eng::Image>()) {
        image->setSprite(sprite);
    }
}
