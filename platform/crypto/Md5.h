#pragma once

#include <string>
#include <string_view>

namespace plat {

// MD5 of `bytes` as 32 lower-case hex digits; empty (and logged) if the digest is unavailable.
std::string md5Hex(std::string_view bytes);

}  // namespace plat
