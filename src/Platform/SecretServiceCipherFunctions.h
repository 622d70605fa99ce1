#pragma once

#include <cstddef>
#include <cstdint>

/// What crosses between the program and the module that holds the Secret Service session
/// encryption (libcrypto), which the program opens only when a secret is read or written.
/// Plain C types only: the module may be built apart from the program. Each function returns
/// null on success and otherwise a fixed message saying what failed.
extern "C" {

struct LarkvaleSecretCipherV1 {
    /// Makes a fresh key pair, held at `*keys`, and writes its public value, big-endian,
    /// into `publicKey` (`larkvale::secretCipherKeyBytes` bytes).
    const char* (*makeKeys)(void** keys, std::uint8_t* publicKey);
    /// Derives the session key from the service's public value.
    const char* (*agree)(void* keys, const std::uint8_t* peerPublicKey, std::size_t size);
    /// Writes a fresh initialisation vector (one block) into `parameters` and the ciphertext,
    /// at most `size` plus one block, into `sealed`.
    const char* (*seal)(const void* keys, const std::uint8_t* plaintext, std::size_t size,
                        std::uint8_t* parameters, std::uint8_t* sealed, std::size_t* sealedSize);
    /// Writes the plaintext, at most `size` plus one block, into `plaintext`.
    const char* (*open)(const void* keys, const std::uint8_t* parameters,
                        std::size_t parametersSize, const std::uint8_t* value, std::size_t size,
                        std::uint8_t* plaintext, std::size_t* plaintextSize);
    /// Clears and frees the keys.
    void (*release)(void* keys);
};

} // extern "C"

namespace larkvale {

inline constexpr std::size_t secretCipherKeyBytes = 128;
inline constexpr std::size_t secretCipherBlockBytes = 16;

} // namespace larkvale
