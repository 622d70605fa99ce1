#include "Platform/Linux/Secret/LibsecretCredentialStore.h"

#include <libsecret/secret.h>
#include <memory>

namespace larkvale {

namespace {

// The name, flags and attributes every build has stored its items under; libsecret adds the
// name as the attribute "xdg:schema" and looks for it.
const SecretSchema* credentialSchema() {
    static const SecretSchema schema = [] {
        SecretSchema made{};
        made.name = "org.larkvale.Credential";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &schema;
}

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct HashTableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct ItemsFree {
    void operator()(GList* items) const { g_list_free_full(items, g_object_unref); }
};
struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;
using Items = std::unique_ptr<GList, ItemsFree>;
using Value = std::unique_ptr<SecretValue, ValueUnref>;

// libsecret's messages name the service and the collection, never a secret.
[[noreturn]] void fail(const std::string& action, GError* error) {
    const std::unique_ptr<GError, GErrorFree> owned(error);
    std::string message = "The keyring could not " + action;
    if (owned && owned->message != nullptr) {
        message += ": ";
        message += owned->message;
    }
    throw CredentialStoreError(message);
}

[[noreturn]] void fail(const std::string& action, const char* reason) {
    throw CredentialStoreError("The keyring could not " + action + ": " + reason);
}

[[noreturn]] void failLocked(const std::string& action) {
    throw CredentialStoreLockedError("The keyring could not " + action +
                                     ": the keyring stays locked");
}

Attributes attributesOf(const std::string& service, const std::string& account) {
    return Attributes(secret_attributes_build(credentialSchema(), "service", service.c_str(),
                                              "account", account.c_str(), nullptr));
}

// The matching items; with `every` unset, only the first, an unlocked one whenever one
// matches, so the user is asked to unlock the keyring only when nothing else would do.
Items search(const std::string& service, const std::string& account, bool every,
             const std::string& action) {
    const auto attributes = attributesOf(service, account);
    if (!attributes) {
        fail(action, "the service or account is not valid UTF-8");
    }
    const auto flags = static_cast<SecretSearchFlags>(
        SECRET_SEARCH_UNLOCK | (every ? SECRET_SEARCH_ALL : SECRET_SEARCH_LOAD_SECRETS));
    GError* error = nullptr;
    Items items(secret_service_search_sync(nullptr, credentialSchema(), attributes.get(), flags,
                                           nullptr, &error));
    if (error != nullptr) {
        fail(action, error);
    }
    return items;
}

} // namespace

LibsecretCredentialStore::LibsecretCredentialStore(std::string service, std::string applicationName)
    : service_(std::move(service)), applicationName_(std::move(applicationName)) {}

std::optional<std::string> LibsecretCredentialStore::read(std::string_view account) {
    const std::string accountName(account);
    const std::string action = "read " + accountName;
    const Items items = search(service_, accountName, false, action);
    if (!items) {
        return std::nullopt;
    }
    auto* item = static_cast<SecretItem*>(items->data);
    // The user dismissed the unlock dialog: the secret is there, but not for us.
    if (secret_item_get_locked(item)) {
        failLocked(action);
    }
    const Value value(secret_item_get_secret(item));
    if (!value) {
        fail(action, "the keyring gave no secret");
    }
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    // libsecret clears its own copy as the value goes.
    return std::string(bytes, length);
}

void LibsecretCredentialStore::save(std::string_view account, std::string_view secret) {
    const std::string accountName(account);
    const std::string action = "save " + accountName;
    if (secret.find('\0') != std::string_view::npos) {
        fail(action, "the secret contains a NUL byte");
    }
    const auto attributes = attributesOf(service_, accountName);
    if (!attributes) {
        fail(action, "the service or account is not valid UTF-8");
    }
    const std::string label = applicationName_ + " (" + accountName + ")";
    const Value value(
        secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
    GError* error = nullptr;
    // Replaces the default collection's item with the same attributes.
    const gboolean stored = secret_service_store_sync(nullptr, credentialSchema(), attributes.get(),
                                                      SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                      value.get(), nullptr, &error);
    if (error != nullptr || !stored) {
        fail(action, error);
    }
}

void LibsecretCredentialStore::remove(std::string_view account) {
    const std::string accountName(account);
    const std::string action = "remove " + accountName;
    // Every copy, locked ones too: one left behind would sign the user in again once its
    // keyring is unlocked.
    const Items items = search(service_, accountName, true, action);
    for (GList* entry = items.get(); entry != nullptr; entry = entry->next) {
        auto* item = static_cast<SecretItem*>(entry->data);
        if (secret_item_get_locked(item)) {
            failLocked(action);
        }
        GError* error = nullptr;
        if (!secret_item_delete_sync(item, nullptr, &error)) {
            fail(action, error);
        }
    }
}

} // namespace larkvale

// The module's entry point, looked up by name (SecretServiceCredentialStore::moduleEntry). It
// is a C function, so a failure comes back as null rather than as an exception.
extern "C" __attribute__((visibility("default"))) larkvale::CredentialStore*
larkvale_secret_store_v1(const char* service, const char* applicationName) noexcept {
    try {
        return new larkvale::LibsecretCredentialStore(service, applicationName);
    } catch (...) {
        return nullptr;
    }
}
