#pragma once

#include "Platform/Signal.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {

/// One toplevel window as a Wayland compositor tells it to a client that follows windows.
struct Toplevel {
    /// Unique among the toplevels of one source for as long as it runs.
    std::uint64_t id = 0;
    /// The application id the window gives (on Xwayland: its WM_CLASS class); may be empty.
    std::string appId{};
    /// An X11 window's WM_CLASS instance (usually its program); empty for a native one.
    std::string instance{};
    std::string title{};
    /// Where the compositor publishes it.
    std::optional<std::int32_t> processIdentifier{};

    bool operator==(const Toplevel&) const = default;
};

/// The toplevels of the session and which one is active, kept up to date by one source
/// (a compositor protocol, a compositor script, the accessibility bus). Main thread only.
class Toplevels {
public:
    Toplevels() = default;
    Toplevels(const Toplevels&) = delete;
    Toplevels& operator=(const Toplevels&) = delete;

    std::optional<Toplevel> active() const;
    std::optional<Toplevel> find(std::uint64_t id) const;
    std::vector<Toplevel> all() const;

    /// Another toplevel (or none) became active.
    const Signal<>& activeChanged() const { return activeChanged_; }
    /// A toplevel's title changed; its id.
    const Signal<std::uint64_t>& titleChanged() const { return titleChanged_; }
    /// A toplevel went; its id.
    const Signal<std::uint64_t>& removed() const { return removed_; }

    /// Adds the toplevel or updates the one with its id.
    void update(const Toplevel& toplevel);
    void remove(std::uint64_t id);
    /// Makes that toplevel (which must be known) the active one, or none.
    void activate(std::optional<std::uint64_t> id);
    /// Forgets every toplevel (the source went away).
    void clear();

private:
    std::map<std::uint64_t, Toplevel> toplevels_;
    std::optional<std::uint64_t> active_;
    Emitter<> activeChanged_;
    Emitter<std::uint64_t> titleChanged_;
    Emitter<std::uint64_t> removed_;
};

} // namespace larkvale
