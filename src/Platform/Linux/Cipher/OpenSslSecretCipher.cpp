#include "Platform/Linux/Cipher/OpenSslSecretCipher.h"

#include <array>
#include <limits>
#include <memory>
#include <new>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

namespace larkvale {

namespace {

constexpr std::size_t primeBytes = secretCipherKeyBytes;
constexpr std::size_t blockBytes = secretCipherBlockBytes;
// libcrypto counts in int, with room for the padding block.
constexpr std::size_t longestText = std::numeric_limits<int>::max() - 2 * blockBytes;

struct BignumDeleter {
    void operator()(BIGNUM* number) const { BN_clear_free(number); }
};
using Bignum = std::unique_ptr<BIGNUM, BignumDeleter>;

struct ContextDeleter {
    void operator()(BN_CTX* context) const { BN_CTX_free(context); }
};
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct KdfDeleter {
    void operator()(EVP_KDF* kdf) const { EVP_KDF_free(kdf); }
};
struct KdfContextDeleter {
    void operator()(EVP_KDF_CTX* context) const { EVP_KDF_CTX_free(context); }
};

// Failures leave through this exception, which each C function turns into its message.
struct Failure {
    const char* what;
};

[[noreturn]] void fail(const char* what) {
    throw Failure{what};
}

template <class Pointer> Pointer checked(Pointer pointer, const char* what) {
    if (!pointer) {
        fail(what);
    }
    return pointer;
}

void require(int result, const char* what) {
    if (result != 1) {
        fail(what);
    }
}

Bignum prime() {
    return Bignum(checked(BN_get_rfc2409_prime_1024(nullptr), "no prime"));
}

// Clears a buffer of key material when it goes out of scope.
template <class Buffer> struct Cleansed {
    Buffer& buffer;
    ~Cleansed() { OPENSSL_cleanse(buffer.data(), buffer.size()); }
};

struct Keys {
    Bignum privateKey;
    std::array<std::uint8_t, 16> key{};
    bool agreed = false;

