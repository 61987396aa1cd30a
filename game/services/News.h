#pragma once

#include <memory>
#include <string>

#include "platform/text/DateTime.h"
#include "platform/xml/XmlSerializer.h"

namespace eng {
class Sprite;
}

// One news entry of the catalogue ("data/news") or of the player's copy (currentNews.xml). The name,
// title and text are keys of the news text table.
class News {
public:
    static constexpr const char* kIconFolder = "UI/News/";

    std::string Name;
    // Opened by the detail panel's action button; empty: no action.
    std::string Link;
    std::string Title;
    std::string Text;
    // A picture name under kIconFolder.
    std::string ImagePath;
    // An entry without the attribute is unread.
    bool IsNew = true;
    plat::DateTime NewsDate;

    static constexpr const char* xmlType = "news";
    static void xml(plat::XmlMap<News>& m) {
        m.attribute("name", &News::Name)
            .attribute("link", &News::Link)
            .attribute("title", &News::Title)
            .attribute("text", &News::Text)
            .attribute("imagePath", &News::ImagePath)
            .attribute("is_new", &News::IsNew)
            .attribute("date", &News::NewsDate);
    }

    // The picture at kIconFolder + ImagePath, loaded afresh (no cache); null when there is none. The
    // path is taken as it is: a name may hold braces.
    std::shared_ptr<eng::Sprite> GetIcon() const;
    // Whether the action button may open Link: only web links leave the game.
    bool HasLink() const;
    // Hands a web link to the device's opener; anything else stays in the game, with a warning.
    void OpenLink() const;
};
