// The shipped item icons against each other: a player tells items apart by their pictures, in a bag
// cell or a quick-bar slot where an icon is little more than a thumbnail.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Picture.h"
#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "tests/support/HeadlessFixture.h"

namespace {

constexpr int kThumb = 16;
// The least mean difference, in 8-bit steps per channel, between any two items' thumbnails.
constexpr double kLeastDifference = 6.0;

using Thumbnail = std::array<double, kThumb * kThumb * 3>;

// The picture shrunk to kThumb x kThumb by averaging, over black: each channel weighted by its alpha.
std::optional<Thumbnail> thumbnail(const eng::Picture& picture) {
    const int w = picture.width();
    const int h = picture.height();
    if (w < kThumb || h < kThumb) {
        return std::nullopt;
    }
    Thumbnail sum{};
    std::array<int, kThumb * kThumb> count{};
    const auto& pixels = picture.pixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int cell = (y * kThumb / h) * kThumb + x * kThumb / w;
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c) {
                sum[cell * 3 + c] += p[c] * (p[3] / 255.0);
            }
            ++count[cell];
        }
    }
    for (int cell = 0; cell < kThumb * kThumb; ++cell) {
        for (int c = 0; c < 3; ++c) {
            sum[cell * 3 + c] /= count[cell];
        }
    }
    return sum;
}

double meanDifference(const Thumbnail& a, const Thumbnail& b) {
    double total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        total += std::abs(a[i] - b[i]);
    }
    return total / static_cast<double>(a.size());
}

class ItemIconsTest : public test::HeadlessTest {};

TEST_F(ItemIconsTest, NoTwoItemsOfTheCatalogueLookAlikeAsThumbnails) {
    auto items = ParseObjects::instance().items();
    ASSERT_TRUE(items) << "the item catalogue does not load";
    ASSERT_FALSE(items->Items.empty());

    struct Icon {
        std::string item;
        Thumbnail thumb;
    };
    std::vector<Icon> icons;
    std::vector<std::string> unreadable;
    for (const auto& item : items->Items) {
        // Through the game's own loader, as a bag cell gets it.
        auto sprite = item->GetIcon();
        if (!sprite || sprite->file().empty()) {
            unreadable.push_back(item->itemName + ": no icon");
            continue;
        }
        std::string error;
        auto picture = eng::Picture::readFile(sprite->file(), error);
        auto thumb = picture ? thumbnail(*picture) : std::nullopt;
        if (!thumb) {
            unreadable.push_back(item->itemName + ": " + (picture ? "smaller than the thumbnail" : error));
            continue;
        }
        icons.push_back({item->itemName, *thumb});
    }
    EXPECT_TRUE(unreadable.empty()) << ::testing::PrintToString(unreadable);

    std::vector<std::string> alike;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        for (std::size_t j = i + 1; j < icons.size(); ++j) {
            const double d = meanDifference(icons[i].thumb, icons[j].thumb);
            if (d < kLeastDifference) {
                char text[32];
                std::snprintf(text, sizeof text, "%.2f", d);
                alike.push_back(icons[i].item + " ~ " + icons[j].item + " (" + text + ")");
            }
        }
    }
    EXPECT_TRUE(alike.empty()) << alike.size() << " pairs of icons differ by less than " << kLeastDifference
                               << " a channel: " << ::testing::PrintToString(alike);
}

}  // namespace
