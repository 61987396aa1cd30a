#pragma once

namespace TRV::IAP {

// The store a build sells through; the iOS market's store, or the Android markets' one.
enum class TargetStore { appstore = 0, playmarket = 1, amazon = 2 };

}  // namespace TRV::IAP
