/*
 * Hashes a byte string with a single OpenSSL EVP call and spells the digest in hex, or returns an
 * empty string when that call fails.
 */
#include "platform/crypto/Sha256.h"

#include <openssl/evp.h>

#include "engine/core/Log.h"

namespace plat {

std::string sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        eng::Log::error("sha256: the digest is not available from OpenSSL");
        return "";
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(static_cast<std::size_t>(length) * 2, '\0');
    for (unsigned int i = 0; i < length; ++i) {
        // The high nibble goes first, so the byte 0x4F becomes "4f".
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 0xF];
    }
    return hex;
}

}  // namespace plat
