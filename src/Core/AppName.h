#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace larkvale {

/// An application's name as minutes hold it, or none. Each distinct name is kept once for the
/// whole process and never freed (applications are few, minutes are millions), so a name is
/// one pointer, copies cost nothing and two names are equal exactly when they are the same
/// entry. Names are made valid UTF-8, and the empty name is none.
class AppName {
public:
    constexpr AppName() = default;
    constexpr AppName(std::nullopt_t) {}
    AppName(const char* name) : AppName(std::string_view(name)) {}
    AppName(const std::string& name) : AppName(std::string_view(name)) {}
    AppName(const std::optional<std::string>& name);
    /// Safe from any thread; looking up a known name allocates nothing.
    explicit AppName(std::string_view name);

    bool has_value() const { return name_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    /// Only for a name.
    const std::string& operator*() const { return *name_; }
    const std::string* operator->() const { return name_; }

    /// How many names this process keeps; they are never freed.
    static std::size_t keptCount();

    friend bool operator==(AppName a, AppName b) { return a.name_ == b.name_; }
    // Against text: equal when AppName(text) would be, without keeping the text, so that only
    // names minutes hold stay for the process. One for each form a name is built from: with
    // std::optional<std::string> std's own template would be taken (it never finds none
    // equal), and the others would be ambiguous.
    friend bool operator==(AppName a, const std::optional<std::string>& b) {
        return b ? a.isText(*b) : !a.has_value();
    }
    friend bool operator==(AppName a, const std::string& b) { return a.isText(b); }
    friend bool operator==(AppName a, const char* b) { return a.isText(b); }
    friend bool operator==(AppName a, std::nullopt_t) { return !a.has_value(); }

private:
    bool isText(std::string_view text) const;

    const std::string* name_ = nullptr;
};

} // namespace larkvale
