#pragma once

#include <string>
#include <string_view>

namespace plat {

// SHA-256 of `bytes` as 64 lower-case hex digits; empty (and logged) if the digest is unavailable.
std::string sha256Hex(std::string_view bytes);

}  // namespace plat
