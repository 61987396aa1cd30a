/*
 * Runs the news window: a list of cards and two detail panels that take turns showing the selected
 * entry. Initialize merges the catalogue with the player's read marks into _currentNews and sets
 * up the panels, so it has to come before the window is enabled, when OnEnable fills the cards
 * from that list. The first Update selects card 0 if there is news. SelectSlot swaps the panels
 * and starts the slide, whose progress InfoAnimationComplete tracks; OnDisable finishes a slide
 * that was cut short.
 */
#include "game/services/PanelNews.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/fx/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/CanvasSwitcher.h"
#include "game/core/MyNetworkTime.h"
#include "game/core/MyOpenURL.h"
#include "game/core/ParseObjects.h"
#include "game/core/TemplateRows.h"
#include "game/services/CurrentUserNews.h"
#include "game/services/NewsCollection.h"
#include "game/services/PanelNewsInfo.h"
#include "game/services/PanelNewsTemplate.h"

ENGINE_REGISTER_COMPONENT(PanelNews, eng::Component)

namespace {

void setActive(PanelNewsInfo* info, bool active) {
    if (info) {
        info->gameObject()->SetActive(active);
    }
}

eng::RectTransform* rectOf(PanelNewsInfo* info) {
    return info ? info->gameObject()->GetComponent<eng::RectTransform>() : nullptr;
}

}  // namespace

void PanelNews::reflect(eng::Reflector& r) {
    r.field("PanelContentRectTransform", &PanelNews::PanelContentRectTransform)
        .field("PanelTemplateRectTransform", &PanelNews::PanelTemplateRectTransform)
        .field("NewsInfo", &PanelNews::NewsInfo)
        .field("NewsInfoSecond", &PanelNews::NewsInfoSecond)
        .field("TransformToScale", &PanelNews::TransformToScale)
        .field("NewsIndicator", &PanelNews::NewsIndicator)
        .method("Show", &PanelNews::Show)
        .method("Hide", &PanelNews::Hide)
        .method("OnButtonClick", &PanelNews::OnButtonClick)
        .method("OnVKBtnClick", &PanelNews::OnVKBtnClick)
        .method("OnFBBtnClick", &PanelNews::OnFBBtnClick)
        .method("OnYouTubeBtnClick", &PanelNews::OnYouTubeBtnClick);
}

void PanelNews::Initialize() {
    if (PanelTemplateRectTransform) {
        TemplateHight = PanelTemplateRectTransform->rect().height;
    }
    _panels = {NewsInfo, NewsInfoSecond};
    // -1 means no panel yet; panel() turns it into null, which the helpers above accept.
    _currentPanel = -1;
    _toMovePanel = -1;

    // The local news source: the catalogue in order with the player's read marks.
    const auto catalogue = ParseObjects::instance().News();
    if (!catalogue) {
        _currentNews.clear();
        return;
    }
    const std::shared_ptr<CurrentUserNews> stored = CurrentUserNews::LoadFromPersistentData();
    std::optional<plat::DateTime> now;
    // Without network time the merge gets no time at all; the device clock is not used in its
    // place.
    if (MyNetworkTime::Instance().isNetworkTime) {
        now = MyNetworkTime::Instance().GetTimeUTC();
    }
    _currentNews = CurrentUserNews::Merge(*catalogue, stored.get(), now);
}

// --- Opening and closing ---------------------------------------------------------------------------

void PanelNews::Show() {
    gameObject()->SetActive(true);
    if (eng::Transform* box = TransformToScale.get()) {
        // A Hide still running would go on shrinking the box and then switch the reopened window
        // off.
        scaleTween_.Kill();
        box->setLocalScale({0.25f, 0.25f, 0.25f});
        scaleTween_ = eng::Tweens::Scale(*box, eng::Vector3::one(), kShowSeconds)
                          .SetEase(eng::Ease::OutExpo)
                          .SetUpdate(eng::TimeKind::Real);
    }
    for (eng::Graphic* graphic : gameObject()->GetComponentsInChildren<eng::Graphic>()) {
        // A fade cut short by a quick reopening ends first, so that its own alpha is the one kept.
        eng::Tweens::Kill(graphic, eng::KillMode::Complete);
        // The present alpha becomes the fade's target: a graphic at 0.6 drops to 0 and returns to
        // 0.6. Read in the middle of an earlier fade, say at 0.2, it would stay that faint for
        // good.
        const float alpha = graphic->color.a;
        graphic->color.a = 0;
        eng::UiTweens::Fade(*graphic, alpha, kShowSeconds)
            .SetEase(eng::Ease::OutExpo)
            .SetUpdate(eng::TimeKind::Real);
    }
}

