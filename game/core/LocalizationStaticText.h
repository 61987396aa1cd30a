#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/core/TextLabel.h"

class EventSetLang;

// Keeps a fixed label in the current language: the label's own text is the key. Without a label on
// the object the key comes from the field and the text is only kept in `shownText`.
class LocalizationStaticText : public eng::Component {
    ENGINE_COMPONENT(LocalizationStaticText)
public:
    std::string key;
    // What the label shows: the key's text with every "<br>" turned into a line break.
    std::string shownText;

    static void reflect(eng::Reflector& r);

    void Awake() override;
    void OnDestroy() override;
    void OnSetLang(EventSetLang& record);

private:
    void Show();
    TextLabel label;
};
