#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Standard alphabet with '=' padding.
std::string base64Encode(std::string_view bytes);

// Strict: the length must be a multiple of four, every character from the alphabet, padding only
// at the very end and with zero bits beneath it, no whitespace. Anything else gives nullopt.
std::optional<std::string> base64Decode(std::string_view text);
// As above, with the reason in `why` instead of a log line.
std::optional<std::string> base64Decode(std::string_view text, std::string& why);

}  // namespace eng