    ~Keys() { OPENSSL_cleanse(key.data(), key.size()); }
};

template <class Work> const char* guarded(Work work) noexcept {
    try {
        work();
        return nullptr;
    } catch (const Failure& failure) {
        return failure.what;
    } catch (const std::bad_alloc&) {
        return "no memory";
    } catch (...) {
        return "unexpected failure";
    }
}

const Keys& agreedKeys(const void* keys) {
    const auto& agreed = *static_cast<const Keys*>(keys);
    if (!agreed.agreed) {
        fail("no session key");
    }
    return agreed;
}

const char* makeKeys(void** keys, std::uint8_t* publicKey) {
    return guarded([&] {
        const auto p = prime();
        const std::unique_ptr<BN_CTX, ContextDeleter> context(
            checked(BN_CTX_secure_new(), "no big-number context"));
        Bignum generator(checked(BN_new(), "no memory"));
        require(BN_set_word(generator.get(), 2), "generator");
        // The exponent is drawn from 1 .. p-2.
        Bignum range(checked(BN_dup(p.get()), "no memory"));
        require(BN_sub_word(range.get(), 2), "range");
        Bignum exponent(checked(BN_secure_new(), "no secure memory"));
        require(BN_priv_rand_range(exponent.get(), range.get()), "no random exponent");
        require(BN_add_word(exponent.get(), 1), "exponent");
        Bignum publicValue(checked(BN_new(), "no memory"));
        require(BN_mod_exp_mont_consttime(publicValue.get(), generator.get(), exponent.get(),
                                          p.get(), context.get(), nullptr),
                "public value");
        if (BN_bn2binpad(publicValue.get(), publicKey, primeBytes) < 0) {
            fail("public value too long");
        }
        auto made = std::make_unique<Keys>();
        made->privateKey = std::move(exponent);
        *keys = made.release();
    });
}

const char* agree(void* keys, const std::uint8_t* peerPublicKey, std::size_t size) {
    return guarded([&] {
        auto& held = *static_cast<Keys*>(keys);
        const auto p = prime();
        if (size == 0 || size > primeBytes) {
            fail("the service's public value has the wrong length");
        }
        Bignum peer(
            checked(BN_bin2bn(peerPublicKey, static_cast<int>(size), nullptr), "no memory"));
        Bignum highest(checked(BN_dup(p.get()), "no memory"));
        require(BN_sub_word(highest.get(), 1), "range");
        if (BN_cmp(peer.get(), BN_value_one()) <= 0 || BN_cmp(peer.get(), highest.get()) >= 0) {
            fail("the service's public value is out of range");
        }
        const std::unique_ptr<BN_CTX, ContextDeleter> context(
            checked(BN_CTX_secure_new(), "no big-number context"));
        Bignum shared(checked(BN_secure_new(), "no secure memory"));
        require(BN_mod_exp_mont_consttime(shared.get(), peer.get(), held.privateKey.get(), p.get(),
                                          context.get(), nullptr),
                "shared value");
        std::array<std::uint8_t, primeBytes> input{};
        const Cleansed<decltype(input)> clearInput{input};
        if (BN_bn2binpad(shared.get(), input.data(), primeBytes) < 0) {
            fail("shared value too long");
        }

        const std::unique_ptr<EVP_KDF, KdfDeleter> kdf(
            checked(EVP_KDF_fetch(nullptr, OSSL_KDF_NAME_HKDF, nullptr), "no HKDF"));
        const std::unique_ptr<EVP_KDF_CTX, KdfContextDeleter> derivation(
            checked(EVP_KDF_CTX_new(kdf.get()), "no HKDF context"));
        char digest[] = "SHA256";
        const OSSL_PARAM parameters[] = {
            OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
            OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, input.data(), input.size()),
            OSSL_PARAM_construct_end(),
        };
        require(EVP_KDF_derive(derivation.get(), held.key.data(), held.key.size(), parameters),
                "HKDF");
        held.agreed = true;
    });
}

const char* seal(const void* keys, const std::uint8_t* plaintext, std::size_t size,
                 std::uint8_t* parameters, std::uint8_t* sealed, std::size_t* sealedSize) {
    return guarded([&] {
        const auto& held = agreedKeys(keys);
        if (size > longestText) {
            fail("the secret is too long");
        }
        require(RAND_bytes(parameters, static_cast<int>(blockBytes)), "no random IV");
        const std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> cipher(
            checked(EVP_CIPHER_CTX_new(), "no cipher context"));
        require(EVP_EncryptInit_ex(cipher.get(), EVP_aes_128_cbc(), nullptr, held.key.data(),
                                   parameters),
                "AES");
        int written = 0;
        require(
            EVP_EncryptUpdate(cipher.get(), sealed, &written, plaintext, static_cast<int>(size)),
            "AES");
        int last = 0;
        require(EVP_EncryptFinal_ex(cipher.get(), sealed + written, &last), "AES");
        *sealedSize = static_cast<std::size_t>(written + last);
    });
}

const char* open(const void* keys, const std::uint8_t* parameters, std::size_t parametersSize,
                 const std::uint8_t* value, std::size_t size, std::uint8_t* plaintext,
                 std::size_t* plaintextSize) {
    return guarded([&] {
        const auto& held = agreedKeys(keys);
        if (parametersSize != blockBytes || size == 0 || size % blockBytes != 0 ||
            size > longestText) {
            fail("the secret is not in AES blocks");
        }
        const std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> cipher(
            checked(EVP_CIPHER_CTX_new(), "no cipher context"));
        require(EVP_DecryptInit_ex(cipher.get(), EVP_aes_128_cbc(), nullptr, held.key.data(),
                                   parameters),
                "AES");
        int written = 0;
        require(EVP_DecryptUpdate(cipher.get(), plaintext, &written, value, static_cast<int>(size)),
                "AES");
        int last = 0;
        if (EVP_DecryptFinal_ex(cipher.get(), plaintext + written, &last) != 1) {
            OPENSSL_cleanse(plaintext, size + blockBytes);
            fail("the secret's padding is wrong");
        }
        *plaintextSize = static_cast<std::size_t>(written + last);
    });
}

void release(void* keys) {
    delete static_cast<Keys*>(keys);
}

} // namespace

const LarkvaleSecretCipherV1& openSslSecretCipher() {
    static constexpr LarkvaleSecretCipherV1 functions{makeKeys, agree, seal, open, release};
    return functions;
}

} // namespace larkvale

// The module's entry point, looked up by name (SecretServiceCipher::moduleEntry).
extern "C" __attribute__((visibility("default"))) const LarkvaleSecretCipherV1*
larkvale_secret_cipher_v1() noexcept {
    return &larkvale::openSslSecretCipher();
}
