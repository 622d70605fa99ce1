#pragma once

#include "Platform/CredentialStore.h"

#include <string>

namespace larkvale {

/// The credential store of the desktop session: the Secret Service (GNOME Keyring,
/// KWallet, KeePassXC) through libsecret. Each secret is one item of the default
/// collection, found by the attributes "service" and "account" of the schema
/// `schemaName`; `service` keeps builds apart (a development build never reads a release
/// build's token). Calls are synchronous D-Bus round trips.
class SecretServiceCredentialStore final : public CredentialStore {
public:
    static constexpr const char* schemaName = "org.larkvale.Credential";

    /// `applicationName` names the items where a keyring manager lists them.
    SecretServiceCredentialStore(std::string service, std::string applicationName);

    std::optional<std::string> read(std::string_view account) override;
    /// Refuses a secret with a NUL byte, which the service's text form cannot carry.
    void save(std::string_view account, std::string_view secret) override;
    void remove(std::string_view account) override;

private:
    std::string service_;
    std::string applicationName_;
};

} // namespace larkvale
