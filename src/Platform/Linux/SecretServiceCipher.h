#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct LarkvaleSecretCipherV1;

namespace larkvale {

/// The transport encryption of a Secret Service session ("dh-ietf1024-sha256-aes128-cbc-pkcs7"):
/// Diffie-Hellman over the 1024-bit MODP group of RFC 2409, HKDF-SHA256 of the shared value,
/// AES-128-CBC with PKCS#7 padding. Keeps secrets off the bus in the clear; clears its key
/// material when it goes.
///
/// libcrypto lives in a module of its own (PlatformLinuxCipher), opened when the first cipher
/// is made: a program that reads or writes no secret never maps it. A module that cannot be
/// opened, or is not one of ours, is a CredentialStoreError, as is a failure of the
/// encryption or service values that do not fit.
class SecretServiceCipher {
public:
    static constexpr const char* algorithm = "dh-ietf1024-sha256-aes128-cbc-pkcs7";

    /// The module's entry point: a C function taking nothing and returning its
    /// LarkvaleSecretCipherV1. Its name changes with anything that crosses between program
    /// and module, so a module of another kind is refused.
    static constexpr const char* moduleEntry = "larkvale_secret_cipher_v1";

    /// A sealed secret: the initialisation vector and the ciphertext.
    struct Sealed {
        std::vector<std::uint8_t> parameters;
        std::vector<std::uint8_t> value;
    };

    /// Makes a fresh key pair with the module at `defaultModule()`.
    SecretServiceCipher();
    /// Makes a fresh key pair with the module at `module`, an absolute path.
    explicit SecretServiceCipher(const std::filesystem::path& module);
    ~SecretServiceCipher();

    SecretServiceCipher(const SecretServiceCipher&) = delete;
    SecretServiceCipher& operator=(const SecretServiceCipher&) = delete;

    /// The module file where LoadableModule::location puts it.
    static std::filesystem::path defaultModule();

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
    const LarkvaleSecretCipherV1* functions_ = nullptr;
    void* keys_ = nullptr; // the module's, freed through it
    std::vector<std::uint8_t> publicKey_;
};

} // namespace larkvale
