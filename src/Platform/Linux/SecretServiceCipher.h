#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// The transport encryption of a Secret Service session ("dh-ietf1024-sha256-aes128-cbc-pkcs7"):
/// Diffie-Hellman over the 1024-bit MODP group of RFC 2409, HKDF-SHA256 (no salt, no info) of
/// the shared value padded to the prime's length, AES-128-CBC with PKCS#7 padding. Keeps
/// secrets off the bus in the clear; clears its key material when it goes. Throws
/// CredentialStoreError when OpenSSL fails or the service's values do not fit.
class SecretServiceCipher {
public:
    static constexpr const char* algorithm = "dh-ietf1024-sha256-aes128-cbc-pkcs7";

    /// A sealed secret: the initialisation vector and the ciphertext.
    struct Sealed {
        std::vector<std::uint8_t> parameters;
        std::vector<std::uint8_t> value;
    };

    /// Makes a fresh key pair.
    SecretServiceCipher();
    ~SecretServiceCipher();

    SecretServiceCipher(const SecretServiceCipher&) = delete;
    SecretServiceCipher& operator=(const SecretServiceCipher&) = delete;

    /// The public value to hand the service, big-endian, as long as the prime.
    const std::vector<std::uint8_t>& publicKey() const { return publicKey_; }

    /// Derives the session key from the service's public value; refuses values outside
    /// 2 .. p-2, which would make the shared value guessable.
    void agree(std::span<const std::uint8_t> peerPublicKey);

    Sealed seal(std::string_view plaintext) const;
    /// Throws when the parameters are not one block or the padding is wrong.
    std::string open(std::span<const std::uint8_t> parameters,
                     std::span<const std::uint8_t> value) const;

private:
    void* privateKey_ = nullptr; // BIGNUM*, kept out of this header
    std::vector<std::uint8_t> publicKey_;
    std::array<std::uint8_t, 16> key_{};
    bool agreed_ = false;
};

} // namespace larkvale
