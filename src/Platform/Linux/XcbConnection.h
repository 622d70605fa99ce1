#pragma once

#include "Platform/Environment.h"

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

class QSocketNotifier;
class QTimer;

namespace larkvale {

/// One connection to the X server, shared by the X11 adapters, read on the main thread: a
/// socket notifier on the connection wakes the main loop, which hands every event to the
/// listeners. Nothing here ever waits for an event.
///
/// Events are handed out in batches: after a wake-up the notifier rests for `batchInterval`
/// and whatever arrived meanwhile goes out in one turn. Busy typing and clicking then wake
/// the process a few times a second instead of at every key, and a window switch reaches
/// the listeners at most that late.
///
/// Every reply is a wait for the server, so reads are shared: while events are handed out,
/// and within a `ReadScope`, a property (or a window's process) read once is answered from
/// that reply again. The events handed out together all came before the first read, so
/// every read still tells the state after them; events that arrive meanwhile are handed out
/// in a round of their own, with fresh reads.
class XcbConnection {
public:
    using Listener = std::function<void(const xcb_generic_event_t& event)>;

    /// One property to read: `length` in 32-bit items, as the server counts.
    struct PropertyRequest {
        xcb_window_t window = XCB_WINDOW_NONE;
        xcb_atom_t property = XCB_ATOM_NONE;
        xcb_atom_t type = XCB_ATOM_ANY;
        std::uint32_t length = 0;
        auto operator<=>(const PropertyRequest&) const = default;
    };

    /// Shares reads for as long as it lives (scopes nest): for a caller that asks the same
    /// things more than once, or many things it can announce first with `prefetch`.
    class ReadScope {
    public:
        explicit ReadScope(XcbConnection& connection);
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        XcbConnection& connection_;
    };

    /// Whether the session is an X11 one whose windows and input an X client can see: not
    /// a Wayland session (XDG_SESSION_TYPE), and DISPLAY is set. Xwayland shows an X client
    /// only the X windows, so a Wayland session counts as none.
    static bool isX11Session(const Environment& environment);

    /// Connects to `display` (DISPLAY when empty); none when there is no X server to reach.
    static std::unique_ptr<XcbConnection> open(const std::string& display = {});

    static constexpr int batchIntervalMilliseconds = 500;
    ~XcbConnection();
    XcbConnection(const XcbConnection&) = delete;
    XcbConnection& operator=(const XcbConnection&) = delete;

    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return screen_->root; }
    const xcb_screen_t& screen() const { return *screen_; }

    /// The atom of `name`, interned once.
    xcb_atom_t atom(std::string_view name);

    /// The first event number of an extension, when the server has it. A request of an
    /// extension the server lacks closes the connection, so every use asks this first.
    std::optional<std::uint8_t> extensionEvent(xcb_extension_t* extension);
    bool hasExtension(xcb_extension_t* extension) { return extensionEvent(extension).has_value(); }

    /// Whether the connection still works; a lost server (or a fatal request) ends it for
    /// good, and the adapters then answer from what they last knew.
    bool isAlive() const { return xcb_connection_has_error(connection_) == 0; }

    /// Calls `listener` with every later event; the id removes it again.
    std::uint64_t addListener(Listener listener);
    /// Calls `listener` with every later PropertyNotify; the id removes it again.
    std::uint64_t
    addPropertyListener(std::function<void(const xcb_property_notify_event_t& notify)> listener);
    /// After this returns the listener is never called again, even within the current
    /// dispatch.
    void removeListener(std::uint64_t id);

    /// Hands every event already read, or waiting on the socket, to the listeners now;
    /// whether there was any.
    bool dispatchPending();
    /// Called after every reply: a round trip reads the events that came before the reply
    /// into xcb's queue without waking the socket notifier, so those are handed out within
    /// the batch interval. A reply that brought none schedules nothing.
    void scheduleDispatch();
    /// Hands out what has arrived as the end of a rest would, for a reader that is awake
    /// anyway (a once-a-second sampler): the rest then needs no wake-up of its own.
    void dispatchBatch();
    /// For a connection whose events only its reader needs, and only when it reads (input
    /// counters read once a second): the socket no longer wakes the loop; events are handed
    /// out at dispatchBatch, and every `idleDrain` while nobody calls it, so the server never
    /// holds much for this client.
    void dispatchOnlyWhenRead(int idleDrainMilliseconds);

    /// Hears the root window's property changes through `toolkit`, the toolkit's own
    /// connection to this display, which selects them for itself anyway, instead of
    /// selecting them on this one: a window switch then wakes the program once, not once
    /// for each connection and again after this one's rest. They go out in a turn of their
    /// own right after the toolkit's filters saw them. False, and nothing changes, when
    /// `toolkit` does not hear them on this root or there is no Qt application.
    bool hearRootPropertiesThrough(xcb_connection_t* toolkit);

