/*
 * Shows one app in a row: its texts at once, its icon from the app's kept sprite or from a
 * download. The OtherAppTemplate is shared between rows and outlives a single opening of the list,
 * so the sprite and the iconLoading flag on it let rows share one download. When the picture
 * arrives, it is handed to the rows that show the app at that moment, not to the row that asked
 * for it.
 */
#include "game/services/PanelOtherAppsSlotTemplate.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/WebRequest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/services/OtherAppTemplate.h"

ENGINE_REGISTER_COMPONENT(PanelOtherAppsSlotTemplate, eng::Component)

void PanelOtherAppsSlotTemplate::reflect(eng::Reflector& r) {
    r.field("ImageIcon", &PanelOtherAppsSlotTemplate::ImageIcon)
        .field("ImageIconLoad", &PanelOtherAppsSlotTemplate::ImageIconLoad)
        .field("TextName", &PanelOtherAppsSlotTemplate::TextName)
        .field("TextDescription", &PanelOtherAppsSlotTemplate::TextDescription)
        .field("TextCost", &PanelOtherAppsSlotTemplate::TextCost)
        .method("BtnClick", &PanelOtherAppsSlotTemplate::BtnClick);
}

// A null app leaves the row as it was copied, and BtnClick then does nothing.
void PanelOtherAppsSlotTemplate::Init(const std::shared_ptr<OtherAppTemplate>& app) {
    if (!app) {
        return;
    }
    appTemplate = app;
    // The texts come from the feed: shown as written, never read as markup.
    auto show = [](eng::Text* text, const std::string& value) {
        if (text) {
            text->supportRichText = false;
            text->setText(value);
        }
    };
    show(TextName.get(), app->appName);
    show(TextDescription.get(), app->appDescription);
    show(TextCost.get(), app->appCost);
    // The icon stays fully transparent until SetImage gives it a sprite and turns it white.
    if (ImageIcon) {
        ImageIcon->color = eng::Color::clear();
    }
    if (app->sprite) {
        SetImage(app->sprite);
    } else {
        LoadIcon(app);
    }
}

void PanelOtherAppsSlotTemplate::LoadIcon(const std::shared_ptr<OtherAppTemplate>& app) {
    if (ImageIconLoad) {
        ImageIconLoad->SetActive(true);
    }
    if (app->iconLoading) {
        return;  // the download under way fills this row too
    }
    // Set before the request starts, so another row initialised for the same app meanwhile does
    // not start a second download.
    app->iconLoading = true;
    // The callback captures the app and not this row: the list may be rebuilt while the download
    // runs, which would leave a captured row pointer dangling. The shared pointer keeps the app
    // alive until the answer comes.
    eng::WebRequests::Get(app->appIcon, eng::WebResultKind::Picture, [app](eng::WebResponse& response) {
        // Cleared on failure as well as success, so after an error the next row made for this app
        // tries the download again.
        app->iconLoading = false;
        if (!response.ok()) {
            eng::Log::warning("BannerManager Load Image Error " + response.error);
            return;
        }
        app->sprite = eng::Sprite::fromPicture(std::move(*response.picture), app->appIcon);
        // Rows of an earlier opening are gone; only the rows showing this app now get its icon.
        for (PanelOtherAppsSlotTemplate* row : eng::FindObjectsOfType<PanelOtherAppsSlotTemplate>(true)) {
            // A row already marked for destruction can still turn up in the search, so it is left
            // out.
            if (row->appTemplate == app && !row->gameObject()->destroyRequested()) {
                row->SetImage(app->sprite);
            }
        }
    });
}

void PanelOtherAppsSlotTemplate::SetImage(const std::shared_ptr<eng::Sprite>& sprite) {
    if (appTemplate) {
        // When Init passes the app's own sprite this assigns a shared pointer to itself, which is
        // harmless.
        appTemplate->sprite = sprite;
    }
    if (ImageIcon) {
        ImageIcon->setSprite(sprite);
        ImageIcon->color = eng::Color::white();
    }
    if (ImageIconLoad) {
        ImageIconLoad->SetActive(false);
    }
}

void PanelOtherAppsSlotTemplate::BtnClick() {
    if (!appTemplate) {
        return;
    }
    eng::Engine::instance().device().openURL(appTemplate->appURl);
}