void PanelNews::Hide() {
    eng::Transform* box = TransformToScale.get();
    // With no box to scale, or a window that is not on screen, there is nothing to animate and the
    // closing finishes at once.
    if (!box || !gameObject()->activeInHierarchy()) {
        onHidden();
        return;
    }
    scaleTween_.Kill();
    scaleTween_ = eng::Tweens::Scale(*box, eng::Vector3::zero(), kHideSeconds)
                      .SetEase(eng::Ease::OutSine)
                      .SetUpdate(eng::TimeKind::Real)
                      .OnComplete([this] { onHidden(); });
}

void PanelNews::onHidden() {
    gameObject()->SetActive(false);
    // The closing tween leaves the box at scale zero, so the full size is restored for an opening
    // that does not go through Show.
    if (eng::Transform* box = TransformToScale.get()) {
        box->setLocalScale(eng::Vector3::one());
    }
    CanvasSwitcher::SwitchOffCanvas(transform()->root()->gameObject());
}

void PanelNews::OnEnable() {
    BuildList();
    // BuildList has just dropped a selection beyond the end of the list, so the index is valid
    // here. The panel is filled again because the entries may have changed since the last opening.
    if (_selectSlot >= 0) {
        if (PanelNewsInfo* info = panel(_currentPanel)) {
            info->UpdateInfo(_currentNews[static_cast<std::size_t>(_selectSlot)]);
        }
    }
}

void PanelNews::OnDisable() {
    // Clearing this makes the next OnEnable build the list again.
    _isInit = false;
    // A slide cut off by the closing ends here, so that the cards take presses at the next opening.
    if (!InfoAnimationComplete) {
        // This does by hand what the slide's completion callback would have done: the panels
        // return to their rest position, the outgoing one is hidden and the flag is raised.
        for (const auto& info : _panels) {
            if (eng::RectTransform* rect = rectOf(info.get())) {
                eng::Tweens::Kill(rect);
                rect->setAnchoredPosition({0, 0});
            }
        }
        setActive(panel(_toMovePanel), false);
        InfoAnimationComplete = true;
    }
}

void PanelNews::Update() {
    if (_isShown) {
        return;
    }
    if (!_currentNews.empty()) {
        if (PanelNewsTemplate* first = card(0)) {
            first->Select();
        }
    }
    // A selection made before this point finds the flag false and shows its panel without a slide.
    // The flag is set for an empty list too, so card 0 is not selected automatically later.
    _isShown = true;
}

// --- The list --------------------------------------------------------------------------------------

PanelNewsTemplate* PanelNews::card(int index) {
    return TemplateRowAt(_childObject, index, PanelTemplateRectTransform.get(),
                         PanelContentRectTransform.get(), "news window");
}

PanelNewsInfo* PanelNews::panel(int index) const {
    if (index < 0 || index >= static_cast<int>(_panels.size())) {
        return nullptr;
    }
    return _panels[static_cast<std::size_t>(index)].get();
}

void PanelNews::BuildList() {
    if (_isInit) {
        return;
    }
    _isInit = true;
    const int count = static_cast<int>(_currentNews.size());
    if (eng::RectTransform* content = PanelContentRectTransform.get()) {
        // The content is made as tall as all its cards: 5 entries with a template 120 high give
        // 600. The width is kept.
        content->setSizeDelta({content->sizeDelta().x, TemplateHight * static_cast<float>(count)});
    }
    for (int i = 0; i < count; ++i) {
        PanelNewsTemplate* row = card(i);
        if (!row) {
            break;
        }
        row->gameObject()->SetActive(true);
        row->PanelNews = eng::Ref<PanelNews>(this);
        row->Set(i, _currentNews[static_cast<std::size_t>(i)]);
    }
    // A shorter list than last time: its leftover cards and a selection among them go.
    for (std::size_t i = static_cast<std::size_t>(count); i < _childObject.size(); ++i) {
        if (_childObject[i]) {
            _childObject[i]->gameObject()->SetActive(false);
        }
    }
    // With 3 entries now, a selection of 4 is dropped while one of 2 stays. Its link and both
    // panels go with it, so no detail of a vanished entry remains on screen.
    if (_selectSlot >= count) {
        _selectSlot = -1;
        _link.clear();
        for (const auto& info : _panels) {
            setActive(info.get(), false);
        }
    }
}

