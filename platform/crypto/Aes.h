#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

// AES-128 in ECB mode with PKCS7 padding and no IV: the save files' cipher.
// `key16` must be exactly 16 bytes; anything else gives nullopt (and a log line).
std::optional<std::string> aes128EcbEncrypt(std::string_view key16, std::string_view plain);

// Gives nullopt for a key that is not 16 bytes, a cipher text that is empty or not a whole number of
// blocks, and a last block whose padding does not check out (usually a wrong key or damaged data).
std::optional<std::string> aes128EcbDecrypt(std::string_view key16, std::string_view cipher);

}  // namespace plat
