#pragma once

// The codec lives in the engine, whose preferences store arrays as Base64 text.
#include "engine/core/Base64.h"

namespace plat {

using eng::base64Decode;
using eng::base64Encode;

}  // namespace plat
