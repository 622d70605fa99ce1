#include "Core/AppName.h"

#include "Platform/Text.h"

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace larkvale {

namespace {

struct Names {
    std::shared_mutex mutex;
    /// Keys view the kept names.
    std::unordered_map<std::string_view, const std::string*> kept;
};

Names& names() {
    // Never destroyed: minutes in other statics may name applications until the very end.
    static auto* const table = new Names;
    return *table;
}

const std::string* kept(std::string_view name) {
    auto& table = names();
    {
        const std::shared_lock lock(table.mutex);
        if (const auto found = table.kept.find(name); found != table.kept.end()) {
            return found->second;
        }
    }
    const std::unique_lock lock(table.mutex);
    if (const auto found = table.kept.find(name); found != table.kept.end()) {
        return found->second;
    }
    const auto* entry = new std::string(name);
    table.kept.emplace(*entry, entry);
    return entry;
}

} // namespace

std::size_t AppName::keptCount() {
    auto& table = names();
    const std::shared_lock lock(table.mutex);
    return table.kept.size();
}

bool AppName::isText(std::string_view text) const {
    if (name_ == nullptr || text.empty()) {
        return name_ == nullptr && text.empty();
    }
    // Equal text is valid, as every kept name is; other text matches only once made valid.
    return *name_ == text || (!Text::isValidUtf8(text) && *name_ == Text::sanitizedUtf8(text));
}

AppName::AppName(const std::optional<std::string>& name) {
    if (name) {
        *this = AppName(std::string_view(*name));
    }
}

AppName::AppName(std::string_view name) {
    if (name.empty()) {
        return;
    }
    // Minutes come in runs of one application: most lookups ask for the previous name.
    thread_local const std::string* previous = nullptr;
    if (previous != nullptr && *previous == name) {
        name_ = previous;
        return;
    }
    name_ = Text::isValidUtf8(name) ? kept(name) : kept(Text::sanitizedUtf8(name));
    previous = name_;
}

} // namespace larkvale
