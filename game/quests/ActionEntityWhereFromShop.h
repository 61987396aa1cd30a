#pragma once

// The source record of a grant that comes from the shop, for the quest action log.
struct ActionEntityWhereFromShop {
    static constexpr const char* kind = "shop";
};
