#include "Platform/Linux/SecretServiceCipher.h"

#include "Platform/CredentialStore.h"

#include <memory>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

namespace larkvale {

namespace {

constexpr std::size_t primeBytes = 128;
constexpr std::size_t blockBytes = 16;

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

[[noreturn]] void fail(const std::string& what) {
    throw CredentialStoreError("the session's encryption failed: " + what);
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

// Clears a buffer of key material or plaintext when it goes out of scope.
template <class Buffer> struct Cleansed {
    Buffer& buffer;
    ~Cleansed() { OPENSSL_cleanse(buffer.data(), buffer.size()); }
};

} // namespace

SecretServiceCipher::SecretServiceCipher() {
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
    require(BN_mod_exp_mont_consttime(publicValue.get(), generator.get(), exponent.get(), p.get(),
                                      context.get(), nullptr),
            "public value");
    publicKey_.resize(primeBytes);
    if (BN_bn2binpad(publicValue.get(), publicKey_.data(), primeBytes) < 0) {
        fail("public value too long");
    }
    privateKey_ = exponent.release();
}

SecretServiceCipher::~SecretServiceCipher() {
    BN_clear_free(static_cast<BIGNUM*>(privateKey_));
    OPENSSL_cleanse(key_.data(), key_.size());
}

void SecretServiceCipher::agree(std::span<const std::uint8_t> peerPublicKey) {
    const auto p = prime();
    if (peerPublicKey.empty() || peerPublicKey.size() > primeBytes) {
        fail("the service's public value has the wrong length");
    }
    Bignum peer(
        checked(BN_bin2bn(peerPublicKey.data(), static_cast<int>(peerPublicKey.size()), nullptr),
                "no memory"));
    Bignum highest(checked(BN_dup(p.get()), "no memory"));
    require(BN_sub_word(highest.get(), 1), "range");
    if (BN_cmp(peer.get(), BN_value_one()) <= 0 || BN_cmp(peer.get(), highest.get()) >= 0) {
        fail("the service's public value is out of range");
    }
    const std::unique_ptr<BN_CTX, ContextDeleter> context(
        checked(BN_CTX_secure_new(), "no big-number context"));
    Bignum shared(checked(BN_secure_new(), "no secure memory"));
    require(BN_mod_exp_mont_consttime(shared.get(), peer.get(),
                                      static_cast<const BIGNUM*>(privateKey_), p.get(),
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
    require(EVP_KDF_derive(derivation.get(), key_.data(), key_.size(), parameters), "HKDF");
    agreed_ = true;
}

SecretServiceCipher::Sealed SecretServiceCipher::seal(std::string_view plaintext) const {
    if (!agreed_) {
        fail("no session key");
    }
    Sealed sealed;
    sealed.parameters.resize(blockBytes);
    require(RAND_bytes(sealed.parameters.data(), static_cast<int>(blockBytes)), "no random IV");
    const std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> cipher(
        checked(EVP_CIPHER_CTX_new(), "no cipher context"));
    require(EVP_EncryptInit_ex(cipher.get(), EVP_aes_128_cbc(), nullptr, key_.data(),
                               sealed.parameters.data()),
            "AES");
    sealed.value.resize(plaintext.size() + blockBytes);
    int written = 0;
    require(EVP_EncryptUpdate(cipher.get(), sealed.value.data(), &written,
                              reinterpret_cast<const unsigned char*>(plaintext.data()),
                              static_cast<int>(plaintext.size())),
            "AES");
    int last = 0;
    require(EVP_EncryptFinal_ex(cipher.get(), sealed.value.data() + written, &last), "AES");
    sealed.value.resize(static_cast<std::size_t>(written + last));
    return sealed;
}

std::string SecretServiceCipher::open(std::span<const std::uint8_t> parameters,
                                      std::span<const std::uint8_t> value) const {
    if (!agreed_) {
        fail("no session key");
    }
    if (parameters.size() != blockBytes || value.empty() || value.size() % blockBytes != 0) {
        fail("the secret is not in AES blocks");
    }
    const std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> cipher(
        checked(EVP_CIPHER_CTX_new(), "no cipher context"));
    require(EVP_DecryptInit_ex(cipher.get(), EVP_aes_128_cbc(), nullptr, key_.data(),
                               parameters.data()),
            "AES");
    std::vector<std::uint8_t> plain(value.size() + blockBytes);
    const Cleansed<decltype(plain)> clearPlain{plain};
    int written = 0;
    require(EVP_DecryptUpdate(cipher.get(), plain.data(), &written, value.data(),
                              static_cast<int>(value.size())),
            "AES");
    int last = 0;
    if (EVP_DecryptFinal_ex(cipher.get(), plain.data() + written, &last) != 1) {
        fail("the secret's padding is wrong");
    }
    return {reinterpret_cast<const char*>(plain.data()), static_cast<std::size_t>(written + last)};
}

} // namespace larkvale
