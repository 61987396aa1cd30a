#pragma once

// Index of the store-page prefixes; not the order of TargetMarket.
enum class MarketName { google = 0, ios = 1, amazon = 2 };
