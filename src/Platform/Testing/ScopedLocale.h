#pragma once

#include <locale>
#include <string>

namespace larkvale {

/// Puts the whole process, C and C++ alike, in another locale until destroyed, so tests
/// can show that fixed texts never pick up its number format.
class ScopedLocale {
public:
    /// Changes nothing when the locale is not installed (see isActive()).
    explicit ScopedLocale(const std::string& name);
    ~ScopedLocale();

    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    /// The locale is installed and in force.
    bool isActive() const { return active_; }

    /// printf's "%.1f" of 2.5 in the locale in force, e.g. "2,5" in a German locale.
    static std::string printfOneDecimal(double value);

private:
    bool active_ = false;
    std::locale previousGlobal_;
    std::string previousC_;
};

} // namespace larkvale
