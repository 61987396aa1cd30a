#pragma once

#include <memory>
#include <string>

namespace eng {
class Sprite;
}

// One cross-promotion banner of the feed.
class MyBanner {
public:
    // Downloads of a picture that fail this often in a row leave the banner unshown.
    static constexpr int kMaxLoadAttempts = 3;

    // True once the picture has been downloaded and made a sprite (the name says loading; it means loaded).
    bool IsLoading = false;
    // The store page a click opens.
    std::string bannerURL;
    std::string imageURL;
    std::shared_ptr<eng::Sprite> appSprite;
    int failedLoads = 0;

    bool GaveUp() const { return !IsLoading && failedLoads >= kMaxLoadAttempts; }
};
