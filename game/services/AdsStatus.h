#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

// Takes true when the ad was shown to the end.
using AdsStatusCallback = std::function<void(bool)>;

// One ad request: its placement and the callback its result goes to. Shared, so that a caller can
// attach the callback after the request returns and the result still finds it.
struct AdsStatus {
    std::string placementId;
    AdsStatusCallback onShow;
};

class Extention {
public:
    // Stores the callback in the request (replacing one there) and hands the request back, so that a
    // show request and its callback read as one expression.
    template <class Status>
    static std::shared_ptr<Status> OnShowAds(std::shared_ptr<Status> status, AdsStatusCallback callback) {
        if (status) {
            status->onShow = std::move(callback);
        }
        return status;
    }
};
