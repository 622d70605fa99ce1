#pragma once

#include "Platform/CredentialStore.h"

#include <QDBusConnection>
#include <filesystem>
#include <string>

namespace larkvale {

/// The credential store of the desktop session: the Secret Service (GNOME Keyring,
/// KWallet, KeePassXC), spoken to over D-Bus. Each secret is one item of the default
/// collection, found by the attributes "service" and "account" and the schema attribute
/// "xdg:schema" = `schemaName` that keyring libraries add; `service` keeps builds apart (a
/// development build never reads a release build's token). Secrets cross the bus encrypted
/// (a Diffie-Hellman session), in the clear only with a service that offers nothing else.
/// Only fetching or storing a secret opens a session: finding that there is none, and
/// removing, never load the encryption module.
/// Calls are synchronous D-Bus round trips and may wait for the user to unlock the keyring.
class SecretServiceCredentialStore final : public CredentialStore {
public:
    static constexpr const char* schemaName = "org.larkvale.Credential";

    /// `applicationName` names the items where a keyring manager lists them.
    SecretServiceCredentialStore(std::string service, std::string applicationName);
    /// Talks to the Secret Service on `bus` instead of the session bus.
    SecretServiceCredentialStore(std::string service, std::string applicationName,
                                 QDBusConnection bus);
    /// Encrypts its sessions with the module at `cipherModule` instead of the one beside the
    /// program (SecretServiceCipher).
    SecretServiceCredentialStore(std::string service, std::string applicationName,
                                 QDBusConnection bus, std::filesystem::path cipherModule);

    std::optional<std::string> read(std::string_view account) override;
    /// Refuses a secret with a NUL byte, which the service's text form cannot carry.
    void save(std::string_view account, std::string_view secret) override;
    void remove(std::string_view account) override;

private:
    std::string service_;
    std::string applicationName_;
    QDBusConnection bus_;
    std::filesystem::path cipherModule_;
};

} // namespace larkvale
