#pragma once

#include "Platform/CredentialStore.h"

#include <string>

namespace larkvale {

/// The Secret Service through libsecret, with the rules SecretServiceCredentialStore
/// describes. Only the module holds it: the program reaches it through the module's entry
/// point (SecretServiceCredentialStore::moduleEntry). Its calls wait on the service, and on
/// the user when the keyring asks to be unlocked, so they never run on the main thread.
class LibsecretCredentialStore final : public CredentialStore {
public:
    LibsecretCredentialStore(std::string service, std::string applicationName);

    std::optional<std::string> read(std::string_view account) override;
    void save(std::string_view account, std::string_view secret) override;
    void remove(std::string_view account) override;

private:
    std::string service_;
    std::string applicationName_;
};

} // namespace larkvale