    /// Adds `mask` to what this client hears from `window`, keeping the rest.
    void selectInput(xcb_window_t window, std::uint32_t mask);
    /// Takes `mask` away again (only what no other part still selected).
    void deselectInput(xcb_window_t window, std::uint32_t mask);

    /// The value of a window property; none when the window or property is missing or of
    /// another type. Bounded to `maxBytes`.
    std::optional<std::string> property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                        std::uint32_t maxBytes = 1 << 16);
    /// The 32-bit items of a window property (a window, an atom or a cardinal list).
    std::vector<std::uint32_t> property32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                          std::uint32_t maxItems = 4096);
    /// The same property of many windows in one round trip, in the order of `windows`.
    std::vector<std::vector<std::uint32_t>> property32(const std::vector<xcb_window_t>& windows,
                                                       xcb_atom_t property, xcb_atom_t type,
                                                       std::uint32_t maxItems = 4096);
    /// The request `property` sends for the same arguments, for `prefetch`.
    static PropertyRequest textRequest(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                       std::uint32_t maxBytes = 1 << 16);
    /// The request `property32` sends for the same arguments, for `prefetch`.
    static PropertyRequest itemsRequest(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                        std::uint32_t maxItems = 4096);
    /// Within a shared read, reads all of `requests` not yet read, and the `creatorProcess`
    /// of `creatorsOf` not yet asked, in one round trip, so the reads that follow wait for
    /// nothing; outside one it does nothing.
    void prefetch(const std::vector<PropertyRequest>& requests,
                  const std::vector<xcb_window_t>& creatorsOf = {});

    /// The process of the local client that made `window`, as the server records it (the
    /// X-Resource extension); none when the server cannot say.
    std::optional<std::int32_t> creatorProcess(xcb_window_t window);
    /// `creatorProcess` of many windows in one round trip, in the order of `windows`.
    std::vector<std::optional<std::int32_t>>
    creatorProcesses(const std::vector<xcb_window_t>& windows);

private:
    XcbConnection(xcb_connection_t* connection, xcb_screen_t* screen);

    struct FreeEvent {
        void operator()(xcb_generic_event_t* event) const { std::free(event); }
    };
    using EventPointer = std::unique_ptr<xcb_generic_event_t, FreeEvent>;
    // What a property reply said: its type, format and value bytes; none when it failed.
    struct PropertyReply {
        xcb_atom_t type = XCB_ATOM_NONE;
        std::uint8_t format = 0;
        std::string value;
    };

    std::vector<const std::optional<PropertyReply>*>
    propertyReplies(const std::vector<PropertyRequest>& requests);
    void deliver(const xcb_generic_event_t& event);
    // Sends the X-Resource question of each window not already answered in the shared read;
    // the sequence number of each question sent.
    std::vector<std::optional<unsigned int>> askCreators(const std::vector<xcb_window_t>& windows);
    // The answer to one question, kept for the shared read.
    std::optional<std::int32_t> creatorFrom(xcb_window_t window, unsigned int query);
    // What this connection asks the server for: the parts' selection, less what the
    // toolkit's connection hears for them.
    std::uint32_t requestedMask(xcb_window_t window, std::uint32_t selected) const;
    // A root property change the toolkit's connection heard, handed out soon after.
    void takeToolkitEvent(const xcb_generic_event_t& event);
    class ToolkitEvents;

    xcb_connection_t* connection_;
    xcb_screen_t* screen_;

    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QTimer> batch_;
    std::map<std::string, xcb_atom_t, std::less<>> atoms_;
    std::map<std::uint64_t, Listener> listeners_;
    std::uint64_t lastListener_ = 0;
    // How many parts selected each mask bit per window, so one part's deselect keeps
    // another's selection.
    std::map<xcb_window_t, std::map<std::uint32_t, int>> selections_;
    // Events that came along with replies, oldest first; handed out before the socket's.
    std::deque<EventPointer> queued_;
    // Shared reads, while `readScopes_` > 0.
    int readScopes_ = 0;
    std::map<PropertyRequest, std::optional<PropertyReply>> properties_;
    std::map<xcb_window_t, std::optional<std::int32_t>> creators_;
    bool dispatching_ = false;
    bool dispatchesWhenRead_ = false;
    std::unique_ptr<ToolkitEvents> toolkitEvents_;
    bool toolkitTurnScheduled_ = false;
};

} // namespace larkvale
