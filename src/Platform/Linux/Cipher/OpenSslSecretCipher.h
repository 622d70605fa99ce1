#pragma once

#include "Platform/SecretServiceCipherFunctions.h"

namespace larkvale {

/// The session encryption of the Secret Service ("dh-ietf1024-sha256-aes128-cbc-pkcs7") with
/// libcrypto: Diffie-Hellman over the 1024-bit MODP group of RFC 2409, HKDF-SHA256 (no salt,
/// no info) of the shared value padded to the prime's length, AES-128-CBC with PKCS#7 padding.
/// Key material is kept in libcrypto's secure heap where it can be and cleared when freed.
const LarkvaleSecretCipherV1& openSslSecretCipher();

} // namespace larkvale
