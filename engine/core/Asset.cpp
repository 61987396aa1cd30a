/*
 * Takes an asset's name from its path: "sounds/hit.wav" gives "hit.wav".
 */
#include "engine/core/Asset.h"

namespace eng {

std::string Asset::name() const {
    std::size_t slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

}  // namespace eng
