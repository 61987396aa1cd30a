// Base64 and the save cipher over arbitrary bytes, alone and as a save line is read (Base64, then
// AES-128-ECB). Whatever decodes or deciphers must encode or encipher back to the very same input:
// the decoder is strict, so two texts never give the same bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {

constexpr std::string_view kKey = "0123456789abcdef";

using fuzz::fail;

std::optional<std::string> decipher(std::string_view cipher) {
    std::optional<std::string> plain = plat::aes128EcbDecrypt(kKey, cipher);
    if (plain && plat::aes128EcbEncrypt(kKey, *plain) != cipher) {
        fail("deciphered bytes encipher to another cipher text");
    }
    return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::text(data, size);
    if (std::optional<std::string> bytes = plat::base64Decode(input)) {
        if (plat::base64Encode(*bytes) != input) {
            fail("decoded Base64 encodes to another text");
        }
        decipher(*bytes);
    }
    decipher(input);
    return 0;
}
