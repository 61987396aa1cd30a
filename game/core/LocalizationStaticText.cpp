/*
 * Translates a label in place: the text found on it at wake-up becomes the lookup key, and the
 * translation is written over it, then again on each language event until the component is
 * destroyed.
 */
#include "game/core/LocalizationStaticText.h"

#include "game/core/Events.h"
#include "game/core/Localization.h"
#include "game/core/SystemEvents.h"

ENGINE_REGISTER_COMPONENT(LocalizationStaticText, eng::Component)

void LocalizationStaticText::reflect(eng::Reflector& r) {
    r.field("key", &LocalizationStaticText::key);
}

void LocalizationStaticText::Awake() {
    label = TextLabel(gameObject());
    if (label.found()) {
        key = label.get();
    }
    Show();
    Events::instance().AddListener(this, &LocalizationStaticText::OnSetLang);
}

void LocalizationStaticText::OnDestroy() {
    Events::instance().RemoveListener(this, &LocalizationStaticText::OnSetLang);
}

void LocalizationStaticText::OnSetLang(EventSetLang&) {
    Show();
}

void LocalizationStaticText::Show() {
    std::string text = Localization::GetText(key);
    // Each tag shrinks to one character, so searching from at + 1 misses nothing: "<br><br>"
    // becomes two line breaks.
    for (std::size_t at = text.find("<br>"); at != std::string::npos; at = text.find("<br>", at + 1)) {
        text.replace(at, 4, "\n");
    }
    shownText = text;
    label.set(shownText);
}
