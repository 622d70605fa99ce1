#pragma once

#include "Platform/CredentialStore.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace larkvale {

/// The credential store of the desktop session: the Secret Service (GNOME Keyring, KWallet,
/// KeePassXC). Each secret is one item of the default collection, found by the attributes
/// "service" and "account" and the schema attribute "xdg:schema" = `schemaName` that
/// keyring libraries add; `service` keeps builds apart (a development build never reads a
/// release build's token). The label is "<applicationName> (<account>)".
///
/// libsecret does the work (encrypted sessions, unlock dialogs, a missing default collection
/// made) from a module of its own (PlatformLinuxSecret), opened when an item is first found
/// or a secret stored: the service is first asked over the session bus whether any item
/// matches, so a signed-out launch never maps libsecret or GIO. A read takes an unlocked
/// match where there is one and asks the user to unlock the keyring only when every match
/// is locked; a removal removes every match. A session with no Secret Service at all (or no
/// session bus) holds no item: a read finds nothing and a removal has nothing to do. A module
/// that cannot be opened, or is not one of ours, is a CredentialStoreError.
///
/// Calls wait on the service and may wait on the user: never call them on the main thread.
class SecretServiceCredentialStore final : public CredentialStore {
public:
    static constexpr const char* schemaName = "org.larkvale.Credential";

    /// The module's entry point: a C function taking the service and application name
    /// (UTF-8) and returning a new CredentialStore, or null when it cannot make one. Its name
    /// changes with anything that crosses between program and module, so a module of another
    /// kind is refused.
    static constexpr const char* moduleEntry = "larkvale_secret_store_v1";

    /// `applicationName` names the items where a keyring manager lists them. Uses the module
    /// at `defaultModule()`.
    SecretServiceCredentialStore(std::string service, std::string applicationName);
    /// Uses the module at `module`, an absolute path.
    SecretServiceCredentialStore(std::string service, std::string applicationName,
                                 std::filesystem::path module);
    ~SecretServiceCredentialStore() override;

    /// The module file where LoadableModule::location puts it.
    static std::filesystem::path defaultModule();

    std::optional<std::string> read(std::string_view account) override;
    /// Refuses a secret with a NUL byte, which the service's text form cannot carry.
    void save(std::string_view account, std::string_view secret) override;
    void remove(std::string_view account) override;

private:
    // Whether the service holds any item of `account`, locked or not.
    bool holdsItemOf(std::string_view account, const std::string& action) const;
    CredentialStore& loaded(const std::string& action);

    std::string service_;
    std::string applicationName_;
    std::filesystem::path module_;
    std::mutex mutex_;
    std::unique_ptr<CredentialStore> loaded_;
};

} // namespace larkvale
