/*
 * Fills one detail panel with a News entry and keeps its own copy of it, so a press on the button
 * opens the link of the entry last passed to UpdateInfo. Each widget reference is tested before
 * use, so a panel with some of them unset still gets the rest.
 */
#include "game/services/PanelNewsInfo.h"

#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/services/NewsLocalization.h"

ENGINE_REGISTER_COMPONENT(PanelNewsInfo, eng::Component)

namespace {

std::string withLineBreaks(std::string text) {
    static const std::string br = "<br>";
    // Matches the exact tag only. After a replacement the search resumes one past the newline just
    // written: in "a<br>b" the tag at 1 becomes a newline and the next search starts at 2, on the
    // "b".
    for (std::size_t at = text.find(br); at != std::string::npos; at = text.find(br, at + 1)) {
        text.replace(at, br.size(), "\n");
    }
    return text;
}

}  // namespace

void PanelNewsInfo::reflect(eng::Reflector& r) {
    r.field("ImgIcon", &PanelNewsInfo::ImgIcon)
        .field("Title", &PanelNewsInfo::Title)
        .field("Description", &PanelNewsInfo::Description)
        .field("ActionButton", &PanelNewsInfo::ActionButton)
        .field("RectContent", &PanelNewsInfo::RectContent)
        .field("ScrollRect", &PanelNewsInfo::ScrollRect)
        .method("OnButtonClick", &PanelNewsInfo::OnButtonClick);
}

void PanelNewsInfo::UpdateInfo(const News& news) {
    _news = news;
    if (ImgIcon) {
        ImgIcon->setSprite(news.GetIcon());
    }
    if (Title) {
        Title->setText(NewsLocalization::GetText(news.Title));
    }
    if (Description) {
        Description->setText(withLineBreaks(NewsLocalization::GetText(news.Text)));
    }
    if (ActionButton) {
        ActionButton->setInteractable(news.HasLink());
    }
    // Movement left over from the previous entry is stopped before the content is put back to its
    // top, or it could carry the new text away again.
    if (ScrollRect) {
        ScrollRect->StopMovement();
    }
    if (RectContent) {
        RectContent->setAnchoredPosition({0, 0});
    }
}

void PanelNewsInfo::OnButtonClick() {
    _news.OpenLink();
}
