#include "platform/crypto/Aes.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>

#include "engine/core/Log.h"

namespace plat {
namespace {

constexpr size_t kBlock = 16;

std::optional<std::string> reject(const std::string& why) {
    eng::Log::warning("aes: " + why);
    return std::nullopt;
}

std::optional<std::string> run(std::string_view key16, std::string_view in, bool encrypt) {
    if (key16.size() != kBlock) {
        return reject("the key is " + std::to_string(key16.size()) + " bytes, not 16");
    }
    // PKCS7 always adds at least one block, so an empty cipher text is as wrong as a ragged one.
    if (!encrypt && (in.empty() || in.size() % kBlock != 0)) {
        return reject("cipher text of " + std::to_string(in.size()) +
                      " bytes is not a positive multiple of 16");
    }
    // EVP counts in int; the output may grow by one block.
    if (in.size() > static_cast<size_t>(INT_MAX) - 2 * kBlock) {
        return reject("the input is too large");
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr,
                          reinterpret_cast<const unsigned char*>(key16.data()), nullptr,
                          encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 1) != 1) {
        ERR_clear_error();
        eng::Log::error("aes: the cipher is not available from OpenSSL");
        return std::nullopt;
    }
    std::string out(in.size() + kBlock, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(context.get(), bytes, &written, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), bytes + written, &last) != 1) {
        // Leave no stale entry on the thread's OpenSSL error queue for the next caller to trip over.
        ERR_clear_error();
        return reject(encrypt ? "encryption failed" : "bad padding (wrong key or damaged data)");
    }
    out.resize(static_cast<size_t>(written + last));
    return out;
}

}  // namespace

std::optional<std::string> aes128EcbEncrypt(std::string_view key16, std::string_view plain) {
    return run(key16, plain, true);
}

std::optional<std::string> aes128EcbDecrypt(std::string_view key16, std::string_view cipher) {
    return run(key16, cipher, false);
}

}  // namespace plat