void PanelNews::MarkRead(int id) {
    if (id < 0 || id >= static_cast<int>(_currentNews.size())) {
        return;
    }
    News& entry = _currentNews[static_cast<std::size_t>(id)];
    // An entry already read returns early, so showing it again does not write the file; a change
    // saves the whole list.
    if (!entry.IsNew) {
        return;
    }
    entry.IsNew = false;
    CurrentUserNews::SaveCurrentUserNews(_currentNews);
}

void PanelNews::SelectSlot(int id) {
    // Choosing the selected card again is ignored, as it would slide in the same entry on the
    // other panel.
    if (id == _selectSlot || id < 0 || id >= static_cast<int>(_currentNews.size())) {
        return;
    }
    if (_selectSlot >= 0 && _selectSlot < static_cast<int>(_childObject.size())) {
        if (PanelNewsTemplate* previous = _childObject[static_cast<std::size_t>(_selectSlot)].get()) {
            previous->DeselectAnimation(_isShown);
        }
    }
    _selectSlot = id;
    // The outgoing panel has to be noted before _currentPanel changes. From the start, three
    // selections give the outgoing and current pairs -1 and 1, 1 and 0, 0 and 1.
    _toMovePanel = _currentPanel;
    // The first selection takes the second panel; from then on they take turns.
    _currentPanel = _currentPanel == 1 ? 0 : 1;
    const News& entry = _currentNews[static_cast<std::size_t>(id)];
    if (PanelNewsInfo* info = panel(_currentPanel)) {
        info->UpdateInfo(entry);
    }
    _link = entry.Link;
    ShowNewsAnimation();
}

void PanelNews::ShowNewsAnimation() {
    PanelNewsInfo* current = panel(_currentPanel);
    PanelNewsInfo* outgoing = panel(_toMovePanel);
    setActive(current, true);
    // Before the window counts as shown, the panels are just switched, and InfoAnimationComplete
    // is left as it was.
    if (!_isShown) {
        setActive(outgoing, false);
        return;
    }
    InfoAnimationComplete = false;
    setActive(outgoing, true);
    eng::RectTransform* in = rectOf(current);
    eng::RectTransform* out = rectOf(outgoing);
    const float h = in ? in->rect().height : 0;
    if (in) {
        eng::Tweens::Kill(in);
        // Both panels move down by the incoming panel's height with the same time and ease, so
        // they travel as one strip: with a height of 400, one goes from 400 to 0 and the other
        // from 0 to -400.
        in->setAnchoredPosition({0, h});
        eng::UiTweens::AnchorMove(*in, {0, 0}, kSlideSeconds)
            .SetEase(eng::Ease::InOutExpo)
            .SetUpdate(eng::TimeKind::Real);
    }
    if (!out) {
        // The callback that raises this flag hangs on the outgoing panel's tween, so without that
        // panel it has to be raised here.
        InfoAnimationComplete = true;
        if (in) {
            in->setAnchoredPosition({0, 0});
        }
        return;
    }
    eng::Tweens::Kill(out);
    out->setAnchoredPosition({0, 0});
    // Either panel may be destroyed during the slide, so the callback holds Refs and checks them
    // when it runs.
    eng::Ref<PanelNewsInfo> gone(outgoing);
    eng::Ref<PanelNewsInfo> shown(current);
    eng::UiTweens::AnchorMove(*out, {0, -h}, kSlideSeconds)
        .SetEase(eng::Ease::InOutExpo)
        .SetUpdate(eng::TimeKind::Real)
        .OnComplete([this, gone, shown] {
            if (PanelNewsInfo* info = gone.get()) {
                info->gameObject()->SetActive(false);
                if (eng::RectTransform* rect = rectOf(info)) {
                    eng::RectTransform* to = rectOf(shown.get());
                    // The hidden panel is brought back from below to where the shown one rests, or
                    // to the origin if that one is gone.
                    rect->setAnchoredPosition(to ? to->anchoredPosition() : eng::Vector2{0, 0});
                }
            }
            InfoAnimationComplete = true;
        });
}

// --- Links -----------------------------------------------------------------------------------------

void PanelNews::OnButtonClick() {
    if (_selectSlot < 0) {
        return;
    }
    // The link is opened through the entry, so OpenLink's test for a web address applies.
    _currentNews[static_cast<std::size_t>(_selectSlot)].OpenLink();
}

void PanelNews::OnVKBtnClick() {
    MyOpenURL::OpenUrlVKontakte();
}

void PanelNews::OnFBBtnClick() {
    MyOpenURL::OpenUrlFacebook();
}

void PanelNews::OnYouTubeBtnClick() {
    MyOpenURL::OpenUrlYoutube();
}
