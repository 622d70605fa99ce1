#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace larkvale {

/// The applications a media poller counts as playing: one differing poll is not enough, an
/// application starts or stops only when two consecutive polls agree.
class ConfirmedAppSet {
public:
    /// What one update confirmed, each list in code-point order.
    struct Changes {
        std::vector<std::string> started;
        std::vector<std::string> stopped;
        bool operator==(const Changes&) const = default;
    };

    /// The confirmed applications, in code-point order.
    const std::set<std::string>& apps() const { return apps_; }

    /// Takes one poll's observation: an application seen now but not confirmed (or confirmed
    /// but not seen) is confirmed as started (stopped) when the poll before saw the same; a
    /// single differing poll is forgotten at the next one that agrees with `apps()`.
    Changes update(const std::set<std::string>& observed);

    /// Nothing confirmed, nothing pending: every application still playing is confirmed
    /// again over two polls.
    void reset();

    bool operator==(const ConfirmedAppSet&) const = default;

private:
    std::set<std::string> apps_;
    // Applications whose observed state differed from apps_ on the last poll.
    std::set<std::string> pending_;
};

} // namespace larkvale
