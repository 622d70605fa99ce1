#pragma once

#include "Platform/CredentialStore.h"

#include <functional>
#include <map>

namespace larkvale {

/// A credential store in memory. Each kind of operation can be made to fail, as a locked
/// or absent keyring does.
class InMemoryCredentialStore final : public CredentialStore {
public:
    bool failsReads = false;
    bool failsSaves = false;
    bool failsRemovals = false;
    /// Reads find the secrets but cannot open them, as when the user dismisses the unlock
    /// dialog.
    bool staysLocked = false;

    std::optional<std::string> read(std::string_view account) override {
        failIf(failsReads, "read");
        if (staysLocked && secrets_.contains(account)) {
            throw CredentialStoreLockedError("the credential store stays locked");
        }
        const auto found = secrets_.find(account);
        return found != secrets_.end() ? std::optional(found->second) : std::nullopt;
    }

    void save(std::string_view account, std::string_view secret) override {
        failIf(failsSaves, "save");
        secrets_.insert_or_assign(std::string(account), std::string(secret));
    }

    void remove(std::string_view account) override {
        failIf(failsRemovals, "remove");
        if (const auto found = secrets_.find(account); found != secrets_.end()) {
            secrets_.erase(found);
        }
    }

    /// What the store holds, read without the failure switches.
    const std::map<std::string, std::string, std::less<>>& secrets() const { return secrets_; }

private:
    static void failIf(bool fails, std::string_view operation) {
        if (fails) {
            throw CredentialStoreError("the credential store refused to " + std::string(operation));
        }
    }

    std::map<std::string, std::string, std::less<>> secrets_;
};

} // namespace larkvale
