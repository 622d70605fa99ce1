#include "Platform/Linux/SecretServiceCipher.h"

#include "Platform/CredentialStore.h"
#include "Platform/LoadableModule.h"
#include "Platform/SecretServiceCipherFunctions.h"

#include <cstring>

namespace larkvale {

namespace {

void check(const char* failure) {
    if (failure != nullptr) {
        throw CredentialStoreError(std::string("the session's encryption failed: ") + failure);
    }
}

const LarkvaleSecretCipherV1& functionsIn(const std::filesystem::path& module) {
    const LarkvaleSecretCipherV1* (*entry)() = nullptr;
    try {
        entry = LoadableModule::entryPoint<const LarkvaleSecretCipherV1*()>(
            module, SecretServiceCipher::moduleEntry);
    } catch (const LoadableModule::LoadError& error) {
        throw CredentialStoreError(error.what());
    }
    const auto* functions = entry();
    if (functions == nullptr) {
        throw CredentialStoreError("The encryption module has no functions");
    }
    return *functions;
}

} // namespace

SecretServiceCipher::SecretServiceCipher() : SecretServiceCipher(defaultModule()) {}

SecretServiceCipher::SecretServiceCipher(const std::filesystem::path& module)
    : functions_(&functionsIn(module)), publicKey_(secretCipherKeyBytes) {
    check(functions_->makeKeys(&keys_, publicKey_.data()));
}

SecretServiceCipher::~SecretServiceCipher() {
    if (keys_ != nullptr) {
        functions_->release(keys_);
    }
}

std::filesystem::path SecretServiceCipher::defaultModule() {
    return LoadableModule::location(LARKVALE_SECRET_CIPHER_MODULE_NAME);
}

void SecretServiceCipher::agree(std::span<const std::uint8_t> peerPublicKey) {
    check(functions_->agree(keys_, peerPublicKey.data(), peerPublicKey.size()));
}

SecretServiceCipher::Sealed SecretServiceCipher::seal(std::string_view plaintext) const {
    Sealed sealed;
    sealed.parameters.resize(secretCipherBlockBytes);
    sealed.value.resize(plaintext.size() + secretCipherBlockBytes);
    std::size_t size = 0;
    check(functions_->seal(keys_, reinterpret_cast<const std::uint8_t*>(plaintext.data()),
                           plaintext.size(), sealed.parameters.data(), sealed.value.data(), &size));
    sealed.value.resize(size);
    return sealed;
}

std::string SecretServiceCipher::open(std::span<const std::uint8_t> parameters,
                                      std::span<const std::uint8_t> value) const {
    std::vector<std::uint8_t> plain(value.size() + secretCipherBlockBytes);
    std::size_t size = 0;
    const char* failure = functions_->open(keys_, parameters.data(), parameters.size(),
                                           value.data(), value.size(), plain.data(), &size);
    std::string opened;
    if (failure == nullptr) {
        opened.assign(reinterpret_cast<const char*>(plain.data()), size);
    }
    ::explicit_bzero(plain.data(), plain.size());
    check(failure);
    return opened;
}

} // namespace larkvale
