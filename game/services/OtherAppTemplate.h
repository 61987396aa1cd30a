#pragma once

#include <memory>
#include <string>

namespace eng {
class Sprite;
}

// One app of the other-apps list.
class OtherAppTemplate {
public:
    OtherAppTemplate() = default;
    OtherAppTemplate(std::string name, std::string description, std::string url, std::string icon,
                     std::string cost)
        : appName(std::move(name)),
          appDescription(std::move(description)),
          appURl(std::move(url)),
          appIcon(std::move(icon)),
          appCost(std::move(cost)) {}

    // The list number, ". " and the feed's name.
    std::string appName;
    std::string appDescription;
    // The full store-page address.
    std::string appURl;
    // The full icon address.
    std::string appIcon;
    std::string appCost;
    // The downloaded icon, kept for the process; null until then.
    std::shared_ptr<eng::Sprite> sprite;
    // Set while the icon's one download runs, so that a reopened list does not start another.
    bool iconLoading = false;
};
