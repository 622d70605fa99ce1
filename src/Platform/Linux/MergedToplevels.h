#pragma once

#include "Platform/Linux/Toplevels.h"

#include <array>
#include <functional>

namespace larkvale {

/// The toplevels of two sources as one, for a desktop where each sees only its own windows
/// (GNOME's native windows on the accessibility bus, its X11 ones on Xwayland): the active
/// toplevel is the one a source activated last, until that source has none active.
///
/// A process the second source owns (an X11 application, which the accessibility bus tells
/// of too, late and not always right) is the second's to tell: the first source activating
/// it brings back the second's active toplevel when that is of the same process, and
/// otherwise counts as the first having none active. Ids are the sources' own, told
/// apart by their lowest bit. Main thread only; the sources outlive this object.
class MergedToplevels {
public:
    using Owns = std::function<bool(std::int32_t processIdentifier)>;

    /// `secondOwns` tells whether a process is the second source's; none: no process is.
    MergedToplevels(const Toplevels& first, const Toplevels& second, Owns secondOwns = {});
    MergedToplevels(const MergedToplevels&) = delete;
    MergedToplevels& operator=(const MergedToplevels&) = delete;

    const Toplevels& toplevels() const { return toplevels_; }

private:
    struct Source {
        const Toplevels* toplevels = nullptr;
        Connection activeChanged;
        Connection titleChanged;
        Connection removed;
    };

    static std::uint64_t merged(std::size_t source, std::uint64_t id) { return id << 1U | source; }
    void copy(std::size_t source, const Toplevel& toplevel);
    void activeChanged(std::size_t source);

    std::array<Source, 2> sources_;
    Owns secondOwns_;
    Toplevels toplevels_;
};

} // namespace larkvale
