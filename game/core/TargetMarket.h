#pragma once

// The store a build is made for.
enum class TargetMarket { GOOGLE = 0, AMAZON = 1, IOS = 2 };
