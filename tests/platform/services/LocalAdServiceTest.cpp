#include "platform/services/LocalAdService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using plat::AdOutcome;
using plat::AdType;

TEST(LocalAdServiceTest, AMalformedKeyLeavesTheServiceOffAndNothingLoads) {
    const std::vector<std::string> keys = {"", "abc", std::string(48, 'g'), std::string(47, 'a') + " "};
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        eng::Log::Capture log;
        auto service = std::make_shared<plat::LocalAdService>();
        service->initialize(key, plat::LocalAdService::kAdTypeMask, true);
        service->waitIdle();
        EXPECT_FALSE(service->isInitialized());
        EXPECT_FALSE(service->isLoaded(AdType::RewardedVideo));
        EXPECT_TRUE(log.contains("ads stay off"));
    }
    EXPECT_TRUE(plat::LocalAdService::validAppKey(std::string(24, 'A') + std::string(24, '0')));
}

TEST(LocalAdServiceTest, APresenterThatEndsAfterTheServiceIsGoneIsIgnored) {
    std::function<void(AdOutcome)> finish;
    {
        auto service = std::make_shared<plat::LocalAdService>();
        service->initialize(std::string(48, 'a'), static_cast<int>(AdType::RewardedVideo), false);
        service->setPresenter([&finish](AdType, const std::string&, std::function<void(AdOutcome)> end) {
            finish = std::move(end);
        });
        service->waitIdle();
        ASSERT_TRUE(service->isLoaded(AdType::RewardedVideo));
        EXPECT_FALSE(service->isLoaded(AdType::Interstitial)) << "only the kinds asked for load";
        service->show(AdType::RewardedVideo, "Resurrect");
        service->waitIdle();
        EXPECT_FALSE(service->isLoaded(AdType::RewardedVideo)) << "a shown ad is used up";
    }
    ASSERT_TRUE(finish);
    finish(AdOutcome::Finished);
}

}  // namespace
