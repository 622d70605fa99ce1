#include "Platform/Linux/SecretServiceCredentialStore.h"

#include <libsecret/secret.h>
#include <memory>

namespace larkvale {

namespace {

const SecretSchema* credentialSchema() {
    static const SecretSchema schema = [] {
        SecretSchema made{};
        made.name = SecretServiceCredentialStore::schemaName;
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &schema;
}

struct ErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorHolder = std::unique_ptr<GError, ErrorDeleter>;

// libsecret's messages name the service and the collection, never a secret.
[[noreturn]] void fail(std::string_view action, GError* error) {
    const ErrorHolder owned(error);
    std::string message = "The keyring could not " + std::string(action);
    if (owned && owned->message != nullptr) {
        message += ": ";
        message += owned->message;
    }
    throw CredentialStoreError(message);
}

} // namespace

SecretServiceCredentialStore::SecretServiceCredentialStore(std::string service,
                                                           std::string applicationName)
    : service_(std::move(service)), applicationName_(std::move(applicationName)) {}

std::optional<std::string> SecretServiceCredentialStore::read(std::string_view account) {
    const std::string accountName(account);
    GError* error = nullptr;
    gchar* secret =
        secret_password_lookup_sync(credentialSchema(), nullptr, &error, "service",
                                    service_.c_str(), "account", accountName.c_str(), nullptr);
    if (error != nullptr) {
        secret_password_free(secret);
        fail("read " + accountName, error);
    }
    if (secret == nullptr) {
        return std::nullopt;
    }
    std::string value(secret);
    // Clears the copy libsecret made before freeing it.
    secret_password_free(secret);
    return value;
}

void SecretServiceCredentialStore::save(std::string_view account, std::string_view secret) {
    const std::string accountName(account);
    if (secret.find('\0') != std::string_view::npos) {
        throw CredentialStoreError("The keyring could not save " + accountName +
                                   ": the secret contains a NUL byte");
    }
    const std::string label = applicationName_ + " (" + accountName + ")";
    const std::string value(secret);
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(
        credentialSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr,
        &error, "service", service_.c_str(), "account", accountName.c_str(), nullptr);
    if (error != nullptr || !stored) {
        fail("save " + accountName, error);
    }
}

void SecretServiceCredentialStore::remove(std::string_view account) {
    const std::string accountName(account);
    GError* error = nullptr;
    // FALSE without an error only means there was nothing to remove.
    secret_password_clear_sync(credentialSchema(), nullptr, &error, "service", service_.c_str(),
                               "account", accountName.c_str(), nullptr);
    if (error != nullptr) {
        fail("remove " + accountName, error);
    }
}

} // namespace larkvale
