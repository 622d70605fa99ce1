#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace larkvale {

/// The store refused or could not be reached. The message says why, never the secret.
class CredentialStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The store holds a secret for the account but stays locked: the user did not unlock it
/// when asked. The secret is still there for a later attempt.
class CredentialStoreLockedError : public CredentialStoreError {
public:
    using CredentialStoreError::CredentialStoreError;
};

/// The user's protected credential store: one secret per account name, kept by the desktop
/// (the Secret Service on Linux), never in a plain file of ours. The store's own owner
/// (application, build) is part of the adapter, so accounts are plain names such as
/// "access-token". Called from background work, one call at a time: a call may wait until
/// the user unlocks the store.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    /// The secret of `account`, or nullopt when there is none. Throws CredentialStoreError
    /// when the store cannot say, CredentialStoreLockedError when it stays locked.
    virtual std::optional<std::string> read(std::string_view account) = 0;

    /// Keeps `secret` as it is for `account`, replacing an earlier one. Throws
    /// CredentialStoreError when the store did not take it.
    virtual void save(std::string_view account, std::string_view secret) = 0;

    /// Forgets `account`'s secret; a missing one is not an error. Throws
    /// CredentialStoreError when the store refused.
    virtual void remove(std::string_view account) = 0;
};

} // namespace larkvale
